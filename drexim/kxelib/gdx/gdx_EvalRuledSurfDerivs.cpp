#include <algorithm>

#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx_EvalRuledSurfDerivs(int options, const gdx_ruled_surf* s, int nd, double u, double v,
                                 double* d) {
    if (const KXX_CODE rc = gdx__RefuseNaNParms(u, v)) return rc;
    if (const KXX_CODE rc = gdx__CheckSurfParmRange(0, &u, &v, 0.0, 1.0, 0.0, 1.0)) return rc;
    const int co = GDX_EVAL_NORMALISED | (options & GDX_EVAL_LEFT);
    const int nc = std::min(nd, 3);
    double C1[4][3] = {}, C2[4][3] = {};
    const bool back = s->end_flag != 0;
    if (const KXX_CODE rc = gdx_EvalCurveDerivs(co, s->first_curve, back ? 1.0 - u : u, nc, C1[0]))
        return rc;
    if (back)
        for (int o = 1; o <= nc; o += 2)
            for (int k = 0; k < 3; ++k) C1[o][k] = -C1[o][k];
    if (const KXX_CODE rc = gdx_EvalCurveDerivs(co, s->second_curve, u, nc, C2[0])) return rc;
    // The rails answer derivatives in their own parameters: scale them to u.
    double r1[2], r2[2];
    if (const KXX_CODE rc = gdx_GetCurvePBounds(0, s->first_curve, r1)) return rc;
    if (const KXX_CODE rc = gdx_GetCurvePBounds(0, s->second_curve, r2)) return rc;
    const double L1 = r1[1] - r1[0], L2 = r2[1] - r2[0];
    const double zero[3] = {0.0, 0.0, 0.0};
    gdx__Combine(d, 1.0 - v, C1[0], v, C2[0]);
    double l1 = 1.0, l2 = 1.0, p1 = 1.0, p2 = 1.0;  // L^o and L^(o-1)
    for (int o = 1; o <= nc; ++o) {
        p1 = l1, p2 = l2;
        l1 *= L1, l2 *= L2;
        gdx__Combine(gdx_SurfDeriv(d, o, 0), (1.0 - v) * l1, C1[o], v * l2, C2[o]);
        gdx__Combine(gdx_SurfDeriv(d, o - 1, 1), -p1, C1[o - 1], p2, C2[o - 1]);
        for (int j = 2; j <= o; ++j) gdx__Combine(gdx_SurfDeriv(d, o - j, j), 0.0, zero, 0.0, zero);
    }
    gdx__ZeroSurfOrders(d, 4, nd);
    return 0;
}
