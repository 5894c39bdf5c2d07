#include "dxf/dxcr.h"

KXX_CODE dxcr_Spline(int /*options*/, MDA_PTR orig, int degree, int flag, int num_knots,
                     int num_ctrl, const double* knots, const double* ctrl_pts,
                     const double* weights, int model, MDA_PTR* out) {
    *out = 0;
    if (num_ctrl < 1 || ctrl_pts == nullptr || (num_knots > 0 && knots == nullptr))
        return dxcr__InvalidArg();
    dxf_spline* e = nullptr;
    if (KXX_CODE rc = dxcr__New(model, DXF_SPLINE_TF, &e); rc != 0) return rc;
    dxfi_GetDefaultHeader(0, &e->dxfhdr);
    e->degree = degree;
    e->flag = flag;
    e->numknot = num_knots;
    e->numcntrl = num_ctrl;
    const std::size_t nk = num_knots > 0 ? static_cast<std::size_t>(num_knots) : 0;
    const std::size_t nc = num_ctrl > 0 ? static_cast<std::size_t>(num_ctrl) : 0;
    KXX_CODE rc = dxcr__CopyArray(e, knots, nk * sizeof(double), &e->knotval);
    if (rc == 0) rc = dxcr__CopyArray(e, ctrl_pts, nc * 3 * sizeof(double), &e->cntrlpnt);
    if (rc == 0) rc = dxcr__CopyArray(e, weights, nc * sizeof(double), &e->weight);
    return dxcr__Finish(rc, e, orig, out, DXCR_CHECK | DXCR_NO_REFS, __FILE_NAME__, __LINE__);
}
