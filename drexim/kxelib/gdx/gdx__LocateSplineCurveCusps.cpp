#include "kxelib/gdx/gdx_curvetools_int.h"

// Those of the spline's exact NURBS form, which keeps the spline's parameters.
KXX_CODE gdx__LocateSplineCurveCusps(int /*options*/, const gdx_spline_curve* curve, double tol,
                                     double** cusps, int* count) {
    *cusps = nullptr;
    *count = 0;
    if (curve->nsegs < 1) return 0;
    GDX_OUT nurbs{};
    if (const KXX_CODE rc =
            gdx__ParmSplToNurbCurve(0, mda_PtrModel(curve->hdr.db_ptr), curve, tol, &nurbs))
        return rc;
    const KXX_CODE rc =
        gdx_LocateNurbCurveCusps(0, static_cast<gdx_nurb_curve*>(nurbs.entity), tol, cusps, count);
    gdx__Discard(nurbs.entity);
    return rc;
}
