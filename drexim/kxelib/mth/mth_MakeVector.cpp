#include "kxelib/mth/mth_int.h"

// The vector from point a to point b.
void mth_MakeVector(std::int32_t n, const double* a, const double* b, double* out) {
    for (std::int32_t i = 0; i < n; ++i) out[i] = b[i] - a[i];
}
