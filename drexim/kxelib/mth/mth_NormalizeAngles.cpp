#include "kxelib/mth/mth_int.h"

// Arc angles: start into [0, 2pi), end into (start, start + 2pi]; equal angles are the full circle.
KXX_CODE mth_NormalizeAngles(std::int32_t /*options*/, double* start, double* end,
                             double tolerance) {
    double s = *start;
    double t = *end;
    // Turn by turn the loops below would never end on an infinite angle, nor on one so large that
    // a turn no longer changes it: such angles are left as they are.
    if (!(std::fabs(s) < kMthHugeAngle && std::fabs(t) < kMthHugeAngle)) return 0;
    while (s < 0.0 - tolerance) s += kMthTwoPi;
    while (s >= kMthTwoPi + tolerance) s -= kMthTwoPi;
    while (t <= s - tolerance) t += kMthTwoPi;
    while (t > s + kMthTwoPi + tolerance) t -= kMthTwoPi;
    if (std::fabs(t - s) < tolerance) t += kMthTwoPi;
    *start = s;
    *end = t;
    return 0;
}
