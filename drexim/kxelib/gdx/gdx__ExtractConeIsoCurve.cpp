/*
 * Gives a cone's iso-curve: a two-point line along the surface when u is held, otherwise a full
 * circle about the axis, or a single point at the apex.
 */
#include "kxelib/gdx/gdx_iso_int.h"

KXX_CODE gdx__ExtractConeIsoCurve(int options, const gdx_cone* s, int model, double iso,
                                  GDX_OUT* out) {
    const MDA_PTR orig = s->hdr.orig_db_ptr;
    const double mtol = gdx_Tol(MODEL_SPACE_PNT_TOL);
    if (options & GDX_ISO_U_FIXED) {
        // The generator.
        const bool open = s->top_parm < 0.0;
        double P[6];
        if (const KXX_CODE rc = gdx_EvalConePnt(0, s, iso, open ? -kGdxUnbounded : 0.0, P))
            return rc;
        gdx_EvalConePnt(0, s, iso, open ? kGdxUnbounded : s->top_parm, P + 3);
        return gdx__CreatePolyline(options & GDX_ISO_ENTER, orig, 2, 0, P, model, mtol, out);
    }
    const GdxFrame f(s);
    double P[3], F[3], d = 0.0;
    if (const KXX_CODE rc = gdx_EvalConePnt(0, s, 0.0, iso, P)) return rc;
    // Splits P into its foot F on the axis and its distance d from it, which become the circle's
    // centre and radius.
    mth_GetVectorRadPoint(f.C, f.Z, P, &d, F);
    // At the apex the circle shrinks to a point.
    if (d < mtol) return gdx__CreatePolyline(options & GDX_ISO_ENTER, orig, 1, 0, F, model, mtol, out);
    return gdx__IsoCircle(options, orig, model, f.X, f.Y, f.Z, F, d, 0.0, kGdxTwoPi, out);
}
