/*
 * Picks one of two internal fitting routines by end_condition and runs it under the out-of-memory
 * guard; the fitting itself and the handling of parms and knots are left to the routine picked.
 */
#include "kxelib/gdx/gdx_curvegeom_int.h"
namespace {
KXX_CODE LeastSquaresNurbCurveBody(int options, const double* points, int q, int dim,
                                   double** parms, int parm_mode, double** knots, int knot_mode,
                                   const double* end_tangents, int end_condition, int c, int order,
                                   double tol, int model, gdx_nurb_curve** curve) {
    // Zero means a fit without end conditions, and end_tangents is then not passed on. Any other
    // value goes to the routine that takes the tangents and the condition, and options is not
    // handed to that one.
    if (end_condition != 0)
        return gdx__LeastSquaresNurbCurveEnds(points, q, dim, parms, parm_mode, knots, knot_mode,
                                              end_tangents, end_condition, c, order, tol, model,
                                              curve);
    return gdx__LeastSquaresNurbCurve(options, points, q, dim, parms, parm_mode, knots, knot_mode,
                                      c, order, tol, model, curve);
}
}  // namespace

KXX_CODE gdx_LeastSquaresNurbCurve(int options, const double* points, int q, int dim,
                                   double** parms, int parm_mode, double** knots, int knot_mode,
                                   const double* end_tangents, int end_condition, int c, int order,
                                   double tol, int model, gdx_nurb_curve** curve) {
    // The lambda captures by reference, so the output pointers written inside are the caller's
    // own.
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] {
        return LeastSquaresNurbCurveBody(options, points, q, dim, parms, parm_mode, knots,
                                         knot_mode, end_tangents, end_condition, c, order, tol,
                                         model, curve);
    });
}
