#include "dxf/dxcr.h"

KXX_CODE dxcr_Line(int /*options*/, MDA_PTR orig, const double* start, const double* end,
                   const double* extrusion, double thickness, int model, MDA_PTR* out) {
    *out = 0;
    if (dxcr__BadExtrusion(extrusion)) return dxcr__InvalidArg();
    dxf_line* e = nullptr;
    if (KXX_CODE rc = dxcr__New(model, DXF_LINE_TF, &e); rc != 0) return rc;
    dxfi_GetDefaultHeader(0, &e->dxfhdr);
    dxcr__Copy3(e->dxfhdr.extrusion, extrusion);
    e->dxfhdr.thickness = thickness;
    dxcr__Copy3(e->xyzstr, start);
    dxcr__Copy3(e->xyzend, end);
    if (orig != 0) mda_SetOrigDbptr(1, e, orig);
    const KXX_CODE rc = thickness != 0.0 ? mda_SetTF(e, DXF_LINE_EXT_TF) : 0;
    return dxcr__Finish(rc, e, 0, out, DXCR_CHECK | DXCR_NO_REFS, __FILE_NAME__, __LINE__);
}
