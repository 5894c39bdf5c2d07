// A polyface mesh as a polygon shell: its coordinate vertices as points, each face record as
// the polygons its corner numbers make (a 0 corner closes a polygon early).
// A corner past the coordinate vertices is refused.
#include <cstdlib>
#include <vector>

#include "dxf/dgdx.h"
#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/mpm/mpm.h"

KXX_CODE dgdx__PolyFaceMeshToGDXPolyShl(int /*options*/, MDA_PTR ptr, int model, MDA_PTR* out) {
    *out = 0;
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, ptr)) return rc;
    const auto* mesh = lock.as<dxf_polyline_base1>();
    std::vector<double> points;
    std::vector<std::vector<int>> polygons;
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < mesh->num_vtx; ++i) {
            GdxLock vertex;
            if (const KXX_CODE rc = vertex.lock(0, mesh->vertex[i])) return lock.close(rc);
            const auto* v = vertex.as<dxf_vertex>();
            const bool face = (v->vflag & 128) && !(v->vflag & 64);
            if (pass == 0 && (v->vflag & 128) && (v->vflag & 64)) {
                points.insert(points.end(), v->xyzloc, v->xyzloc + 3);
            } else if (pass == 1 && face) {
                std::vector<int> polygon;
                for (int k = 0; k < 4; ++k) {
                    const int entry = v->face_mesh[k];
                    if (entry != 0) polygon.push_back(static_cast<int>(std::llabs(entry) - 1));
                    if (entry == 0 || k == 3) {
                        polygons.push_back(std::move(polygon));
                        polygon.clear();
                    }
                }
            }
            if (const KXX_CODE rc = vertex.release()) return lock.close(rc);
        }
    // A corner must name one of the coordinate vertices.
    const long long np = static_cast<long long>(points.size() / 3);
    for (const auto& polygon : polygons)
        for (int corner : polygon)
            if (corner >= np) return lock.close(mpm__SetError(0, DGDX_INVALID_ARG, MPM_ERROR));
    return lock.close(dgdx__MakePolyShell(mesh->hdr.orig_db_ptr, points, polygons, model, out));
}
