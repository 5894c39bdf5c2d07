// The B-spline and Bezier surfaces: one layout of header and vertices, two kinds.
#include <climits>

#include "dxf/dxcr.h"

KXX_CODE dxcr__SplineSurf(MDA_TF tf, MDA_PTR orig, int closed_m, int closed_n, int degree,
                          int ctrl_m, int ctrl_n, int nc, const double* ctrl_pts, int fit_m,
                          int fit_n, int nfit, const double* const* const* fit_pts, int model,
                          MDA_PTR* out) {
    *out = 0;
    // Every vertex is numbered by an int.
    if (nc < 1 || ctrl_pts == nullptr || nfit < 0 || fit_m < 0 || fit_n < 0 ||
        nfit != static_cast<long long>(fit_m) * fit_n || nfit > INT_MAX - nc ||
        (nfit > 0 && fit_pts == nullptr))
        return dxcr__InvalidArg();
    return dxcr__VertexOwner(
        orig, tf, nc + nfit,
        [&](dxf_polyline_base1* e) {
            e->closed_flag1 = closed_m;
            e->closed_flag2 = closed_n;
            e->degree = degree;
            e->mmcnt = ctrl_m;
            e->mncnt = ctrl_n;
            e->smdens = fit_m;
            e->sndens = fit_n;
        },
        // Control point 0, the fitted points row by row, then the other control points.
        [&](int i, MDA_PTR vorig, MDA_PTR* v) {
            if (i == 0)
                return dxcr_Vertex(0, vorig, ctrl_pts, 0.0, DXCR_VTX_FRAME, nullptr, model, v);
            if (i <= nfit) {
                const int k = i - 1;
                return dxcr_Vertex(0, vorig, fit_pts[k / fit_n][k % fit_n], 0.0, DXCR_VTX_FITTED,
                                   nullptr, model, v);
            }
            return dxcr_Vertex(0, vorig, ctrl_pts + 3 * (i - nfit), 0.0, DXCR_VTX_FRAME, nullptr,
                               model, v);
        },
        model, out);
}
