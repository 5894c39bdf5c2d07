#include "kxelib/gdx/gdx_approx_kinds.h"

// Facets of an extruded surface: one straight row of constant u at every parameter of the
// generating curve's own tessellation, each row joined point for point to the one before it.
// Parameters are fractions: u of the curve, v of the extrusion, which reaches extrude_vec scaled
// by v_parm, or extrude_vec itself where no v_parm is set.
KXX_CODE gdx__ApproxExtSurfAsFacets(int /*options*/, const gdx_ext_surf* s) {
    gdx_approx_data* ws = gdx__ApproxData;
    std::vector<double> list;
    if (const KXX_CODE rc = gdx__CurveBreakpoints(s->gen_curve, false, 0, false, &list)) return rc;
    const int n = static_cast<int>(list.size());
    int m = 2;
    if (ws->method == GDX_APPROX_NUM_PNTS)
        m = ws->settings->num_of_pnts;
    else if (ws->method == GDX_APPROX_PER_SEG && ws->tolerance == 0.0)
        m = ws->settings->v_pnts_per_seg;
    m = std::max(m, 2);
    if (const KXX_CODE rc = gdx__ApproxReserve(ws, static_cast<long long>(n) * m)) return rc;
    if (const KXX_CODE rc = gdx__ApproxReserveEdges(ws, static_cast<long long>(n - 1) * m))
        return rc;
    double E[3];
    mth_MultiplyVector(3, s->extrude_vec, s->v_parm > 0.0 ? s->v_parm : 1.0, E);
    for (int i = 0; i < n; ++i) {
        const int first = ws->num_of_pnts;
        ws->run_start = first;
        double C[3];
        if (const KXX_CODE rc = gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, s->gen_curve, list[i], 0, C))
            return rc;
        for (int j = 0; j < m; ++j) {
            const double v = gdx__StepValue(j, m);
            double P[3];
            for (int c = 0; c < 3; ++c) P[c] = C[c] + v * E[c];
            if (const KXX_CODE rc = gdx__ApproxPutSurfPoint(ws, P, list[i], v, 0.0, 0.0, 1.0, 1.0))
                return rc;
        }
        if (const KXX_CODE rc = gdx__ApproxEndSeg(ws)) return rc;
        if (i > 0)
            if (const KXX_CODE rc = gdx__ApproxJoinRow(ws, first - m, first)) return rc;
    }
    return 0;
}
