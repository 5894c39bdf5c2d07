/*
 * Tests how well a parameter-space curve fits its model points by supplying gdx__CheckFitSpans
 * with a measure that evaluates the NURBS surface at (u, v). The span marks, new knots and their
 * count come straight from that call.
 */
#include "kxelib/gdx/gdx_parmspace_int.h"

// Every span still marked for testing after the walk is halved, including spans that no
// measured point reached.
KXX_CODE gdx__ModToParmConvChecker(int /*options*/, const gdx_nurb_curve* curve,
                                   const gdx_nurb_surf* surface, const double* uv_points, int n,
                                   const double* parameters, double tolerance,
                                   const double* points, int** span_marks, double** new_knots,
                                   int* added) {
    const double b[4] = {surface->u_bounds[0], surface->u_bounds[1], surface->v_bounds[0],
                         surface->v_bounds[1]};
    const GdxSpanMeasure measure =
        gdx__ParmFitMeasure(curve, b, uv_points, parameters, points,
                            [surface](double u, double v, double* S) {
                                gdx_EvalNurbSurfPnt(0, surface, u, v, S);
                                return KXX_CODE{0};
                            });
    // Distances are compared squared, hence tolerance * tolerance: 0.1 is passed as 0.01. The
    // largest squared distance stays local and is not reported to the caller.
    double max_d2 = 0.0;
    return gdx__CheckFitSpans(curve, parameters, n, 2, 0.0001, tolerance * tolerance, true,
                              measure, span_marks, new_knots, added, &max_d2);
}
