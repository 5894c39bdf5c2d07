#include "dxf/dxcr.h"

KXX_CODE dxcr_Point(int /*options*/, MDA_PTR orig, const double* location, int model,
                    MDA_PTR* out) {
    *out = 0;
    dxf_point* e = nullptr;
    if (KXX_CODE rc = dxcr__New(model, DXF_POINT_TF, &e); rc != 0) return rc;
    dxfi_GetDefaultHeader(0, &e->dxfhdr);
    dxcr__Copy3(e->xyzloc, location);
    return dxcr__Finish(0, e, orig, out, DXCR_CHECK | DXCR_NO_REFS, __FILE_NAME__, __LINE__);
}
