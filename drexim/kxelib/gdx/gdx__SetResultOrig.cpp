/*
 * Records the originating entity on a conversion result and hands the result out. With
 * GDX_CONVERT_ENTER the result is reached by locking its database pointer, otherwise directly in
 * memory.
 */
#include "kxelib/gdx/gdx_surface_int.h"

KXX_CODE gdx__SetResultOrig(int options, const GDX_OUT* result, MDA_PTR orig, bool force) {
    if (!(options & GDX_CONVERT_ENTER))
        return mda_SetOrigDbptr(force ? 1 : 0, result->entity, orig);
    void* e = nullptr;
    if (const KXX_CODE rc = mda_LockEntity(MDA_LOCK_WRITE, result->db_ptr, &e)) return rc;
    mda_SetOrigDbptr(force ? 1 : 0, e, orig);
    return mda_UnlockEntity(MDA_UNLOCK_MODIFIED, result->db_ptr);
}

KXX_CODE gdx__FinishConversion(int options, KXX_CODE rc, KXX_CODE cleanup, const GDX_OUT& made,
                               MDA_PTR orig, bool force, GDX_OUT* out) {
    // A failed conversion returns at once with nothing to discard, the cleanup error taking
    // precedence.
    if (rc == 0 && cleanup == 0)
        rc = gdx__SetResultOrig(options, &made, orig, force);
    else if (rc == 0)
        rc = cleanup;
    else
        return cleanup != 0 ? cleanup : rc;
    // Here the conversion itself succeeded, so the result exists and must be discarded; *out stays
    // unwritten.
    if (rc != 0) {
        gdx__DiscardResult(options, made);
        return rc;
    }
    *out = made;
    return 0;
}
