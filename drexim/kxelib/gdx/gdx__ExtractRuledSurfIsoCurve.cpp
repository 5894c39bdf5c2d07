/*
 * Gives a ruled surface's iso-curve. With u held it is the straight line between the rails; with v
 * held at 0 or 1 it is a copy of a rail. In between, rational rails go to a routine of their own,
 * and the rest are cut from a temporary NURBS surface.
 */
#include "kxelib/gdx/gdx_iso_int.h"

KXX_CODE gdx__ExtractRuledSurfIsoCurve(int options, const gdx_ruled_surf* s, int model,
                                       double iso, GDX_OUT* out) {
    const MDA_PTR orig = s->hdr.orig_db_ptr;
    if (options & GDX_ISO_U_FIXED) {
        double P0[3], P1[3];
        if (const KXX_CODE rc = gdx_EvalRuledSurfPnt(0, s, iso, 0.0, P0)) return rc;
        if (const KXX_CODE rc = gdx_EvalRuledSurfPnt(0, s, iso, 1.0, P1)) return rc;
        return gdx__IsoLine(options, orig, model, P0, P1, out);
    }
    if (iso == 0.0 || iso == 1.0) {
        // A rail, the first one turned round when it runs against the surface.
        MDA_PTR copy = 0;
        if (const KXX_CODE rc = gdx__IsoCopyOfCurve(iso == 0.0 ? s->first_curve : s->second_curve,
                                                    model, orig, 0, &copy))
            return rc;
        // Only the first rail is turned, so a copy of the second keeps its own direction.
        if (iso == 0.0 && s->end_flag) gdx_ReverseCurve(0, copy);
        return gdx__DeliverStored(options, copy, out);
    }
    int rational = 0;
    // The second rail is asked only when the first is not rational: one rational rail is enough to
    // rule out the polynomial route.
    if (const KXX_CODE rc = gdx_GetCurveRationality(0, s->first_curve, &rational)) return rc;
    if (!rational)
        if (const KXX_CODE rc = gdx_GetCurveRationality(0, s->second_curve, &rational)) return rc;
    if (rational) return gdx__ExtInteriorRuleSurfIso(options, s, model, iso, out);
    // Polynomial rails: the exact curve of the surface's NURBS form.
    GDX_OUT nurbs{};
    if (const KXX_CODE rc = gdx__ConvertRuledSurfToNurbSurf(
            0, s, model, 100.0 * gdx_Tol(MODEL_SPACE_PNT_TOL), 20, &nurbs))
        return rc;
    const KXX_CODE rc = gdx_ExtractNurbIsoCurve(options, static_cast<gdx_nurb_surf*>(nurbs.entity),
                                                model, iso, out);
    // Freed before the code is returned, so the temporary surface goes on failure too.
    gdx_FreeEntity(0, nurbs.entity);
    return rc;
}
