#include "kxelib/gdx/gdx_surface_int.h"

// Surface derivatives from the basis derivatives of both directions; a rational surface's weighted
// derivatives go through the quotient rule.
KXX_CODE gdx__EvalNurbSurfDerivs(int options, const gdx_nurb_surf* s, int n, double u, double v,
                                 double* d) {
    // The derivative array, like the work arrays here, holds orders up to 30.
    if (n < 0 || n >= kGdxSurfDerivRow) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    const int p = s->u_degree, q = s->v_degree;
    const int su = gdx__FindKnot(options & GDX_EVAL_LEFT, s->u_knots, s->num_of_u_knots, p + 1, u);
    const int sv = gdx__FindKnot((options & GDX_KNOT_LEFT) ? GDX_EVAL_LEFT : 0, s->v_knots,
                                 s->num_of_v_knots, q + 1, v);
    const int du = n < p ? n : p, dv = n < q ? n : q;
    double Nu[GDX_MAX_ORDER * GDX_MAX_ORDER], Nv[GDX_MAX_ORDER * GDX_MAX_ORDER];
    gdx__DifferentiateBsplineFuncts(s->u_knots, su, p, u, du, Nu);
    gdx__DifferentiateBsplineFuncts(s->v_knots, sv, q, v, dv, Nv);
    double Wd[kGdxSurfDerivRow * kGdxSurfDerivRow];
    for (int o = 0; o <= n; ++o)
        for (int j = 0; j <= o; ++j) {
            double* e = gdx_SurfDeriv(d, o - j, j);
            e[0] = e[1] = e[2] = 0.0;
            Wd[j * kGdxSurfDerivRow + o - j] = 0.0;
        }
    const bool rational = s->rational != 0;
    double T[GDX_MAX_ORDER][4];
    for (int k = 0; k <= du; ++k) {
        for (int r = 0; r <= q; ++r) {
            const double* row = s->ctrl_pts[sv - q + r] + 4 * (su - p);
            double* t = T[r];
            t[0] = t[1] = t[2] = t[3] = 0.0;
            for (int c = 0; c <= p; ++c) {
                const double b = Nu[k * (p + 1) + c];
                for (int m = 0; m < 4; ++m) t[m] += b * row[4 * c + m];
            }
        }
        for (int l = 0; l <= n - k && l <= dv; ++l) {
            double* e = gdx_SurfDeriv(d, k, l);
            double w = 0.0;
            for (int r = 0; r <= q; ++r) {
                const double b = Nv[l * (q + 1) + r];
                for (int m = 0; m < 3; ++m) e[m] += b * T[r][m];
                w += b * T[r][3];
            }
            Wd[l * kGdxSurfDerivRow + k] = w;
        }
    }
    if (rational) gdx__NurbSurfRatDerivs(d, Wd, n, d);
    return 0;
}
