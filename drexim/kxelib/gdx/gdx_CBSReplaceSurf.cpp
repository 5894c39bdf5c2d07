#include "kxelib/gdx/gdx_cbs_int.h"

namespace {
KXX_CODE CBSReplaceSurfBody(int /*options*/, MDA_PTR cbs, MDA_PTR old_surf, MDA_PTR new_surf) {
    if (const KXX_CODE rc = mda_ModifyParents(0, 1, &cbs, old_surf, new_surf)) return rc;
    // Every edge curve of the bounds lies on the base surface: one that does not is refused.
    return gdx__ForEachCBSEdgeCurve(cbs, [&](MDA_PTR edge_curve) {
        return mda_ModifyParents(0, 1, &edge_curve, old_surf, new_surf);
    });
}
}  // namespace

KXX_CODE gdx_CBSReplaceSurf(int options, MDA_PTR cbs, MDA_PTR old_surf, MDA_PTR new_surf) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY,
                              [&] { return CBSReplaceSurfBody(options, cbs, old_surf, new_surf); });
}
