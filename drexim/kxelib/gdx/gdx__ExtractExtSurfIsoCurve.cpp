#include "kxelib/gdx/gdx_iso_int.h"

KXX_CODE gdx__ExtractExtSurfIsoCurve(int options, const gdx_ext_surf* s, int model, double iso,
                                     GDX_OUT* out) {
    const MDA_PTR orig = s->hdr.orig_db_ptr;
    if (options & GDX_ISO_U_FIXED) {
        // The ruling through G(iso): one extrusion vector long where the surface has no end.
        double P0[3], P1[3];
        gdx_EvalExtSurfPnt(0, s, iso, 0.0, P0);
        gdx_EvalExtSurfPnt(0, s, iso, s->v_parm > 0.0 ? s->v_parm : 1.0, P1);
        return gdx__IsoLine(options, orig, model, P0, P1, out);
    }
    // The generating curve moved along the extrusion.
    MDA_PTR copy = 0;
    if (const KXX_CODE rc = gdx__IsoCopyOfCurve(s->gen_curve, model, orig, 0, &copy)) return rc;
    double D[3];
    mth_MultiplyVector(3, s->extrude_vec, iso, D);
    if (mth_GetVectorMag(3, D) > gdx_Tol(ZERO_TOL)) {
        double m[12];
        std::copy_n(gdx__IdentityMatrix, 12, m);
        m[3] = D[0], m[7] = D[1], m[11] = D[2];
        gdx_TransformCurve(0, copy, m);
    }
    return gdx__DeliverStored(options, copy, out);
}
