/*
 * Fits a NURBS curve to one run's samples by giving gdx__FitRunLoop two callbacks, one that checks
 * a fit against the samples and one that samples the run again for new knots, along with max_iter.
 */
#include "kxelib/gdx/gdx_parmspace_int.h"

KXX_CODE gdx__FitParmRun(int flags, int model, MDA_PTR curve, MDA_PTR surface,
                         gdx_parm_run* run, int degree, int max_iter, double tol,
                         gdx_rect_mesh** grid, double* dev, gdx_nurb_curve** result) {
    GdxRunFitOps ops;
    ops.curve = curve, ops.surface = surface, ops.max_iter = max_iter;
    // Both callbacks capture by reference, so ops must not be used after this call returns.
    ops.check = [&](const gdx_nurb_curve* fit, int** span_flags, double** knots, int* n_add) {
        return gdx__GenModToParmConvChecker(0, fit, surface, run->uv_pnts, run->num_of_pnts,
                                            run->fit_parms, tol, run->model_pnts, span_flags,
                                            knots, n_add);
    };
    ops.resample = [&](const double* knots, int num_ctrl) {
        return gdx__GenModelToParmUtility4(flags, model, curve, surface, run, knots, degree,
                                           num_ctrl, grid, dev);
    };
    return gdx__FitRunLoop(ops, model, run, degree, tol, result);
}
