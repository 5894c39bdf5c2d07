/*
 * Passes a B-spline surface on to dxcr__SplineSurf under its own type form, with the degree chosen
 * by the caller; the checks and the result in out are left to that function.
 */
#include "dxf/dxcr.h"

KXX_CODE dxcr_BSplineSurf(int /*options*/, MDA_PTR orig, int closed_m, int closed_n, int degree,
                          int ctrl_m, int ctrl_n, int nc, const double* ctrl_pts, int fit_m,
                          int fit_n, int nfit, const double* const* const* fit_pts, int model,
                          MDA_PTR* out) {
    return dxcr__SplineSurf(DXF_BSPLINE_SURF_TF, orig, closed_m, closed_n, degree, ctrl_m, ctrl_n,
                            nc, ctrl_pts, fit_m, fit_n, nfit, fit_pts, model, out);
}
