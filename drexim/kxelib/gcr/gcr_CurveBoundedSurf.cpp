/*
 * Builds a surface bounded by composite edge curves. The closed flag of each bound is read first,
 * then the bounds block passes to the new entity, and the base surface's closure sets open_surf
 * before the entity is entered. The block is consumed by the call: a failed check frees it here.
 */
#include "kxelib/gcr/gcr_int.h"
#include "kxelib/gdx/gdx_surface.h"

namespace {
constexpr const char* kCbsName = "gcr_CurveBoundedSurf";

// Open bounds are accepted with a stacked warning; a bound that cannot be read ends the call.
KXX_CODE gcr__CheckBounds(int num_bounds, const MDA_PTR* bounds) {
    for (int k = 0; k < num_bounds; ++k) {
        void* memory = nullptr;
        if (const KXX_CODE rc = mda_LockEntity(0, bounds[k], &memory)) return rc;
        const char closed = static_cast<const gdx_comp_edge_curve*>(memory)->closed;
        // The flag is copied out before the unlock, and the record is not touched afterwards.
        if (const KXX_CODE rc = mda_UnlockEntity(0, bounds[k])) return rc;
        if (closed == 0) mpm__SetError(0, GCR_CBS_OPEN_CEC, MPM_WARNING);
    }
    return 0;
}
}  // namespace

KXX_CODE gcr_CurveBoundedSurf(int /*options*/, MDA_PTR orig, MDA_PTR surf, int implicit_outer,
                              int first_is_outer, int num_bounds, MDA_PTR* bounds, int model,
                              MDA_PTR* out) {
    *out = 0;
    KXX_CODE rc = gcr__CheckModel(0, model);
    if (rc == 0 && num_bounds > 0 && bounds == nullptr) rc = gcr__Fail(GCR_NULL_MEMPTR);
    if (rc == 0) rc = gcr__CheckBounds(num_bounds, bounds);
    if (rc != 0) {
        gcr__FreeBlock(bounds);
        return rc;
    }
    gdx_curve_bounded_surf* cbs = nullptr;
    rc = gcr__NewTaking(model, GDX_CURVE_BOUNDED_SURF_TF, bounds,
                        &gdx_curve_bounded_surf::comp_edge_curve, kCbsName, &cbs);
    // From gcr__NewTaking on, bounds is not freed here: it goes with the entity.
    if (rc != 0) return rc;
    cbs->surf = surf;
    cbs->num_of_bounds = num_bounds;
    int u_closed = 0, v_closed = 0;
    if ((rc = gdx_GetSurfaceClosure(0, surf, &u_closed, &v_closed)) != 0)
        return gcr__Discard(cbs, rc, kCbsName, __LINE__);
    // One closed direction is enough to clear the flag: u_closed 1 with v_closed 0 gives 0.
    cbs->open_surf = !u_closed && !v_closed ? 1 : 0;
    cbs->implicit_outer = static_cast<char>(implicit_outer & 0xFF);
    cbs->first_is_outer = static_cast<char>(first_is_outer & 0xFF);
    return gcr__Enter(MDA_CREATE_BACKPTRS, cbs, orig, kCbsName, out);
}
