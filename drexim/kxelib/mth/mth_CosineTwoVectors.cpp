#include "kxelib/mth/mth_int.h"

// Rounding can push the quotient slightly past 1, hence the clamp, which keeps it valid for acos.
double mth_CosineTwoVectors(const double* a, const double* b, std::int32_t n) {
    const double q = std::sqrt(mth_DotVector(n, a, a) * mth_DotVector(n, b, b));
    if (!(q > 0.0)) return 0.0;
    const double c = mth_DotVector(n, a, b) / q;
    if (c < -1.0) return -1.0;
    if (c > 1.0) return 1.0;
    return c;
}
