/*
 * Makes a 3D face from 12 consecutive doubles, x, y and z of four corners in order. The default
 * header is set first, and dxcr__Finish enters the entity.
 */
#include "dxf/dxcr.h"

KXX_CODE dxcr_3DFace(int /*options*/, MDA_PTR orig, const double* corners, int model,
                     MDA_PTR* out) {
    *out = 0;
    dxf_3dface* e = nullptr;
    if (KXX_CODE rc = dxcr__New(model, DXF_3DFACE_TF, &e); rc != 0) return rc;
    dxfi_GetDefaultHeader(0, &e->dxfhdr);
    dxcr__Copy3(e->xyz1, corners);
    dxcr__Copy3(e->xyz2, corners + 3);
    dxcr__Copy3(e->xyz3, corners + 6);
    dxcr__Copy3(e->xyz4, corners + 9);
    return dxcr__Finish(0, e, orig, out, DXCR_CHECK | DXCR_NO_REFS, __FILE_NAME__, __LINE__);
}
