#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx__EvalOffsetRevSurfPnt(int options, const gdx_rev_surf* s, double distance, double u, double v,
                                   double* point) {
    double d[kGdxOrder1Doubles];
    if (const KXX_CODE rc = gdx_EvalRevSurfDerivs(options, s, 1, u, v, d)) return rc;
    const double* su = gdx_SurfDeriv(d, 1, 0);
    double n[3];
    mth_CrossVector(su, gdx_SurfDeriv(d, 0, 1), n);
    double off_axis = 0.0, foot[3];
    mth_GetVectorRadPoint(s->revolve_pnt, s->revolve_vec, d, &off_axis, foot);
    if (mth_GetVectorMag(3, n) > gdx_Tol(NORMAL_MAG_TOL) || off_axis > gdx_Tol(MODEL_SPACE_PNT_TOL))
        return gdx__OffsetPointFromDerivs(GdxOffNormal::kDropSmall, d, distance, point);
    // Where the generatrix meets the axis S_v vanishes. A step h along the generatrix makes
    // S_v = h A x S_u, so the normal there is the limit of S_u x (A x S_u) from the side of the
    // generatrix the surface lies on; a generatrix with no tangent keeps the base point.
    double asu[3];
    mth_CrossVector(s->revolve_vec, su, asu);
    mth_CrossVector(su, asu, n);
    double r[2] = {0.0, 1.0};
    if (!(options & GDX_EVAL_NORMALISED))
        if (const KXX_CODE rc = gdx_GetCurvePBounds(0, s->gen_curve, r)) return rc;
    const double side = u - r[0] <= r[1] - u ? 1.0 : -1.0;
    if (mth_UnitizeVector(3, n, n) != 0) n[0] = n[1] = n[2] = 0.0;
    for (int k = 0; k < 3; ++k) point[k] = d[k] + side * distance * n[k];
    return 0;
}
