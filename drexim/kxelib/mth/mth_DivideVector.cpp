#include "kxelib/mth/mth_int.h"

// The divisor is tested before anything is written, so failure leaves out unchanged.
KXX_CODE mth_DivideVector(std::int32_t n, const double* v, double s, double* out) {
    if (std::fabs(s) < kMthZeroTol) return MTH_ZERO_DIVISOR;
    for (std::int32_t i = 0; i < n; ++i) out[i] = v[i] / s;
    return 0;
}
