#include "kxelib/gdx/gdx_surface_int.h"

// A NURBS surface's edge is a pole when the edge is a bound of its knot range and the row or
// column of control points there collapses within MODEL_SPACE_PNT_TOL; only clamped ends
// interpolate the net, so an unclamped surface is judged on a clamped copy.
int gdx__FlagPolesOfNurbSurf(int /*options*/, const gdx_nurb_surf* s, int* answers) {
    for (int k = 0; k < 4; ++k) answers[k] = 0;
    // A record whose counts disagree has no edges to read: no poles, as when no copy is made.
    if (!gdx__NurbSurfCountsAgree(s)) return 0;
    const int p = s->u_degree, q = s->v_degree;
    const bool clamped = s->u_knots[0] == s->u_knots[p] &&
                         s->u_knots[s->num_of_u_ctrl_pts] == s->u_knots[s->num_of_u_knots - 1] &&
                         s->v_knots[0] == s->v_knots[q] &&
                         s->v_knots[s->num_of_v_ctrl_pts] == s->v_knots[s->num_of_v_knots - 1];
    GdxSurfPtr copy;
    const gdx_nurb_surf* c = s;
    if (!clamped) {
        gdx_nurb_surf* dup = nullptr;
        const int model = mda_PtrModel(s->hdr.db_ptr);
        if (gdx__CopyNurbSurf(0, model, s, &dup) != 0) return 0;
        copy.reset(dup);
        if (gdx__UnclampToClampNurbSurf(0, model, dup) != 0) return 0;
        c = dup;
    }
    const int nu = c->num_of_u_ctrl_pts, nv = c->num_of_v_ctrl_pts;
    const double tol = gdx_Tol(MODEL_SPACE_PNT_TOL);
    const auto point = [&](int i, int j, double* out) {
        const double* P = c->ctrl_pts[j] + 4 * i;
        const double w = c->rational ? P[3] : 1.0;
        for (int k = 0; k < 3; ++k) out[k] = P[k] / w;
    };
    // Rational nets against the first point, others pair by pair.
    const auto collapsed = [&](bool row, int index) {
        double ref[3], p[3];
        const int count = row ? nu : nv;
        row ? point(0, index, ref) : point(index, 0, ref);
        for (int k = 1; k < count; ++k) {
            row ? point(k, index, p) : point(index, k, p);
            if (mth_GetDistance(3, ref, p) > tol) return 0;
            if (!c->rational)
                for (int m = 0; m < 3; ++m) ref[m] = p[m];
        }
        return 1;
    };
    const double *U = s->u_knots, *V = s->v_knots;
    if (s->v_bounds[0] == V[q]) answers[0] = collapsed(true, 0);
    if (s->v_bounds[1] == V[s->num_of_v_knots - s->v_order]) answers[2] = collapsed(true, nv - 1);
    if (s->u_bounds[1] == U[s->num_of_u_knots - s->u_order]) answers[1] = collapsed(false, nu - 1);
    if (s->u_bounds[0] == U[p]) answers[3] = collapsed(false, 0);
    return answers[0] | answers[1] | answers[2] | answers[3];
}
