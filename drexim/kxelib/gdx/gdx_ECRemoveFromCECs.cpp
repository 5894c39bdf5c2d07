/*
 * Removes an edge curve from the composite edge curves that use it and, with GDX_DETACH_DELETE,
 * goes on to detach it from its remaining parents and delete it. The composites are found through
 * the parent list and edited one at a time; the first error ends the loop, and composites already
 * edited stay edited.
 */
#include <cstdlib>

#include "kxelib/gdx/gdx_cbs_int.h"

namespace {
// Drops every use of the edge curve from one composite edge curve.
KXX_CODE gdx__DropECUses(MDA_PTR cec, MDA_PTR edge_curve) {
    GdxLock lock;
    if (const KXX_CODE rc = gdx__LockKind(lock, cec, GDX_COMP_EDGE_CURVE_TF)) return rc;
    auto* c = lock.as<gdx_comp_edge_curve>();
    bool modified = false;
    // The index stays put after a removal, because the next use has moved into the freed slot;
    // advancing would miss two adjacent uses of the same curve.
    for (MDA_COUNT i = 0; c->surf_curves != nullptr && i < c->num_of_edge_curves;) {
        if (c->surf_curves[i].edge_curve != edge_curve) {
            ++i;
            continue;
        }
        for (MDA_COUNT k = i + 1; k < c->num_of_edge_curves; ++k)
            c->surf_curves[k - 1] = c->surf_curves[k];
        --c->num_of_edge_curves;
        modified = true;
        // One parent link is removed for each use dropped, keeping links and array entries in
        // step. If this fails, the lock still closes as modified, since the array has already
        // shifted.
        if (const KXX_CODE rc = mda_DeletePtr(cec, edge_curve))
            return lock.close(rc, MDA_UNLOCK_MODIFIED, __LINE__);
    }
    return lock.close(0, modified ? MDA_UNLOCK_MODIFIED : 0, __LINE__);
}
KXX_CODE ECRemoveFromCECsBody(int options, MDA_PTR edge_curve) {
    if (edge_curve == 0) return 0;
    if (!gdx__IsGdxModel(mda_PtrModel(edge_curve)))
        return mpm__SetError(0, GDX_INVALIDMODEL, MPM_ERROR);
    std::int32_t count = 0;
    MDA_PTR* parents = nullptr;
    if (const KXX_CODE rc =
            mda_GetParentsByTF(0, edge_curve, GDX_COMP_EDGE_CURVE_TF, &count, &parents))
        return rc;
    KXX_CODE rc = 0;
    for (std::int32_t i = 0; i < count && rc == 0; ++i)
        rc = gdx__DropECUses(parents[i], edge_curve);
    std::free(parents);
    if (rc != 0) return rc;
    if (options & GDX_DETACH_DELETE)
        return gdx_DeleteEntityFromParents(GDX_DETACH_DELETE, edge_curve);
    return 0;
}
}  // namespace

KXX_CODE gdx_ECRemoveFromCECs(int options, MDA_PTR edge_curve) {
    return mpm__NoMemoryGuard(GCC_NOMEMORY,
                              [&] { return ECRemoveFromCECsBody(options, edge_curve); });
}
