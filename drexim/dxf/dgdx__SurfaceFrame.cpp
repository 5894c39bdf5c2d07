/*
 * Gathers the locations of a mesh's flagged vertices into a flat list, three doubles a point, in
 * vertex order.
 */
#include "dxf/dgdx.h"
#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE dgdx__SurfaceFrame(const dxf_polyline_base1* mesh, std::vector<double>* frame) {
    for (int i = 0; i < mesh->num_vtx; ++i) {
        GdxLock vertex;
        if (const KXX_CODE rc = vertex.lock(0, mesh->vertex[i])) return rc;
        const auto* v = vertex.as<dxf_vertex>();
        // Appends without clearing, so earlier contents stay in front.
        if (v->vflag & 16) frame->insert(frame->end(), v->xyzloc, v->xyzloc + 3);
        if (const KXX_CODE rc = vertex.release()) return rc;
    }
    return 0;
}
