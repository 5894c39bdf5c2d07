/*
 * Trims a spline by way of two temporary curves, an entered NURBS form and its trimmed piece in
 * memory, both given back even when a later step fails.
 */
#include "kxelib/gdx/gdx_curvegeom_int.h"
#include "kxelib/gdx/gdx_curvetools_int.h"

// Through the spline's NURBS form: trimmed there, then turned back into a spline.
KXX_CODE gdx__ConvertTrimSplToSplineCrv(int options, MDA_PTR base, double t0, double t1, int sense,
                                        int model, GDX_OUT* out) {
    const double tol = gdx_Tol(MODEL_SPACE_PNT_TOL);
    GDX_OUT nurbs{};
    // The first conversion works to a ten-thousandth of tol, which keeps its error small beside
    // the tol allowed on the way back.
    if (const KXX_CODE rc =
            gdx_ParmSplToNurbCurve(GDX_CONVERT_ENTER, model, base, tol * 0.0001, &nurbs))
        return rc;
    GDX_OUT trimmed{};
    KXX_CODE rc = gdx__ConvertTrimNurbToNurbCurve(0, nurbs.db_ptr, t0, t1, sense, model, &trimmed);
    if (rc == 0)
        rc = gdx__NurbCurveToParmSpl(options, model, static_cast<gdx_nurb_curve*>(trimmed.entity),
                                     tol, out);
    gdx__Discard(trimmed.entity);
    mda__FreePtr(0, nurbs.db_ptr);
    return rc;
}
