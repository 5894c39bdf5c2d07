/*
 * Scales n components by s; out may be v itself.
 */
#include "kxelib/mth/mth_int.h"

void mth_MultiplyVector(std::int32_t n, const double* v, double s, double* out) {
    for (std::int32_t i = 0; i < n; ++i) out[i] = s * v[i];
}
