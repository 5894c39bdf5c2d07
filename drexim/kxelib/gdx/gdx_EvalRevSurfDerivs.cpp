#include <algorithm>

#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx_EvalRevSurfDerivs(int options, const gdx_rev_surf* s, int nd, double u, double v,
                               double* d) {
    if (const KXX_CODE rc = gdx__RefuseNaNParms(u, v)) return rc;
    double r[2];
    if (const KXX_CODE rc = gdx_GetCurvePBounds(0, s->gen_curve, r)) return rc;
    if (const KXX_CODE rc =
            gdx__CheckSurfParmRange(options, &u, &v, r[0], r[1], s->start_angle, s->end_angle))
        return rc;
    const int nc = std::min(nd, 3);
    double C[4][3] = {};
    const int co = options & (GDX_EVAL_NORMALISED | GDX_EVAL_LEFT);
    if (const KXX_CODE rc = gdx_EvalCurveDerivs(co, s->gen_curve, u, nc, C[0])) return rc;
    const double theta = (options & GDX_EVAL_NORMALISED)
                             ? s->start_angle + v * std::fabs(s->end_angle - s->start_angle)
                             : v;
    const double c = std::cos(theta), sn = std::sin(theta);
    const double* A = s->revolve_vec;
    // k-th derivative in the angle of the rotation applied to x: with E x = x - (A.x) A and
    // K x = A x x, the four are (c, s), (-s, c), (-c, -s), (s, -c) on (E, K).
    const double ce[4] = {c, -sn, -c, sn}, ck[4] = {sn, c, -sn, -c};
    const auto rot = [&](int k, const double* x, double* out) {
        const double ax = mth_DotVector(3, A, x);
        double kx[3];
        mth_CrossVector(A, x, kx);
        for (int i = 0; i < 3; ++i)
            out[i] = (k == 0 ? ax * A[i] : 0.0) + ce[k] * (x[i] - ax * A[i]) + ck[k] * kx[i];
    };
    // The point about the foot of the curve point on the axis.
    double radius = 0.0, Q[3], R[3], AR[3];
    mth_GetVectorRadPoint(s->revolve_pnt, A, C[0], &radius, Q);
    for (int i = 0; i < 3; ++i) R[i] = C[0][i] - Q[i];
    mth_CrossVector(A, R, AR);
    gdx__Combine(d, 1.0, Q, c, R, sn, AR);
    double CP[3];
    for (int i = 0; i < 3; ++i) CP[i] = C[0][i] - s->revolve_pnt[i];
    for (int o = 1; o <= nc; ++o)
        for (int j = 0; j <= o; ++j) rot(j, j == o ? CP : C[o - j], gdx_SurfDeriv(d, o - j, j));
    gdx__ZeroSurfOrders(d, 4, nd);
    return 0;
}
