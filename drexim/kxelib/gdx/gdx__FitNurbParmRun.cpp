#include "kxelib/gdx/gdx_parmspace_int.h"

// The fitting loop of a run on a NURBS surface: bounded by the control points the checker asks
// for rather than by a count of fits; re-sampled through the surface's own projection.
KXX_CODE gdx__FitNurbParmRun(gdx_parm_run* run, int degree, double tol, int max_ctrl_pts,
                             int model, const gdx_nurb_curve* curve,
                             const gdx_nurb_surf* surface, int pole_mask, double* out_dev,
                             gdx_nurb_curve** result) {
    // No fit of the degree has so few control points.
    if (max_ctrl_pts < degree + 1) {
        *result = nullptr;
        return mpm__SetError(0, GDX_NOCONVERGE_FIT, MPM_ERROR);
    }
    GdxRunFitOps ops;
    ops.curve = curve->hdr.db_ptr, ops.surface = surface->hdr.db_ptr;
    ops.max_ctrl = max_ctrl_pts;
    ops.check = [&](const gdx_nurb_curve* fit, int** span_flags, double** knots, int* n_add) {
        return gdx__ModToParmConvChecker(0, fit, surface, run->uv_pnts, run->num_of_pnts,
                                         run->fit_parms, tol, run->model_pnts, span_flags, knots,
                                         n_add);
    };
    ops.resample = [&](const double* knots, int num_ctrl) {
        return gdx__ModelToParmUtility4(0, curve, surface, run, knots, degree, num_ctrl,
                                        pole_mask, out_dev);
    };
    return gdx__FitRunLoop(ops, model, run, degree, tol, result);
}
