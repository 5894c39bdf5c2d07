/*
 * Gives the polar angle of a 2D point, counted counter-clockwise from the positive x axis and
 * never negative; status 2 marks the origin, where angle is not written.
 */
#include "kxelib/mth/mth_int.h"

KXX_CODE mth_GetAngle2DPoint(std::int32_t /*options*/, const double* p, double* angle,
                             std::int32_t* status) {
    const double x = p[0];
    const double y = p[1];
    *status = 1;
    if (std::fabs(x) < kMthZeroTol) {
        if (std::fabs(y) < kMthZeroTol) {
            *status = 2;  // at the origin: no angle
            return 0;
        }
        *angle = y > 0.0 ? kMthHalfPi : 1.5 * kMthPi;
        return 0;
    }
    double a = std::atan(y / x);
    // atan covers only the right half plane: (-1, -1) gives pi/4 and needs pi added to reach 5
    // pi/4.
    if (x < 0.0) {
        a += kMthPi;
    } else if (y < 0.0) {
        a += kMthTwoPi;
    }
    *angle = a;
    return 0;
}
