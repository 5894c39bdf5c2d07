// A CIRCLE as a full arc kept in its object coordinates, the object coordinate system as the
// arc's matrix.
#include <numbers>

#include "dxf/dgdx.h"
#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE dgdx__CircleToGDXArc(int /*options*/, MDA_PTR ptr, int model, MDA_PTR* out) {
    *out = 0;
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, ptr)) return rc;
    const auto* circle = lock.as<dxf_circle>();
    double ocs[12];
    dgdx__DXFExtVecToGDXMtx(0, circle->dxfhdr.extrusion, ocs);
    return lock.close(gcr_Arc(0, circle->hdr.orig_db_ptr, circle->xyzloc, circle->xyzloc[2],
                              circle->radius, 0.0, 2.0 * std::numbers::pi, ocs, model, out));
}
