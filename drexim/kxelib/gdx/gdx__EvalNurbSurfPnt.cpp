/*
 * Evaluates a surface point by summing control points weighted by both directions' basis values,
 * while the net's corners are read directly. The weight is summed alongside the coordinates, so a
 * rational surface needs one division at the end.
 */
#include "kxelib/gdx/gdx_surface_int.h"

// The tessellator's point: plain basis functions, no range test.
KXX_CODE gdx__EvalNurbSurfPnt(int options, const gdx_nurb_surf* s, double u, double v,
                              double* point) {
    const int p = s->u_degree, q = s->v_degree;
    const int nku = s->num_of_u_knots, nkv = s->num_of_v_knots;
    const bool rational = s->rational != 0;
    const bool ucorner = u == s->u_knots[0] || u == s->u_knots[nku - 1];
    const bool vcorner = v == s->v_knots[0] || v == s->v_knots[nkv - 1];
    // At a corner the end control point is the answer, which relies on clamped end knots.
    if (ucorner && vcorner) {
        const int i = u == s->u_knots[0] ? 0 : s->num_of_u_ctrl_pts - 1;
        const int j = v == s->v_knots[0] ? 0 : s->num_of_v_ctrl_pts - 1;
        const double* P = s->ctrl_pts[j] + 4 * i;
        const double w = rational ? P[3] : 1.0;
        for (int k = 0; k < 3; ++k) point[k] = P[k] / w;
        return 0;
    }
    const int su = gdx__FindKnot(options & GDX_EVAL_LEFT, s->u_knots, nku, p + 1, u);
    // The v direction has its own left flag, translated here into the one the knot search takes.
    const int sv = gdx__FindKnot((options & GDX_KNOT_LEFT) ? GDX_EVAL_LEFT : 0, s->v_knots, nkv,
                                 q + 1, v);
    double Nu[GDX_MAX_ORDER], Nv[GDX_MAX_ORDER];
    gdx__GetNurbsBasisFunc(s->u_knots, su, p, u, Nu);
    gdx__GetNurbsBasisFunc(s->v_knots, sv, q, v, Nv);
    double sum[4] = {0.0, 0.0, 0.0, 0.0};
    for (int j = 0; j <= q; ++j) {
        // Only p + 1 columns affect span su: with p = 3 and su = 5, columns 2 to 5.
        const double* row = s->ctrl_pts[sv - q + j] + 4 * (su - p);
        double t[4] = {0.0, 0.0, 0.0, 0.0};
        for (int i = 0; i <= p; ++i)
            for (int m = 0; m < 4; ++m) t[m] += Nu[i] * row[4 * i + m];
        for (int m = 0; m < 4; ++m) sum[m] += Nv[j] * t[m];
    }
    const double w = rational ? sum[3] : 1.0;
    for (int k = 0; k < 3; ++k) point[k] = sum[k] / w;
    return 0;
}
