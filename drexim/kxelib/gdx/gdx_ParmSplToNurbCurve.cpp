#include "kxelib/gdx/gdx_curvegeom_int.h"

KXX_CODE gdx_ParmSplToNurbCurve(int options, int model, MDA_PTR spline, double tol, GDX_OUT* out) {
    void* e = nullptr;
    if (const KXX_CODE rc = mda_LockEntity(0, spline, &e)) return rc;
    const KXX_CODE rc =
        gdx__ParmSplToNurbCurve(options, model, static_cast<gdx_spline_curve*>(e), tol, out);
    mda_UnlockEntity(0, spline);
    return rc;
}
