// The determinant of a small square matrix.
#include "host/kernel/matrix_determinant.h"

#include "host/callconv.h"

extern "C" {

int ynmxmr(const int* dim, const double* m, double* value) {
    if (*dim == 2) {
        *value = m[0] * m[3] - m[1] * m[2];
        return host::kOk;
    }
    *value = m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
             m[2] * (m[3] * m[7] - m[4] * m[6]);
    return host::kOk;
}

}  // extern "C"
