// The common steps of the creators whose entities own their vertices: the header with its
// vertex list, the vertices in order, and the header entered last; on failure the vertices made
// so far leave the model with the header.
#include "dxf/dxcr.h"
#include "kxelib/mpm/mpm.h"

KXX_CODE dxcr__VertexOwner(MDA_PTR orig, MDA_TF tf, int num_vtx, const DXCR_VERTEX_FILL& fill,
                           const DXCR_VERTEX_MAKER& make, int model, MDA_PTR* out) {
    *out = 0;
    dxf_polyline_base1* e = nullptr;
    if (KXX_CODE rc = dxcr__New(model, tf, &e); rc != 0) return rc;
    dxfi_GetDefaultHeader(0, &e->dxfhdr);
    fill(e);
    e->attr_flag = 1;
    e->num_vtx = num_vtx;
    KXX_CODE rc = mda_Malloc(0, e, static_cast<std::size_t>(num_vtx) * sizeof(MDA_PTR), &e->vertex);
    for (int i = 0; rc == 0 && i < num_vtx; ++i) e->vertex[i] = 0;
    // Vertices carry the header's original db_ptr.
    const MDA_PTR vertex_orig = orig != 0 ? orig : e->hdr.orig_db_ptr;
    for (int i = 0; rc == 0 && i < num_vtx; ++i) rc = make(i, vertex_orig, &e->vertex[i]);
    if (rc == 0) return dxcr__Finish(0, e, orig, out, DXCR_CHECK, __FILE_NAME__, __LINE__);
    bool clean = true;
    for (int i = 0; e->vertex != nullptr && i < num_vtx; ++i)
        if (e->vertex[i] != 0 && mda__FreePtr(0, e->vertex[i]) != 0) clean = false;
    if (mda_FreeEntity(0, e) != 0) clean = false;
    if (!clean) return mpm__SetError(0, KXX_CLEANUP_ERR, MPM_ERROR, __FILE_NAME__, __LINE__);
    return rc;
}
