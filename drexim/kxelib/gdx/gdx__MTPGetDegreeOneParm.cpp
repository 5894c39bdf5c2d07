/*
 * Checks that the degree lies between 1 and GDX_MAX_DEG, then leaves the fitting to
 * gdx__ModelToParmCurves, passing false for the argument after the degree.
 */
#include "kxelib/gdx/gdx_parmspace_int.h"

KXX_CODE gdx__MTPGetDegreeOneParm(int options, int model, MDA_PTR surface, MDA_PTR curve,
                                  double tol, int max_iter, int degree, GDX_OUT** out_curves,
                                  int* out_count, double* out_dev) {
    if (degree < 1 || degree > GDX_MAX_DEG)
        return mpm__SetError(0, GDX_BAD_FIT_DEGREE, MPM_ERROR, degree, GDX_MAX_ORDER);
    return gdx__ModelToParmCurves(options, model, surface, curve, tol, max_iter, degree, false,
                                  out_curves, out_count, out_dev);
}
