#include "kxelib/gdx/gdx_iso_int.h"

KXX_CODE gdx__ExtractSphereIsoCurve(int options, const gdx_sphere* s, int model, double iso,
                                    GDX_OUT* out) {
    const MDA_PTR orig = s->hdr.orig_db_ptr;
    const GdxFrame f(s);
    constexpr double kHalfPi = 0.5 * 3.141592653589793;
    double P[3];
    if (options & GDX_ISO_U_FIXED) {
        // The meridian from the south pole through S(iso, 0) to the north pole.
        if (const KXX_CODE rc = gdx_EvalSpherePnt(0, s, iso, 0.0, P)) return rc;
        double x[3], z[3];
        mth_SubtractVector(3, P, f.C, x);
        mth_UnitizeVector(3, x, x);
        mth_CrossVector(x, f.Z, z);
        mth_UnitizeVector(3, z, z);
        return gdx__IsoCircle(options, orig, model, x, f.Z, z, f.C, s->radius, -kHalfPi, kHalfPi,
                              out);
    }
    if (const KXX_CODE rc = gdx_EvalSpherePnt(0, s, 0.0, iso, P)) return rc;
    double F[3], d = 0.0;
    mth_GetVectorRadPoint(f.C, f.Z, P, &d, F);
    const double mtol = gdx_Tol(MODEL_SPACE_PNT_TOL);
    // At a pole the circle of latitude shrinks to a point.
    if (d < mtol) return gdx__CreatePolyline(options & GDX_ISO_ENTER, orig, 1, 0, F, model, mtol, out);
    return gdx__IsoCircle(options, orig, model, f.X, f.Y, f.Z, F, d, 0.0, kGdxTwoPi, out);
}
