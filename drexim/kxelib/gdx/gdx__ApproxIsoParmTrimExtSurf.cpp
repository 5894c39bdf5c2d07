#include "kxelib/gdx/gdx_approx_kinds.h"

namespace {
// The generating curve's normalised parameter of the surface's u: u itself for a bounded
// extrusion, else the curve's own parameter mapped over its range.
double ExtCurveFraction(const gdx_ext_surf* s, const double* range, double u) {
    if (s->v_parm > 0.0) return u;
    const double f = (u - range[0]) / (range[1] - range[0]);
    return f <= kGdxEpsilon ? 0.0 : f >= 1.0 - kGdxEpsilon ? 1.0 : f;
}
double ExtSurfaceU(const gdx_ext_surf* s, const double* range, double f) {
    return s->v_parm > 0.0 ? f : range[0] + f * (range[1] - range[0]);
}
}  // namespace

// A line of constant u is straight along the extrusion vector; a line of constant v a copy of
// the generating curve through the curve's own breakpoints. Values in the surface's own
// parameters; the rectangle (u0, u1, v0, v1) normalises the parameter points.
KXX_CODE gdx__ApproxIsoParmTrimExtSurf(int /*options*/, const gdx_ext_surf* s, const double* rect,
                                       int selector, double value, double start, double end) {
    gdx_approx_data* ws = gdx__ApproxData;
    double range[2];
    if (const KXX_CODE rc = gdx_GetCurvePBounds(0, s->gen_curve, range)) return rc;
    const auto curve_point = [&](double f, double* C) -> KXX_CODE {
        double d[3];
        if (const KXX_CODE rc = gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, s->gen_curve, f, 0, d))
            return rc;
        std::copy(d, d + 3, C);
        return 0;
    };
    const auto put = [&](const double* C, double v, double u) {
        double P[3];
        for (int c = 0; c < 3; ++c) P[c] = C[c] + v * s->extrude_vec[c];
        return gdx__ApproxPutSurfPoint(ws, P, u, v, rect[0], rect[2], rect[1], rect[3]);
    };
    if (selector == 0) {
        const int n = std::max(2, ws->method == GDX_APPROX_NUM_PNTS ? ws->settings->num_of_pnts : 2);
        if (const KXX_CODE rc = gdx__ApproxReserve(ws, n)) return rc;
        double C[3];
        if (const KXX_CODE rc = curve_point(ExtCurveFraction(s, range, value), C)) return rc;
        const double step = (end - start) / (n - 1);
        double t = start;
        for (int i = 0; i < n; ++i, t += step)
            if (const KXX_CODE rc = put(C, i == n - 1 ? end : t, value)) return rc;
        return 0;
    }
    std::vector<double> list;
    if (const KXX_CODE rc = gdx__CurveBreakpoints(s->gen_curve, false, 0, false, &list)) return rc;
    return gdx__BreakpointWalk(list, ExtCurveFraction(s, range, start), ExtCurveFraction(s, range, end),
                               [&](double p) -> KXX_CODE {
                                   double C[3];
                                   if (const KXX_CODE rc = curve_point(p, C)) return rc;
                                   return put(C, value, ExtSurfaceU(s, range, p));
                               });
}
