// A 2D or curve-fit POLYLINE as its chain of runs and arcs through every one of its vertices,
// at the polyline's elevation (the z of its own point): drawings leave its vertices' z at 0.
#include <vector>

#include "dxf/dgdx.h"
#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE dgdx__PolyCurveToGDXCompCurve(int /*options*/, MDA_PTR ptr, int model, MDA_PTR* out) {
    *out = 0;
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, ptr)) return rc;
    const auto* p = lock.as<dxf_polyline_base1>();
    std::vector<DGDX_BULGE_VERTEX> vertices;
    // A closed chain repeats its first vertex.
    vertices.reserve(static_cast<std::size_t>(p->num_vtx > 0 ? p->num_vtx : 0) + 1);
    for (int i = 0; i < p->num_vtx; ++i) {
        GdxLock vertex;
        if (const KXX_CODE rc = vertex.lock(0, p->vertex[i])) return lock.close(rc);
        const auto* v = vertex.as<dxf_vertex>();
        vertices.push_back({{v->xyzloc[0], v->xyzloc[1], p->xyzloc[2]}, v->bulge});
        if (const KXX_CODE rc = vertex.release()) return lock.close(rc);
    }
    double ocs[12];
    dgdx__DXFExtVecToGDXMtx(0, p->dxfhdr.extrusion, ocs);
    return lock.close(dgdx__BulgeChainToGDX(p->hdr.orig_db_ptr, ocs, std::move(vertices),
                                            p->closed_flag1 != 0, model, out));
}
