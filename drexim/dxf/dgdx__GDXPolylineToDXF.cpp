// A polyline as a POINT, a LINE or a 3D POLYLINE by its number of points.
#include "dxf/dgdx.h"
#include "dxf/dxcr.h"
#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE dgdx__GDXPolylineToDXF(int options, MDA_PTR ptr, int model, MDA_PTR* out) {
    *out = 0;
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, ptr)) return rc;
    const auto* polyline = lock.as<gdx_polyline>();
    const MDA_PTR orig = polyline->hdr.orig_db_ptr;
    const double* p = polyline->points;
    static constexpr double kUp[3] = {0, 0, 1};
    KXX_CODE rc = 0;
    // An empty polyline is no error: the result is 0 and *out stays 0, so a caller has to test
    // *out before using it.
    switch (polyline->num_of_pnts) {
        case 0:
            break;
        case 1:
            rc = dxcr_Point(options, orig, p, model, out);
            break;
        case 2:
            // Points are packed as x, y, z, which puts the second one at p + 3. The thickness is
            // 0, so kUp extrudes nothing.
            rc = dxcr_Line(options, orig, p, p + 3, kUp, 0.0, model, out);
            break;
        default:
            rc = dxcr_3DPolyline(options, orig, 0, polyline->num_of_pnts, p, model, out);
            break;
    }
    return lock.close(rc);
}
