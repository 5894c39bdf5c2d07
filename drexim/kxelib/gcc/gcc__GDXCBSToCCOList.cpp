/*
 * Converts each boundary loop of a curve-bounded surface to a CCO and adds it to the caller's list
 * in boundary order, stopping at the first failure with the earlier loops still listed.
 */
#include "kxelib/gcc/gcc.h"
#include "kxelib/gdx/gdx_cbs_int.h"
#include "kxelib/gdx/gdx_int.h"

KXX_CODE gcc__GDXCBSToCCOList(int option, MDA_PTR cbs, CCO_LIST* list) {
    if (option != GCC_MODEL_CCO && option != GCC_PARM_CCO)
        return mpm__SetError(0, GCC_INVALID_OPTION, MPM_ERROR);
    MDA_PTR orig = 0;
    if (const KXX_CODE rc = mda_ReadOrigDbptr(0, cbs, &orig)) return rc;
    GdxLock lock;
    if (const KXX_CODE rc = gdx__LockKind(lock, cbs, GDX_CURVE_BOUNDED_SURF_TF)) return rc;
    const auto* s = lock.as<const gdx_curve_bounded_surf>();
    // Without a boundary array this counts zero loops, and the call succeeds with nothing added.
    const std::int32_t n = s->comp_edge_curve != nullptr ? s->num_of_bounds : 0;
    for (std::int32_t i = 0; i < n; ++i) {
        CCO cco{};
        KXX_CODE rc = gcc__GDXCECToCCO(option, s->comp_edge_curve[i], s->surf, &cco);
        if (rc == 0) rc = gcc__CCOListAddCCO(0, orig, &cco, list);
        // Runs before rc is tested, so a failed loop is released too.
        gcc__CCOFree(0, &cco);
        if (rc != 0) return lock.close(rc, 0, __LINE__);
    }
    return lock.close(0, 0, __LINE__);
}
