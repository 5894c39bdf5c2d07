// A LWPOLYLINE of the export mapping (closed by bit 1) as a polyline at the header's elevation;
// bulges, widths and extrusion play no part.
#include <vector>

#include "dxf/dgdx.h"
#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE dgdx__LWPolylineToGDXPolyline(int /*options*/, MDA_PTR ptr, int model, MDA_PTR* out) {
    *out = 0;
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, ptr)) return rc;
    const auto* p = lock.as<dxf_lwpolyline>();
    std::vector<double> points;
    for (int i = 0; i < p->npoints; ++i)
        points.insert(points.end(), {p->points[i][0], p->points[i][1], p->dxfhdr.elevation});
    if ((p->pflag & 1) && !points.empty())
        {
        const double first[3] = {points[0], points[1], points[2]};
        points.insert(points.end(), first, first + 3);
    }
    return lock.close(gcr_Polyline2(0, p->hdr.orig_db_ptr, static_cast<int>(points.size() / 3),
                                    points.data(), model, out));
}
