#include "kxelib/gdx/gdx_iso_int.h"

KXX_CODE gdx__ExtractTorusIsoCurve(int options, const gdx_torus* s, int model, double iso,
                                   GDX_OUT* out) {
    const MDA_PTR orig = s->hdr.orig_db_ptr;
    const GdxFrame f(s);
    double P[3];
    if (options & GDX_ISO_U_FIXED) {
        // The circle about the axis through S(iso, 0), run clockwise about the axis as v runs.
        if (const KXX_CODE rc = gdx_EvalTorusPnt(0, s, iso, 0.0, P)) return rc;
        double F[3], d = 0.0, down[3], y[3];
        mth_GetVectorRadPoint(f.C, f.Z, P, &d, F);
        mth_MultiplyVector(3, f.Z, -1.0, down);
        mth_CrossVector(down, f.X, y);
        mth_UnitizeVector(3, y, y);
        return gdx__IsoCircle(options, orig, model, f.X, y, down, F, d, 0.0, kGdxTwoPi, out);
    }
    // The tube circle from the outer point S(0, iso), rising towards the axis direction.
    if (const KXX_CODE rc = gdx_EvalTorusPnt(0, s, 0.0, iso, P)) return rc;
    double D[3], z[3], origin[3];
    mth_SubtractVector(3, P, f.C, D);
    mth_UnitizeVector(3, D, D);
    mth_CrossVector(D, f.Z, z);
    mth_UnitizeVector(3, z, z);
    gdx__Combine(origin, 1.0, f.C, s->maj_radius, D);
    return gdx__IsoCircle(options, orig, model, D, f.Z, z, origin, s->min_radius, 0.0, kGdxTwoPi,
                          out);
}
