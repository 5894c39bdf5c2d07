// Dispatch of polylines: segment by segment, or as one drafting shape once freed of bulges.
#include <vector>

#include "aimp/aimp.h"
#include "aitx/aitx.h"
#include "axtx/axtx_run.h"
#include "axtx/axtx_utils.h"
#include "dxf/dxfi.h"

namespace {

int EntityType(MDA_PTR ptr) {
    int type = 0, form = 0;
    mda_ReadTypeForm(ptr, &type, &form);
    return type;
}

bool IsPolyline(int type) {
    return type == static_cast<int>(DXF_2DPOLYLINE_TF >> 16) ||
           type == static_cast<int>(DXF_3DPOLYLINE_TF >> 16);
}

// A replacement made for the dispatch, with the vertices it owns. The vertices are its
// children: they go once the polyline no longer holds them.
void Free(MDA_PTR made) {
    void* address = nullptr;
    if (mda_LockEntity(0, made, &address) != 0) return;
    std::vector<MDA_PTR> vertices;
    if (IsPolyline(EntityType(made)) ||
        EntityType(made) == static_cast<int>(DXF_CURVE_FIT_TF >> 16)) {
        const auto* p = static_cast<const dxf_polyline_base1*>(address);
        vertices.assign(p->vertex, p->vertex + p->num_vtx);
    }
    mda_UnlockEntity(MDA_UNLOCK_DELETE, made);
    for (const MDA_PTR vertex : vertices) {
        void* v = nullptr;
        if (mda_LockEntity(0, vertex, &v) == 0) mda_UnlockEntity(MDA_UNLOCK_DELETE, vertex);
    }
}

// The entity freed of its bulges mapped by `shape` when `is_shape` says it has the shape's kind,
// else dispatched again by its own kind.
template <class Shape>
KXX_CODE NonBulged(MDA_PTR ptr, OLM_LIST* map_info, KXX_CODE (*remove)(MDA_PTR, MDA_PTR*),
                   bool (*is_shape)(int), Shape shape) {
    MDA_PTR made = ptr;
    KXX_CODE code = remove(ptr, &made);
    if (code != 0) return code;
    code = made == ptr || is_shape(EntityType(made)) ? shape(made, map_info)
                                                     : aitx_DispatchEntity(made, map_info);
    if (made != ptr) Free(made);
    return code;
}

}  // namespace

KXX_CODE aitx__DispatchPolyline(MDA_PTR ptr, OLM_LIST* map_info) {
    const bool space = axtx__Is3D(ptr) != 0;
    if (aitx__IsCompositeOptionSet() || space) {
        return aimp_DXFPolylineToComposite(space ? 1 : 2, ptr, map_info);
    }
    return NonBulged(ptr, map_info, aimp_GetNonBulgedPolyline, IsPolyline,
                     aimp_DXFPolylineToDrawShape);
}

KXX_CODE aitx__DispatchLWPolyline(MDA_PTR ptr, OLM_LIST* map_info) {
    const bool space = axtx__Is3D(ptr) != 0;
    if (aitx__IsCompositeOptionSet() || axtx_ProcessingHatch || space) {
        return aimp_DXFLWPolylineToComposite(space ? 1 : 2, ptr, map_info);
    }
    return NonBulged(
        ptr, map_info, aimp_GetNonBulgedLWPolyline,
        [](int type) { return type == static_cast<int>(DXF_LWPOLYLINE_TF >> 16); },
        aimp_DXFLWPolylineToDrawShape);
}
