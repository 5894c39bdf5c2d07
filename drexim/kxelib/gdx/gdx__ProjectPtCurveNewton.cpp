/*
 * Finds the foot of a point on a NURBS curve by handing gdx__NewtonFoot a callback for the curve's
 * derivatives up to order two, along with the curve's bounds and closure.
 */
#include "kxelib/gdx/gdx_curvegeom_newton.h"

int gdx__ProjectPtCurveNewton(int /*options*/, const gdx_nurb_curve* curve, const double* point,
                              double start, int limit, double point_tol, double angle_tol,
                              double* parm, double* foot) {
    const GdxNurbCurveRun run(curve);  // the curve stays as it is for the search
    return gdx__NewtonFoot([curve](double u, double* der) { gdx__EvalNurbCurveDerivs(0, curve, u, 2, der); },
                           point, start, curve->bounds[0], curve->bounds[1], curve->closed, limit,
                           point_tol, angle_tol, parm, foot);
}
