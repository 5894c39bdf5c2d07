#include "dxf/dxcr.h"

KXX_CODE dxcr_Xline(int /*options*/, MDA_PTR orig, const double* base, const double* direction,
                       int model, MDA_PTR* out) {
    *out = 0;
    dxf_xline* e = nullptr;
    if (KXX_CODE rc = dxcr__New(model, DXF_XLINE_TF, &e); rc != 0) return rc;
    dxcr__Copy3(e->base, base);
    dxcr__Copy3(e->vector, direction);
    return dxcr__Finish(0, e, orig, out, DXCR_NO_REFS, __FILE_NAME__, __LINE__);
}
