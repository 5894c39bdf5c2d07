#include <cmath>
#include <numbers>

#include "kxelib/gdx/gdx_approx_int.h"

// The largest step whose chord stays within the tolerance of the circle; at least 3 points, a
// full circle at least 4.
KXX_CODE gdx__GetArcAngleInc(double start, double end, double radius, double* increment, int* n) {
    const double sweep = end - start;
    const double tol = gdx__ApproxData->tolerance;
    double count = 0.0;
    if (radius <= tol) {
        count = std::ceil(sweep / std::numbers::pi) + 1.0;
    } else {
        const double step = 2.0 * std::acos((radius - tol) / radius);
        if (step <= kGdxEpsilon) return mpm__SetError(0, GDX_NOCONVERGE, MPM_ERROR);
        count = std::ceil(sweep / step) + 1.0;
    }
    if (!(count <= 0x7fffffff)) return mpm__SetError(0, GDX_NOCONVERGE, MPM_ERROR);
    int points = static_cast<int>(count);
    if (sweep >= 2.0 * std::numbers::pi - gdx_Tol(ZERO_TOL)) {
        if (points < 4) points = 4;
    } else if (points < 4) {
        points = 3;
    }
    *n = points;
    *increment = sweep / (points - 1);
    return 0;
}
