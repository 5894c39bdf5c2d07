#include "dxf/dxcr.h"

KXX_CODE dxcr_Ellipse(int /*options*/, MDA_PTR orig, const double* center,
                      const double* major_axis, double ratio, double start_parm, double end_parm,
                      const double* extrusion, int model, MDA_PTR* out) {
    *out = 0;
    if (dxcr__BadExtrusion(extrusion)) return dxcr__InvalidArg();
    dxf_ellipse* e = nullptr;
    if (KXX_CODE rc = dxcr__New(model, DXF_ELLIPSE_TF, &e); rc != 0) return rc;
    dxfi_GetDefaultHeader(0, &e->dxfhdr);
    dxcr__Copy3(e->center, center);
    dxcr__Copy3(e->majaxis, major_axis);
    e->minlen = ratio;
    e->strparm = start_parm;
    e->endparm = end_parm;
    dxcr__Copy3(e->dxfhdr.extrusion, extrusion);
    return dxcr__Finish(0, e, orig, out, DXCR_CHECK | DXCR_NO_REFS, __FILE_NAME__, __LINE__);
}
