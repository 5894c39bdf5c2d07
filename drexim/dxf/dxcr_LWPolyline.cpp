#include "dxf/dxcr.h"

KXX_CODE dxcr_LWPolyline(int /*options*/, MDA_PTR orig, short flag, double const_width,
                         double thickness, double elevation, int n, const double* points,
                         const double* bulges, const double* widths, int model, MDA_PTR* out) {
    *out = 0;
    if (n < 1 || points == nullptr || bulges == nullptr || widths == nullptr)
        return dxcr__InvalidArg();
    dxf_lwpolyline* e = nullptr;
    if (KXX_CODE rc = dxcr__New(model, DXF_LWPOLYLINE_TF, &e); rc != 0) return rc;
    e->pflag = flag;
    e->cwidth = const_width;
    e->thick = thickness;
    e->elev = elevation;
    e->npoints = n;
    const std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 0;
    KXX_CODE rc = dxcr__CopyArray(e, points, count * 2 * sizeof(double), &e->points);
    if (rc == 0) rc = dxcr__CopyArray(e, bulges, count * sizeof(double), &e->bulge);
    if (rc == 0) rc = dxcr__CopyArray(e, widths, count * 2 * sizeof(double), &e->widths);
    return dxcr__Finish(rc, e, orig, out, DXCR_NO_REFS, __FILE_NAME__, __LINE__);
}
