#include <algorithm>
#include <cmath>
#include <optional>

#include "kxelib/gdx/gdx_cbs_int.h"

namespace {
// How far the farther of two coordinates lies from the pole lines at lo (bit lo_bit) and hi
// (bit hi_bit), the nearer line where both ends are poles; nothing without a pole.
std::optional<double> gdx__GapPoleDistance(double a, double b, double lo, double hi, int poles,
                                           int lo_bit, int hi_bit) {
    std::optional<double> d;
    if (poles & lo_bit) d = std::max(std::fabs(a - lo), std::fabs(b - lo));
    if (poles & hi_bit) {
        const double h = std::max(std::fabs(a - hi), std::fabs(b - hi));
        d = d ? std::min(*d, h) : h;
    }
    return d;
}
}  // namespace

KXX_CODE gdx__PointsGetParmGap(int /*options*/, const double* p, const double* q,
                               const double* bounds, const int* closure, int poles, double* gap) {
    double a[3] = {p[0], p[1], p[2]}, b[3] = {q[0], q[1], q[2]};
    // On a closed direction two values almost a period apart lie either side of the seam.
    for (int d = 0; d < 2; ++d) {
        if (!closure[d]) continue;
        const double period = bounds[2 * d + 1] - bounds[2 * d];
        if (b[d] - a[d] > 0.8 * period)
            a[d] += period;
        else if (a[d] - b[d] > 0.8 * period)
            b[d] += period;
    }
    double g = std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
    // Near a pole line every u (or v) is one model point: the points are no farther apart than
    // the farther one is from the pole.
    const std::optional<double> du =
        gdx__GapPoleDistance(p[0], q[0], bounds[0], bounds[1], poles, 8, 2);
    const std::optional<double> dv =
        gdx__GapPoleDistance(p[1], q[1], bounds[2], bounds[3], poles, 1, 4);
    if (du || dv) {
        const double zero = gdx_Tol(ZERO_TOL);
        double pole = 0.0;
        if (du && dv && *du > zero && *dv > zero)
            pole = std::min(*du, *dv);
        else if (du && (*du > zero || !dv))
            pole = *du;
        else
            pole = *dv;
        g = std::min(g, pole);
    }
    *gap = g;
    return 0;
}
