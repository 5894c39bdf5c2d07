/*
 * Turns a POINT into a polyline of one point, after carrying its location from the object
 * coordinates of its extrusion into the world.
 */
#include "dxf/dgdx.h"
#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE dgdx__PointToGDXPolyline(int /*options*/, MDA_PTR ptr, int model, MDA_PTR* out) {
    *out = 0;
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, ptr)) return rc;
    const auto* point = lock.as<dxf_point>();
    double ocs[12], world[3];
    dgdx__DXFExtVecToGDXMtx(0, point->dxfhdr.extrusion, ocs);
    gdx_ApplyMatrix3D(0, 1, ocs, point->xyzloc, world);
    return lock.close(gcr_Polyline2(0, point->hdr.orig_db_ptr, 1, world, model, out));
}
