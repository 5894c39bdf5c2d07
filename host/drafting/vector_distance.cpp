// How far apart two vectors are.
#include "host/drafting/vector_distance.h"

#include <cmath>

#include "host/callconv.h"

extern "C" {

int ynvrvv(const int* dim, const double* a, const double* b, double* s) {
    const int d = *dim == 2 ? 2 : 3;
    double sum = 0.0;
    for (int i = 0; i < d; ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
    *s = std::sqrt(sum);
    return host::kOk;
}

}  // extern "C"
