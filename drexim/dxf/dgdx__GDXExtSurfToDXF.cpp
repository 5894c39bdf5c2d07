// An extruded surface as its generating curve's DXF entity given the extrusion as thickness and
// direction.
#include "dxf/dgdx.h"
#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/mth/mth.h"

KXX_CODE dgdx__GDXExtSurfToDXF(int /*options*/, MDA_PTR ptr, int model, MDA_PTR* out) {
    *out = 0;
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, ptr)) return rc;
    const auto* s = lock.as<gdx_ext_surf>();
    if (const KXX_CODE rc = dgdx_GetDXFData(0, s->gen_curve, model, out)) return lock.close(rc);
    GdxLock made;
    if (const KXX_CODE rc = made.lock(MDA_LOCK_WRITE, *out)) return lock.close(rc);
    // Every DXF entity begins with the common header.
    DXF_HDR* hdr = &made.as<dxf_any>()->dxfhdr;
    mth_UnitizeVector(3, s->extrude_vec, hdr->extrusion);
    hdr->thickness = mth_GetVectorMag(3, s->extrude_vec);
    return lock.close(made.release(MDA_UNLOCK_MODIFIED));
}
