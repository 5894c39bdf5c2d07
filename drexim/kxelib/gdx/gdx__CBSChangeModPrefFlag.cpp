/*
 * Writes the low byte of flag into each edge curve that gdx__ForEachCBSEdgeCurve visits, locking
 * it first and closing it as modified.
 */
#include "kxelib/gdx/gdx_cbs_int.h"

KXX_CODE gdx__CBSChangeModPrefFlag(int /*options*/, int flag, MDA_PTR cbs) {
    return gdx__ForEachCBSEdgeCurve(cbs, [flag](MDA_PTR edge_curve) {
        GdxLock lock;
        if (const KXX_CODE rc = gdx__LockKind(lock, edge_curve, GDX_EDGE_CURVE_TF)) return rc;
        lock.as<gdx_edge_curve>()->mod_pref_flag = static_cast<char>(flag & 0xff);
        return lock.close(0, MDA_UNLOCK_MODIFIED, __LINE__);
    });
}
