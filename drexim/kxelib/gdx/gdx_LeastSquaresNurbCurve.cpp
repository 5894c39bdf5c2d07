#include "kxelib/gdx/gdx_curvegeom_int.h"

KXX_CODE gdx_LeastSquaresNurbCurve(int options, const double* points, int q, int dim, double** parms,
                                   int parm_mode, double** knots, int knot_mode,
                                   const double* /*end_tangents*/, int end_condition, int c,
                                   int order, double tol, int model, gdx_nurb_curve** curve) {
    if (end_condition != 0) {
        // Fits with prescribed end tangents are not part of this library yet.
        *curve = nullptr;
        return mpm__SetError(0, GDX_ENTITYNOTSUPPORTED, MPM_ERROR);
    }
    return gdx__LeastSquaresNurbCurve(options, points, q, dim, parms, parm_mode, knots, knot_mode, c,
                                      order, tol, model, curve);
}
