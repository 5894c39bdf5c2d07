/*
 * Removes degenerate edge curves from the bounds of a curve-bounded surface. Each bound's uses are
 * copied to a list, each edge curve is tested, and a degenerate one is detached from the composite
 * curves that hold it and deleted. An error leaves the removals made so far in place.
 */
#include "kxelib/gdx/gdx_cbs_int.h"

namespace {
KXX_CODE CBSRemoveDegenECsBody(int options, MDA_PTR cbs, int* status) {
    *status = 0;
    // A null handle is a success with nothing to do, and has to be caught before mda_PtrModel is
    // asked for its model.
    if (cbs == 0) return 0;
    if (!gdx__IsGdxModel(mda_PtrModel(cbs))) return mpm__SetError(0, GDX_INVALIDMODEL, MPM_ERROR);
    std::vector<MDA_PTR> bounds;
    if (const KXX_CODE rc = gdx__ReadCBSBounds(cbs, nullptr, &bounds, GCC_NOMEMORY)) return rc;
    for (const MDA_PTR cec : bounds) {
        // The uses are read once: a removal does not hide the edge curve behind it.
        std::vector<gdx_surf_curve_use> uses;
        if (const KXX_CODE rc = gdx__ReadCECUses(cec, &uses, GCC_NOMEMORY)) return rc;
        for (const gdx_surf_curve_use& use : uses) {
            // An edge curve can be listed twice, as a seam is; once its first use has deleted it,
            // the second must not be tested.
            if (mda_IsDeleted(use.edge_curve)) continue;
            int degenerate = 0;
            if (const KXX_CODE rc = gdx_ECIsDegenerate(options, use.edge_curve, &degenerate))
                return rc;
            if (degenerate)
                if (const KXX_CODE rc = gdx_ECRemoveFromCECs(GDX_DETACH_DELETE, use.edge_curve))
                    return rc;
        }
    }
    return 0;
}
}  // namespace

KXX_CODE gdx_CBSRemoveDegenECs(int options, MDA_PTR cbs, int* status) {
    return mpm__NoMemoryGuard(GCC_NOMEMORY,
                              [&] { return CBSRemoveDegenECsBody(options, cbs, status); });
}
