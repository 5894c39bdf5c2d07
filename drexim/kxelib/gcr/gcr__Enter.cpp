#include "kxelib/gcr/gcr_int.h"

KXX_CODE gcr__Enter(int create_options, void* entity, MDA_PTR orig, const char* routine,
                    MDA_PTR* out) {
    KXX_CODE rc = 0;
    if (orig != 0) rc = mda_SetOrigDbptr(0, entity, orig);
    *out = 0;
    if (rc == 0) rc = mda_CreateEntity(create_options, entity, out);
    if (rc == 0) return 0;
    const MDA_PTR entered = *out;
    *out = 0;
    if (entered == 0) return gcr__Discard(entity, rc, routine, __LINE__);
    // The store failed after it took the entity (its first write, its back pointers): the
    // memory is the store's now, so the entity leaves the model and the store frees it. The
    // back pointers registered before the failure go first; a member the failure left
    // unregistered is not among them.
    mda_DeleteBackPtrs(0, entered);
    if (mda__FreePtr(4, entered) != 0) return gdx__CleanupError(routine, __LINE__);
    return rc;
}
