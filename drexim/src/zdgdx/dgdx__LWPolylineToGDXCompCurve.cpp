// A LWPOLYLINE read from a drawing (closed by its flag 0x200) as its chain of runs and arcs at
// its elevation.
#include <vector>

#include "dxf/dgdx.h"
#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE dgdx__LWPolylineToGDXCompCurve(int /*options*/, MDA_PTR ptr, int model, MDA_PTR* out) {
    *out = 0;
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, ptr)) return rc;
    const auto* p = lock.as<dxf_lwpolyline>();
    const auto count = static_cast<std::size_t>(p->npoints > 0 ? p->npoints : 0);
    std::vector<DGDX_BULGE_VERTEX> vertices;
    vertices.reserve(count + 1);  // a closed chain repeats its first vertex
    for (std::size_t i = 0; i < count; ++i)
        vertices.push_back({{p->points[i][0], p->points[i][1], p->elev},
                            p->bulge != nullptr ? p->bulge[i] : 0.0});
    double ocs[12];
    dgdx__DXFExtVecToGDXMtx(0, p->dxfhdr.extrusion, ocs);
    return lock.close(dgdx__BulgeChainToGDX(p->hdr.orig_db_ptr, ocs, std::move(vertices),
                                            (p->pflag & 0x200) != 0, model, out));
}
