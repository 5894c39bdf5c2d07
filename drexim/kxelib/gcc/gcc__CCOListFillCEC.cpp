#include "kxelib/gcc/gcc.h"
#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_cbs_int.h"
#include "kxelib/gdx/gdx_messages.h"
#include "kxelib/mpm/mpm.h"

namespace {
// The first edge curve a CCO's cells name, 0 when all are gaps.
MDA_PTR gcc__FirstEdgeCurve(const CCO& c) {
    for (std::int32_t k = 0; k < c.num_cells; ++k)
        if (c.cells[k].edge_curve != 0) return c.cells[k].edge_curve;
    return 0;
}

// The surface of the first face of an edge curve.
KXX_CODE gcc__FirstFaceSurface(MDA_PTR edge_curve, MDA_PTR* surf) {
    GdxLock lock;
    if (const KXX_CODE rc = gdx__LockKind(lock, edge_curve, GDX_EDGE_CURVE_TF)) return rc;
    const auto* ec = lock.as<const gdx_edge_curve>();
    *surf = ec->faces != nullptr && ec->num_faces > 0 ? ec->faces[0].surf : 0;
    return lock.close(0, 0, __LINE__);
}
}  // namespace

// Every gap cell of the list gets a straight polyline from its start to its end and an edge curve
// on the surface (0: the first face's of the first CCO's edge curve) that holds it: as its
// parameter curve (GCC_PARM_CCO), or as its model curve (GCC_MODEL_CCO).
KXX_CODE gcc__CCOListFillCEC(int options, MDA_PTR surface, CCO_LIST* list) {
    MDA_PTR first_ec = 0;
    for (std::int32_t i = 0; i < list->num_ccos; ++i) {
        const MDA_PTR ec = gcc__FirstEdgeCurve(list->ccos[i]);
        if (ec == 0 && surface == 0) return mpm__SetError(0, GCC_NOPARENT, MPM_ERROR);
        if (i == 0) first_ec = ec;
    }
    if (list->num_ccos <= 0) return 0;
    MDA_PTR surf = surface;
    if (surf == 0)
        if (const KXX_CODE rc = gcc__FirstFaceSurface(first_ec, &surf)) return rc;
    // The first CCO's model; a first CCO of gaps only works in the surface's.
    const int model = mda_PtrModel(first_ec != 0 ? first_ec : surf);
    const bool model_cco = options == GCC_MODEL_CCO;
    for (std::int32_t i = 0; i < list->num_ccos; ++i) {
        CCO& c = list->ccos[i];
        for (std::int32_t k = 0; k < c.num_cells; ++k) {
            CCO_CELL& cell = c.cells[k];
            if (cell.curve != 0) continue;
            cell.cell_sense = 1;
            cell.ec_sense = 1;
            const double pts[6] = {cell.start_pnt[0], cell.start_pnt[1], cell.start_pnt[2],
                                   cell.end_pnt[0],   cell.end_pnt[1],   cell.end_pnt[2]};
            if (const KXX_CODE rc = gcr_Polyline2(0, 0, 2, pts, model, &cell.curve)) return rc;
            const MDA_PTR parm = cell.curve;
            const KXX_CODE rc =
                model_cco ? gcr_EdgeCurve2(0, 0, cell.curve, 1, &surf, 0, nullptr, 1, model,
                                           &cell.edge_curve)
                          : gcr_EdgeCurve2(0, 0, 0, 1, &surf, 1, &parm, 0, model,
                                           &cell.edge_curve);
            if (rc != 0) return rc;
        }
    }
    return 0;
}
