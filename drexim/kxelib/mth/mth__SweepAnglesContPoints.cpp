#include <algorithm>

#include "kxelib/mth/mth_int.h"

namespace {

// Polar angle of a point for the swept range; a point at the origin has none.
KXX_CODE mth__SweepAngle(const double* p, double* angle) {
    std::int32_t status = 1;
    (void)mth_GetAngle2DPoint(0, p, angle, &status);
    if (status == 2) return mth__Post(MTH_ORIGIN_POINT, MPM_ERROR);
    return 0;
}

}  // namespace

// Angles are evaluated only at the first point, where the turning direction about the origin
// changes, and at the last point; the axis crossings counted in between restore the whole turns
// that angle values alone cannot show (four crossings per turn).
KXX_CODE mth__SweepAnglesContPoints(std::int32_t /*options*/, std::int32_t stride, std::int32_t n,
                                    const double* points, double /*tolerance*/, double* start,
                                    double* end) {
    const auto p = [points, stride](std::int32_t i) {
        return points + static_cast<std::ptrdiff_t>(i) * stride;
    };
    double a0 = 0.0;
    if (const KXX_CODE rc = mth__SweepAngle(p(0), &a0)) return rc;
    double lo = a0;
    double hi = a0;
    double current = a0;
    if (n > 1) {
        std::int32_t direction = 0;
        std::int32_t crossings = 0;
        std::int32_t last = 0;
        double c = 0.0;
        for (std::int32_t i = 0; i < n; ++i) {
            const double xi = p(i)[0];
            const double yi = p(i)[1];
            if (i < n - 1) c = xi * p(i + 1)[1] - p(i + 1)[0] * yi;
            if (i > 0 && std::fabs(c) > kMthZeroTol) {
                const double xl = p(last)[0];
                const double yl = p(last)[1];
                if (xi == 0.0 && xl != 0.0) {
                    ++crossings;
                } else if (yi == 0.0 && yl != 0.0) {
                    ++crossings;
                }
                if (xl * xi < 0.0) ++crossings;
                if (yl * yi < 0.0) ++crossings;
                last = i;
            }
            const std::int32_t sign = c < 0.0 ? -1 : 1;
            if (i < n - 1 && (std::fabs(c) <= kMthZeroTol || sign == direction)) continue;
            if (direction != 0) {
                double a = 0.0;
                if (const KXX_CODE rc = mth__SweepAngle(p(i), &a)) return rc;
                if (direction > 0) {
                    while (a < current - kMthSweepTol) a += kMthTwoPi;
                    while (a - current > kMthTwoPi - kMthSweepTol) a -= kMthTwoPi;
                    if (std::fabs(a - current) <= kMthSweepTol && crossings % 4 > 1) a += kMthTwoPi;
                    if (crossings % 4 == 0 && a - current > 1.5 * kMthPi) --crossings;
                    a += static_cast<double>(crossings / 4) * kMthTwoPi;
                    hi = std::max(hi, a);
                } else {
                    while (a > current + kMthSweepTol) a -= kMthTwoPi;
                    while (current - a > kMthTwoPi - kMthSweepTol) a += kMthTwoPi;
                    if (std::fabs(a - current) <= kMthSweepTol && crossings % 4 > 1) a -= kMthTwoPi;
                    if (crossings % 4 == 0 && current - a > 1.5 * kMthPi) --crossings;
                    a -= static_cast<double>(crossings / 4) * kMthTwoPi;
                    lo = std::min(lo, a);
                }
                crossings = 0;
                current = a;
            }
            direction = sign;
        }
    }
    // Whole turns, both ends together, bring the start near [0, 2pi).
    while (lo < -kMthSweepTol) {
        lo += kMthTwoPi;
        hi += kMthTwoPi;
    }
    while (lo >= kMthTwoPi - kMthSweepTol) {
        lo -= kMthTwoPi;
        hi -= kMthTwoPi;
    }
    *start = lo;
    *end = hi;
    return 0;
}
