#include "dxf/dxcr.h"
#include "kxelib/mpm/mpm.h"

KXX_CODE dxcr__Finish(KXX_CODE rc, void* entity, MDA_PTR orig, MDA_PTR* out, int flags,
                      const char* file, int line) {
    if (rc == 0) {
        if (orig != 0) mda_SetOrigDbptr(1, entity, orig);
        rc = mda_CreateEntity((flags & DXCR_NO_REFS) ? 0 : MDA_CREATE_BACKPTRS, entity, out);
        if (rc == 0) return 0;
    }
    // Once entered (a db_ptr was issued) the entity is the model's, and leaves through it.
    const KXX_CODE freed = *out != 0 ? mda__FreePtr(0, *out) : mda_FreeEntity(0, entity);
    *out = 0;
    if (freed != 0 && (flags & DXCR_CHECK)) return mpm__SetError(0, KXX_CLEANUP_ERR, MPM_ERROR, file, line);
    return rc;
}
