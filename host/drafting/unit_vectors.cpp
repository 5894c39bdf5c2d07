// The unit vector of a 2D or 3D vector.
#include "host/drafting/unit_vectors.h"

#include <cmath>

#include "host/callconv.h"

extern "C" {

int ynvuvv(const int* dim, const double* vec, double* out) {
    const int d = *dim == 2 ? 2 : 3;
    double length = 0.0;
    for (int i = 0; i < d; ++i) length += vec[i] * vec[i];
    length = std::sqrt(length);
    for (int i = 0; i < d; ++i) out[i] = length > 0.0 ? vec[i] / length : 0.0;
    return host::kOk;
}

}  // extern "C"
