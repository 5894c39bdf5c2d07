/*
 * Checks a fitted parameter-space curve against the model points by way of the surface. It builds
 * a measure that evaluates the locked surface and hands it to the span check together with the
 * caller's flags, knots and count. Knots and count are cleared first, so an early error leaves
 * nothing to add.
 */
#include "kxelib/gdx/gdx_parmspace_int.h"

KXX_CODE gdx__GenModToParmConvChecker(int /*options*/, const gdx_nurb_curve* curve,
                                      MDA_PTR surface, const double* uv_pnts, int n,
                                      const double* fit_parms, double tol,
                                      const double* model_pnts, int** span_flags,
                                      double** new_knots, int* n_add) {
    *new_knots = nullptr;
    *n_add = 0;
    double b[4];
    if (const KXX_CODE rc = gdx_GetSurfPBounds(0, surface, b)) return rc;
    // The surface locked once for the evaluations of every span's points.
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, surface)) return rc;
    const void* data = lock.get();
    // The measure's lambda holds the locked data pointer, so it must not be used after the lock is
    // closed.
    const GdxSpanMeasure measure =
        gdx__ParmFitMeasure(curve, b, uv_pnts, fit_parms, model_pnts,
                            [data](double u, double v, double* S) {
                                return gdx__EvalSurfacePnt(0, data, u, v, S);
                            });
    double max_d2 = 0.0;
    const GdxNurbCurveRun held(curve);  // the fit stays as it is while its spans are measured
    // The tolerance goes in squared: 0.1 is passed as 0.01.
    return lock.close(gdx__CheckFitSpans(curve, fit_parms, n, 2, 0.0001, tol * tol, false, measure,
                                         span_flags, new_knots, n_add, &max_d2));
}
