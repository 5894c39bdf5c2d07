#include "kxelib/gdx/gdx_approx_kinds.h"

// The rails' points at u (the first rail at 1 - u when it runs the other way); shared with the
// ruled surface's facets and iso lines.
KXX_CODE gdx__RuledRails(const gdx_ruled_surf* s, double u, double* A, double* B) {
    double d[3];
    if (const KXX_CODE rc =
            gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, s->first_curve, s->end_flag ? 1.0 - u : u, 0, d))
        return rc;
    std::copy(d, d + 3, A);
    if (const KXX_CODE rc = gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, s->second_curve, u, 0, d))
        return rc;
    std::copy(d, d + 3, B);
    return 0;
}

// The parameters the rails' own tessellations chose, merged; at least the two ends.
KXX_CODE gdx__RuledParmList(const gdx_ruled_surf* s, std::vector<double>* list) {
    if (const KXX_CODE rc =
            gdx__CurveBreakpoints(s->first_curve, false, s->second_curve, s->end_flag != 0, list))
        return rc;
    if (list->size() < 2) *list = {0.0, 1.0};
    return 0;
}

// Rulings at mesh_u values of u, then lines across them at mesh_v values of v through the rails'
// merged parameters.
KXX_CODE gdx__ApproxRuledSurf(int options, const gdx_ruled_surf* s) {
    gdx_approx_data* ws = gdx__ApproxData;
    if (ws->settings->facets == 1) return gdx__ApproxRuledSurfAsFacets(options, s);
    std::vector<double> list;
    if (const KXX_CODE rc = gdx__RuledParmList(s, &list)) return rc;
    const int m = static_cast<int>(list.size());
    const int nr = std::max(2, ws->method == GDX_APPROX_NUM_PNTS ? ws->settings->num_of_pnts : 2);
    const int mu = ws->u_mesh_curves, mv = ws->v_mesh_curves;
    if (const KXX_CODE rc =
            gdx__ApproxReserve(ws, static_cast<long long>(mu) * nr + static_cast<long long>(mv) * m))
        return rc;
    double A[3], B[3], P[3];
    for (int k = 0; k < mu; ++k) {
        const double u = gdx__StepValue(k, mu);
        if (const KXX_CODE rc = gdx__RuledRails(s, u, A, B)) return rc;
        for (int j = 0; j < nr; ++j) {
            const double t = gdx__StepValue(j, nr);
            for (int c = 0; c < 3; ++c) P[c] = (1.0 - t) * A[c] + t * B[c];
            if (const KXX_CODE rc = gdx__ApproxPutSurfPoint(ws, P, u, t, 0.0, 0.0, 1.0, 1.0))
                return rc;
        }
        if (const KXX_CODE rc = gdx__ApproxEndSeg(ws)) return rc;
    }
    for (int k = 0; k < mv; ++k) {
        const double v = gdx__StepValue(k, mv);
        for (const double u : list) {
            if (const KXX_CODE rc = gdx__RuledRails(s, u, A, B)) return rc;
            for (int c = 0; c < 3; ++c) P[c] = (1.0 - v) * A[c] + v * B[c];
            if (const KXX_CODE rc = gdx__ApproxPutSurfPoint(ws, P, u, v, 0.0, 0.0, 1.0, 1.0))
                return rc;
        }
        if (const KXX_CODE rc = gdx__ApproxEndSeg(ws)) return rc;
    }
    return 0;
}
