#include "dxf/dxcr.h"

KXX_CODE dxcr_Vertex(int /*options*/, MDA_PTR orig, const double* location, double bulge, int flag,
                     const int* corners, int model, MDA_PTR* out) {
    *out = 0;
    dxf_vertex* e = nullptr;
    if (KXX_CODE rc = dxcr__New(model, DXF_VERTEX_TF, &e); rc != 0) return rc;
    dxfi_GetDefaultHeader(0, &e->dxfhdr);
    dxcr__Copy3(e->xyzloc, location);
    e->bulge = bulge;
    e->vflag = flag;
    // Corners are kept from 1, 0 meaning none.
    if (corners != nullptr)
        for (int i = 0; i < 4; ++i) e->face_mesh[i] = corners[i] + 1;
    return dxcr__Finish(0, e, orig, out, DXCR_CHECK | DXCR_NO_REFS, __FILE_NAME__, __LINE__);
}
