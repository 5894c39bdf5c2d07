#include <cstdlib>
#include <vector>

#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_kernel_int.h"

namespace {
// Replaces a composite curve by one of its members that have not shrunk to a point. The members
// are shared with the new composite; the old one's parents are moved over to it.
KXX_CODE CCRemoveDegenCurvesBody(int /*options*/, MDA_PTR* curve, double tol, int* removed) {
    *removed = 0;
    const MDA_PTR old = *curve;
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, old)) return rc;
    const auto* comp = lock.as<gdx_comp_curve>();
    if (comp->num_of_curves < 1) return lock.close(mpm__SetError(0, GCC_EMPTY_GDX_CC, MPM_ERROR));
    std::vector<MDA_PTR> kept;
    std::vector<char> senses;
    for (int i = 0; i < comp->num_of_curves; ++i) {
        int degenerate = 0;
        if (const KXX_CODE rc = gdx_CheckCurveDegenerate(0, comp->curves[i], tol, &degenerate))
            return lock.close(rc);
        if (degenerate) {
            *removed = 1;
            continue;
        }
        kept.push_back(comp->curves[i]);
        if (comp->sense != nullptr) senses.push_back(comp->sense[i]);
    }
    if (!*removed) return lock.close(0, 0, 60);
    const int model = mda_PtrModel(old);
    const double tolerances[4] = {tol, mda_GetTol2(model, "TANGENT_TOL"),
                                  mda_GetTol2(model, "CURVATURE_TOL"),
                                  mda_GetTol2(model, "DERIVATIVE_TOL")};
    MDA_PTR rebuilt = 0;
    // The new composite goes again until it has the old one's place: the constructor leaves it
    // in the model when it fails after making it, and it would keep the members alive.
    const auto drop = [&rebuilt](KXX_CODE rc) {
        if (rebuilt != 0) gdx_DeleteEntity(0, rebuilt);
        return rc;
    };
    if (const KXX_CODE rc = gcr_CompCurve2(
            0, comp->hdr.orig_db_ptr, tolerances, static_cast<int>(kept.size()), kept.data(),
            comp->sense != nullptr ? senses.data() : nullptr, nullptr, model, &rebuilt))
        return drop(lock.close(rc));
    if (const KXX_CODE rc = lock.release(0, 97)) return drop(rc);
    std::int32_t count = 0;
    MDA_PTR* parents = nullptr;
    if (const KXX_CODE rc = mda_GetParents(0, old, &count, &parents)) return drop(rc);
    const KXX_CODE moved = count > 0 ? mda_ModifyParents(0, count, parents, old, rebuilt) : 0;
    std::free(parents);
    if (moved != 0) return drop(moved);
    // The parents refer to the new composite now: it is the caller's even when the old one
    // cannot be deleted.
    *curve = rebuilt;
    return gdx_DeleteEntity(0, old);
}
}  // namespace

KXX_CODE gdx_CCRemoveDegenCurves(int options, MDA_PTR* curve, double tol, int* removed) {
    return mpm__NoMemoryGuard(
        GDX_NOMEMORY, [&] { return CCRemoveDegenCurvesBody(options, curve, tol, removed); });
}
