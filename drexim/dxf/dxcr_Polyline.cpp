#include "dxf/dxcr.h"

KXX_CODE dxcr_Polyline(int /*options*/, MDA_PTR orig, int closed, const double* location,
                       double start_width, double end_width, int m_count, int n_count,
                       int m_density, int n_density, int /*kind*/, int attr_flag, int n,
                       const MDA_PTR* vertices, int model, MDA_PTR* out) {
    *out = 0;
    if (n < 1 || vertices == nullptr) return dxcr__InvalidArg();
    dxf_2dpolyline* e = nullptr;
    if (KXX_CODE rc = dxcr__New(model, DXF_2DPOLYLINE_TF, &e); rc != 0) return rc;
    e->closed_flag1 = closed;
    dxcr__Copy3(e->xyzloc, location);
    e->dswidth = start_width;
    e->dewidth = end_width;
    e->mmcnt = m_count;
    e->mncnt = n_count;
    e->smdens = m_density;
    e->sndens = n_density;
    e->attr_flag = attr_flag;
    e->num_vtx = n;
    const KXX_CODE rc =
        dxcr__CopyArray(e, vertices, static_cast<std::size_t>(n) * sizeof(MDA_PTR), &e->vertex);
    return dxcr__Finish(rc, e, orig, out, 0, __FILE_NAME__, __LINE__);
}
