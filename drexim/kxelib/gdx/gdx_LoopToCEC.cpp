#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_cbs_int.h"

namespace {
// A new edge curve for one use of an edge: its model curve and the parameter curve of that use
// on surf, shared with the face's own edge curve.
KXX_CODE gdx__EdgeUseToEC(MDA_PTR surf, const gdx_edge_use& use, gdx_surf_curve_use* element) {
    GdxLock edge_lock;
    if (const KXX_CODE rc = gdx__LockKind(edge_lock, use.edge, GDX_EDGE_TF)) return rc;
    const auto* edge = edge_lock.as<const gdx_edge>();
    GdxLock ec_lock;
    if (const KXX_CODE rc = gdx__LockKind(ec_lock, edge->edge_curve, GDX_EDGE_CURVE_TF))
        return edge_lock.close(rc, 0, __LINE__);
    const auto* ec = ec_lock.as<const gdx_edge_curve>();
    const int sense = use.sense == edge->sense ? 1 : 0;
    MDA_PTR parm = 0, orig = 0, made = 0;
    int index = -1;
    KXX_CODE rc = gdx_ECGetParmCurve(0, surf, sense, edge->edge_curve, &parm, &index);
    if (rc == 0) rc = mda_ReadOrigDbptr(0, edge->edge_curve, &orig);
    if (rc == 0)
        rc = gcr_EdgeCurve2(0, orig, ec->mod_curve, 1, &surf, 1, &parm, ec->mod_pref_flag,
                            mda_PtrModel(edge->edge_curve), &made);
    rc = ec_lock.close(rc, 0, __LINE__);
    rc = edge_lock.close(rc, 0, __LINE__);
    // A failed release hands nothing back: the edge curve made goes again.
    if (rc != 0 && made != 0) mda__FreePtr(0, made);
    if (rc == 0) *element = {static_cast<char>(sense), made};
    return rc;
}

KXX_CODE gdx__ReadLoopUses(MDA_PTR loop, std::vector<gdx_edge_use>* uses) {
    return gdx__ReadEntityArray<gdx_loop>(
        loop, GDX_LOOP_TF, [](const gdx_loop& l) { return std::pair{l.edges, l.num_of_edges}; },
        uses);
}

// The edge curves made so far, freed again unless handed on: also when an allocation throws.
struct MadeEdgeCurves {
    std::vector<MDA_PTR> ptrs;
    bool kept = false;
    ~MadeEdgeCurves() {
        if (!kept)
            for (const MDA_PTR ec : ptrs) mda__FreePtr(0, ec);
    }
};

KXX_CODE LoopToCECBody(MDA_PTR surf, MDA_PTR loop, MDA_PTR* cec) {
    std::vector<gdx_edge_use> uses;
    if (const KXX_CODE rc = gdx__ReadLoopUses(loop, &uses)) return rc;
    std::vector<std::int32_t> senses;
    MadeEdgeCurves made;
    senses.reserve(uses.size());
    made.ptrs.reserve(uses.size());
    for (const gdx_edge_use& use : uses) {
        gdx_surf_curve_use element{};
        if (const KXX_CODE rc = gdx__EdgeUseToEC(surf, use, &element)) return rc;
        senses.push_back(element.sense);
        made.ptrs.push_back(element.edge_curve);
    }
    MDA_PTR orig = 0;
    KXX_CODE rc = mda_ReadOrigDbptr(0, loop, &orig);
    if (rc == 0)
        rc = gcr_CompEdgeCurve2(0, orig, static_cast<int>(made.ptrs.size()), senses.data(),
                                made.ptrs.data(), mda_PtrModel(loop), cec);
    made.kept = rc == 0;
    return rc;
}
}  // namespace

KXX_CODE gdx_LoopToCEC(int /*options*/, MDA_PTR surf, MDA_PTR loop, MDA_PTR* cec) {
    if (loop == 0) return 0;
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] { return LoopToCECBody(surf, loop, cec); });
}
