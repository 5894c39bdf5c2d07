/*
 * Turns a LINE into a polyline of two points, start before end, that takes over the LINE's
 * orig_db_ptr; the LINE's extrusion and thickness are not read.
 */
#include "dxf/dgdx.h"
#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE dgdx__LineToGDXPolyline(int /*options*/, MDA_PTR ptr, int model, MDA_PTR* out) {
    *out = 0;
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, ptr)) return rc;
    const auto* line = lock.as<dxf_line>();
    // A LINE's ends are world points whatever its extrusion.
    const double points[6] = {line->xyzstr[0], line->xyzstr[1], line->xyzstr[2],
                              line->xyzend[0], line->xyzend[1], line->xyzend[2]};
    return lock.close(gcr_Polyline2(0, line->hdr.orig_db_ptr, 2, points, model, out));
}
