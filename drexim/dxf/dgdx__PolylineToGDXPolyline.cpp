// A 3D POLYLINE as a polyline of its vertices' world points, back to the first when closed.
#include <vector>

#include "dxf/dgdx.h"
#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_kernel_int.h"

// Each vertex is locked and released in turn while the polyline itself stays locked, and every
// exit after that lock goes through lock.close.
KXX_CODE dgdx__PolylineToGDXPolyline(int /*options*/, MDA_PTR ptr, int model, MDA_PTR* out) {
    *out = 0;
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, ptr)) return rc;
    const auto* p = lock.as<dxf_polyline_base1>();
    std::vector<double> points;
    // Leaves room for one extra point: 4 vertices reserve 15 doubles, of which a closed polyline
    // fills all and an open one 12.
    points.reserve(3 * static_cast<std::size_t>(p->num_vtx > 0 ? p->num_vtx + 1 : 0));
    for (int i = 0; i < p->num_vtx; ++i) {
        GdxLock vertex;
        if (const KXX_CODE rc = vertex.lock(0, p->vertex[i])) return lock.close(rc);
        const double* q = vertex.as<dxf_vertex>()->xyzloc;
        points.insert(points.end(), q, q + 3);
        if (const KXX_CODE rc = vertex.release()) return lock.close(rc);
    }
    if (p->closed_flag1 == 1 && !points.empty())
        {
        // Copied out first, because insert may not take its source range from the vector it is
        // growing.
        const double first[3] = {points[0], points[1], points[2]};
        points.insert(points.end(), first, first + 3);
    }
    return lock.close(gcr_Polyline2(0, p->hdr.orig_db_ptr, static_cast<int>(points.size() / 3),
                                    points.data(), model, out));
}
