/*
 * Makes a spline surface's iso-curve in three steps, each fed by the entity the one before left in
 * memory, and frees both intermediates whether or not the later steps work.
 */
#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/gdx_iso_int.h"
#include "kxelib/gdx/gdx_surfconv.h"

// Through the surface's NURBS form: its exact iso-curve, turned back into a spline curve.
KXX_CODE gdx__ExtractParmSplIsoCurve(int options, const gdx_spline_surf* s, int model, double iso,
                                     GDX_OUT* out) {
    GDX_OUT nurbs{}, curve{};
    if (const KXX_CODE rc = gdx__ParmSplToNurbSurf(0, model, s, gdx_Tol(ZERO_TOL), &nurbs))
        return rc;
    // The enter option is held back until the last conversion, so that the NURBS curve stays a
    // temporary in memory.
    const KXX_CODE rc = gdx_ExtractNurbIsoCurve(options & GDX_ISO_U_FIXED,
                                                static_cast<gdx_nurb_surf*>(nurbs.entity), model,
                                                iso, &curve);
    mda_FreeEntity(0, nurbs.entity);
    if (rc != 0) return rc;
    const KXX_CODE converted =
        gdx__NurbCurveToParmSpl(options & GDX_ISO_ENTER, model,
                                static_cast<gdx_nurb_curve*>(curve.entity),
                                gdx_Tol(MODEL_SPACE_PNT_TOL), out);
    mda_FreeEntity(0, curve.entity);
    return converted;
}
