// An ARC as an arc kept in its object coordinates, its angles in radians from [0, 2pi) on; equal
// angles make a full circle.
#include <numbers>

#include "dxf/dgdx.h"
#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/mth/mth.h"

KXX_CODE dgdx__ArcToGDXArc(int /*options*/, MDA_PTR ptr, int model, MDA_PTR* out) {
    *out = 0;
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, ptr)) return rc;
    const auto* arc = lock.as<dxf_arc>();
    constexpr double kRadians = 2.0 * std::numbers::pi / 360.0;
    double start = arc->sang * kRadians, end = arc->eang * kRadians;
    mth_NormalizeAngles(0, &start, &end, gdx_Tol(ANGLE_TOL));
    double ocs[12];
    dgdx__DXFExtVecToGDXMtx(0, arc->dxfhdr.extrusion, ocs);
    return lock.close(gcr_Arc(0, arc->hdr.orig_db_ptr, arc->xyzloc, arc->xyzloc[2], arc->radius,
                              start, end, ocs, model, out));
}
