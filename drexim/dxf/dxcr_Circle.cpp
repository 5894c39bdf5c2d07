/*
 * Makes a circle in the same steps as dxcr_Arc: the extrusion is checked before allocation, then
 * written over the default header. A null center leaves xyzloc as it was allocated.
 */
#include "dxf/dxcr.h"

KXX_CODE dxcr_Circle(int /*options*/, MDA_PTR orig, const double* center, double radius,
                     const double* extrusion, int model, MDA_PTR* out) {
    *out = 0;
    if (dxcr__BadExtrusion(extrusion)) return dxcr__InvalidArg();
    dxf_circle* e = nullptr;
    if (KXX_CODE rc = dxcr__New(model, DXF_CIRCLE_TF, &e); rc != 0) return rc;
    dxfi_GetDefaultHeader(0, &e->dxfhdr);
    dxcr__Copy3(e->xyzloc, center);
    e->radius = radius;
    dxcr__Copy3(e->dxfhdr.extrusion, extrusion);
    return dxcr__Finish(0, e, orig, out, DXCR_CHECK | DXCR_NO_REFS, __FILE_NAME__, __LINE__);
}
