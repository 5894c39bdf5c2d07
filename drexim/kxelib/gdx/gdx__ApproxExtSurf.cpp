#include "kxelib/gdx/gdx_approx_kinds.h"

// Straight lines of constant u, then copies of the generating curve's own tessellation moved
// along the extrusion. Parameters are fractions: u of the curve, v of the extrusion, which
// reaches extrude_vec scaled by v_parm, or extrude_vec itself where no v_parm is set.
KXX_CODE gdx__ApproxExtSurf(int options, const gdx_ext_surf* s) {
    gdx_approx_data* ws = gdx__ApproxData;
    if (ws->settings->facets == 1) return gdx__ApproxExtSurfAsFacets(options, s);
    const int nv = ws->method == GDX_APPROX_NUM_PNTS ? ws->settings->num_of_pnts : 2;
    std::vector<double> list;
    if (const KXX_CODE rc = gdx__CurveBreakpoints(s->gen_curve, false, 0, false, &list)) return rc;
    const int n = static_cast<int>(list.size());
    const int mu = ws->u_mesh_curves, mv = ws->v_mesh_curves;
    if (const KXX_CODE rc = gdx__ApproxReserve(ws, static_cast<long long>(mu) * nv +
                                                       static_cast<long long>(mv) * n))
        return rc;
    double E[3];
    mth_MultiplyVector(3, s->extrude_vec, s->v_parm > 0.0 ? s->v_parm : 1.0, E);
    const auto put = [&](const double* C, double u, double v) -> KXX_CODE {
        double* P = ws->point(ws->num_of_pnts);
        for (int c = 0; c < 3; ++c) P[c] = C[c] + v * E[c];
        ++ws->num_of_pnts;
        return gdx_AddApproxSurfaceParmPoint(u, v, 0.0, 0.0, 1.0, 1.0);
    };
    const auto curve_point = [s](double u, double* C) {
        return gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, s->gen_curve, u, 0, C);
    };
    for (int k = 0; k < mu; ++k) {
        const double u = gdx__StepValue(k, mu);
        double C[3];
        if (const KXX_CODE rc = curve_point(u, C)) return rc;
        for (int j = 0; j < nv; ++j)
            if (const KXX_CODE rc = put(C, u, gdx__StepValue(j, nv))) return rc;
        if (const KXX_CODE rc = gdx__ApproxEndSeg(ws)) return rc;
    }
    // The curve's points once, for every line along it.
    std::vector<double> curve(3 * static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j)
        if (const KXX_CODE rc = curve_point(list[j], &curve[3 * j])) return rc;
    for (int k = 0; k < mv; ++k) {
        const double v = gdx__StepValue(k, mv);
        for (int j = 0; j < n; ++j)
            if (const KXX_CODE rc = put(&curve[3 * j], list[j], v)) return rc;
        if (const KXX_CODE rc = gdx__ApproxEndSeg(ws)) return rc;
    }
    return 0;
}
