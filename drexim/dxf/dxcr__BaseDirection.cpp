// Rays and construction lines: a base point and a direction, no default header.
#include "dxf/dxcr.h"

KXX_CODE dxcr__BaseDirection(MDA_TF tf, MDA_PTR orig, const double* base, const double* direction,
                             int model, MDA_PTR* out) {
    *out = 0;
    dxf_ray* e = nullptr;  // the construction line has the ray's record
    if (KXX_CODE rc = dxcr__New(model, tf, &e); rc != 0) return rc;
    dxcr__Copy3(e->base, base);
    dxcr__Copy3(e->vector, direction);
    return dxcr__Finish(0, e, orig, out, DXCR_NO_REFS, __FILE_NAME__, __LINE__);
}
