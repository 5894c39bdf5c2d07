#include <algorithm>

#include "kxelib/mth/mth_int.h"

// The tolerance is relative to the longer vector; the continuity tests of curves and surfaces
// compare derivatives with it.
std::int32_t mth_CompareVector(std::int32_t n, const double* a, const double* b, double tolerance) {
    const double m = std::max(mth_GetVectorMag(n, a), mth_GetVectorMag(n, b));
    if (m > tolerance && m > kMthZeroTol) {
        if (mth_GetDistance(n, a, b) / m > tolerance) return 0;
    }
    return 1;
}
