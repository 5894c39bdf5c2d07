/*
 * Makes an arc, refusing a bad extrusion before anything is allocated, so that refusal has nothing
 * to free.
 */
#include "dxf/dxcr.h"

KXX_CODE dxcr_Arc(int /*options*/, MDA_PTR orig, const double* center, double radius,
                  double start_angle, double end_angle, const double* extrusion, int model,
                  MDA_PTR* out) {
    *out = 0;
    if (dxcr__BadExtrusion(extrusion)) return dxcr__InvalidArg();
    dxf_arc* e = nullptr;
    if (KXX_CODE rc = dxcr__New(model, DXF_ARC_TF, &e); rc != 0) return rc;
    dxfi_GetDefaultHeader(0, &e->dxfhdr);
    dxcr__Copy3(e->xyzloc, center);
    e->radius = radius;
    e->sang = start_angle;
    e->eang = end_angle;
    // Must follow dxfi_GetDefaultHeader, which fills the same header and would replace the given
    // direction.
    dxcr__Copy3(e->dxfhdr.extrusion, extrusion);
    return dxcr__Finish(0, e, orig, out, DXCR_CHECK | DXCR_NO_REFS, __FILE_NAME__, __LINE__);
}
