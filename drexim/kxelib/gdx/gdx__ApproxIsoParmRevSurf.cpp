#include <numbers>

#include "kxelib/gdx/gdx_approx_kinds.h"

// Points of a circle about the axis whose sagitta stays within the tolerance: the half angle is
// halved from the sweep (at most pi) while it does not; at least 4 off the axis, else 2. 0 when
// the sweep or the radius is not a number or the count passes what a workspace can hold.
int gdx__RevArcCount(double sweep, double r, double tol) {
    if (!(std::isfinite(sweep) && std::isfinite(r))) return 0;
    double h = std::min(sweep, std::numbers::pi);
    do {
        h *= 0.5;
    } while (r - r * std::cos(h) > tol && h > kGdxEpsilon);
    const double n = sweep / (2.0 * h) + 1.0;
    if (!(n < 0x7fffffff)) return 0;
    int count = static_cast<int>(n);
    if (count < 4) count = r > 0.0 ? 4 : 2;
    return count;
}

// Selector 1: the generatrix turned to the angle at v = value, through its own breakpoints;
// else the arc about the axis through the generatrix point at u = value. All values normalised.
KXX_CODE gdx__ApproxIsoParmRevSurf(int /*options*/, const gdx_rev_surf* s, int selector,
                                   double value, double start, double end) {
    if (end - start == 0.0) return 0;
    gdx_approx_data* ws = gdx__ApproxData;
    const double span = std::fabs(s->end_angle - s->start_angle);
    const bool adder = ws->method == GDX_APPROX_CHORD || ws->method == GDX_APPROX_PER_SEG;
    const auto add = [ws, adder](const double* Q, double u, double v) -> KXX_CODE {
        if (adder) return gdx__AddApproxPointSurfParm(Q, ws->tolerance, u, v, 0.0, 0.0, 1.0, 1.0);
        return gdx__ApproxPutSurfPoint(ws, Q, u, v, 0.0, 0.0, 1.0, 1.0);
    };
    const auto generatrix = [s](double u, double* G) -> KXX_CODE {
        double d[3];
        if (const KXX_CODE rc = gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, s->gen_curve, u, 0, d))
            return rc;
        std::copy(d, d + 3, G);
        return 0;
    };
    if (selector == 1) {
        std::vector<double> list;
        if (const KXX_CODE rc = gdx__CurveBreakpoints(s->gen_curve, true, 0, false, &list)) return rc;
        const double theta = s->start_angle + value * span;
        if (const KXX_CODE rc = gdx__BreakpointWalk(list, start, end, [&](double p) -> KXX_CODE {
                double G[3], Q[3];
                if (const KXX_CODE rc = generatrix(p, G)) return rc;
                gdx__RotateAboutAxis(s->revolve_pnt, s->revolve_vec, G, theta, Q);
                return add(Q, p, value);
            }))
            return rc;
    } else {
        const double a0 = s->start_angle + span * start, sigma = span * (end - start);
        double G[3];
        if (const KXX_CODE rc = generatrix(value, G)) return rc;
        int n = 0;
        if (ws->method == GDX_APPROX_CHORD) {
            double r = 0.0, F[3];
            mth_GetVectorRadPoint(s->revolve_pnt, s->revolve_vec, G, &r, F);
            n = gdx__RevArcCount(std::fabs(sigma), r, ws->tolerance);
            if (n == 0) return mpm__SetError(0, GDX_NOCONVERGE, MPM_ERROR);
        } else {
            n = ws->method == GDX_APPROX_PER_SEG ? ws->settings->pnts_per_seg
                                                 : ws->settings->num_of_pnts;
        }
        n = std::max(n, 2);
        if (const KXX_CODE rc = gdx__ApproxReserve(ws, n)) return rc;
        for (int i = 0; i < n; ++i) {
            const double w = gdx__StepValue(i, n);
            double Q[3];
            gdx__RotateAboutAxis(s->revolve_pnt, s->revolve_vec, G, a0 + w * sigma, Q);
            // v as the surface takes it: the fraction of the sweep from the start angle.
            if (const KXX_CODE rc = add(Q, value, start + w * (end - start))) return rc;
        }
    }
    ws->run_start = ws->num_of_pnts;
    return 0;
}
