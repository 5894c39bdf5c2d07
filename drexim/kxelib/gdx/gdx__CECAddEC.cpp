/*
 * Inserts an edge curve into a loop at a given index, or with GDX_CEC_REPLACE puts it in place of
 * the one there. The loop stays locked while its array changes, and a replaced edge curve is
 * deleted only after the lock is closed.
 */
#include "kxelib/gdx/gdx_cbs_int.h"

KXX_CODE gdx__CECAddEC(int options, MDA_PTR cec, MDA_PTR edge_curve, int sense, int index) {
    GdxLock lock;
    if (const KXX_CODE rc = gdx__LockKind(lock, cec, GDX_COMP_EDGE_CURVE_TF)) return rc;
    auto* c = lock.as<gdx_comp_edge_curve>();
    const int n = c->num_of_edge_curves;
    // With three edge curves an insertion may use index 0 to 3, where 3 appends, but a replacement
    // only 0 to 2.
    if (index < 0 || index > n || (options & GDX_CEC_REPLACE && index == n))
        return lock.close(mpm__SetError(0, GDX_BADDATA, MPM_ERROR), 0, __LINE__);
    MDA_PTR old = 0;
    if (options & GDX_CEC_REPLACE) {
        old = c->surf_curves[index].edge_curve;
        if (const KXX_CODE rc = mda_DeletePtr(cec, old)) return lock.close(rc, 0, __LINE__);
    } else {
        gdx_surf_curve_use* grown = nullptr;
        if (const KXX_CODE rc =
                mda_Realloc(0, c, c->surf_curves, sizeof(gdx_surf_curve_use) * (n + 1), &grown))
            return lock.close(rc, 0, __LINE__);
        c->surf_curves = grown;
        // Moving from the end keeps entries from being overwritten: for n = 3 and index = 1, 2
        // goes to 3, then 1 to 2.
        for (int k = n; k > index; --k) c->surf_curves[k] = c->surf_curves[k - 1];
        c->num_of_edge_curves = n + 1;
    }
    c->surf_curves[index].sense = static_cast<char>(sense);
    const KXX_CODE added = mda_AddPtr(cec, edge_curve, &c->surf_curves[index].edge_curve);
    KXX_CODE rc = lock.close(added, MDA_UNLOCK_MODIFIED, __LINE__);
    // The replaced edge curve goes unless another loop still holds it, also when the loop's
    // release fails: it is replaced all the same.
    if (added == 0 && old != 0) {
        const KXX_CODE deleted = gdx_DeleteEntity(0, old);
        if (rc == 0) rc = deleted;
    }
    return rc;
}
