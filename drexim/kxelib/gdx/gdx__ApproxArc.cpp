#include <cmath>
#include <numbers>

#include "kxelib/gdx/gdx_approx_int.h"

namespace {
// Points of an arc by quarter turns: S per quarter, sharing their ends.
int gdx__QuarterTurnCount(double sweep, int S) {
    constexpr double kHalfPi = std::numbers::pi / 2.0;
    const double atol = gdx_Tol(ANGLE_TOL);
    if (sweep < kHalfPi + atol) return S;
    if (sweep < std::numbers::pi + atol) return 2 * S - 1;
    if (sweep < 3.0 * kHalfPi + atol) return 3 * S - 2;
    return 4 * S - 3;
}
}  // namespace

KXX_CODE gdx__ApproxArc(int /*options*/, const gdx_arc* arc) {
    gdx_approx_data* ws = gdx__ApproxData;
    const double a0 = arc->start_angle, a1 = arc->end_angle;
    const double sweep = a1 - a0;
    const bool full = std::fabs(sweep - 2.0 * std::numbers::pi) <= gdx_Tol(ANGLE_TOL);
    int n = 0;
    double inc = 0.0;
    if (ws->method == GDX_APPROX_CHORD) {
        if (const KXX_CODE rc = gdx__GetArcAngleInc(a0, a1, arc->radius, &inc, &n)) return rc;
    } else {
        n = ws->method == GDX_APPROX_PER_SEG ? gdx__QuarterTurnCount(sweep, ws->settings->pnts_per_seg)
                                             : ws->settings->num_of_pnts;
        if (full && n < 4) n = 4;
        inc = sweep / (n - 1);
        if (ws->method == GDX_APPROX_PER_SEG && ws->tolerance > gdx_Tol(ZERO_TOL)) {
            int rule_n = 0;
            double rule_inc = 0.0;
            if (const KXX_CODE rc = gdx__GetArcAngleInc(a0, a1, arc->radius, &rule_inc, &rule_n))
                return rc;
            if (rule_n <= n) {
                n = rule_n;
                inc = rule_inc;
            }
        }
    }
    if (const KXX_CODE rc = gdx__ApproxReserve(ws, n)) return rc;
    const int first = ws->num_of_pnts;
    const auto put = [&](double a) {
        double* p = ws->point(ws->num_of_pnts++);
        p[0] = arc->center[0] + arc->radius * std::cos(a);
        p[1] = arc->center[1] + arc->radius * std::sin(a);
        p[2] = arc->z_depth;
        return gdx__PutCurveParm(ws, a, a0, a1);
    };
    // Points are placed by the matrix one by one as they would be all at once. A caller that
    // may be answered part way is asked when the points made reach 2, 4, 8, ...: those placed are
    // final, and the drawing ends once the answer is in.
    int placed = 0;
    const auto place = [&](int upto) {
        if (arc->matrix != nullptr && upto > placed)
            gdx_ApplyMatrix3D(0, upto - placed, arc->matrix, ws->point(first + placed),
                              ws->point(first + placed));
        placed = upto;
    };
    int ask_at = ws->enough_within ? 2 : n + 1;
    const auto answered = [&](int made) {
        if (made < ask_at) return false;
        ask_at *= 2;
        place(made);
        return ws->enough(ws);
    };
    if (const KXX_CODE rc = put(a0)) return rc;
    double a = a0;
    for (int i = 1; i < n - 1; ++i) {
        a += inc;
        if (const KXX_CODE rc = put(a)) return rc;
        if (answered(i + 1)) return 0;
    }
    if (const KXX_CODE rc = put(a1)) return rc;
    place(n);
    return 0;
}
