/*
 * Delivers a stored entity as its handle or, taken out of the store, as memory.
 */
#include "kxelib/gdx/gdx_int.h"

KXX_CODE gdx__DeliverStored(int options, MDA_PTR ptr, GDX_OUT* out) {
    if (options & GDX_CONVERT_ENTER) {
        out->db_ptr = ptr;
        return 0;
    }
    void* memory = nullptr;
    // The address must be obtained before the handle is released.
    KXX_CODE rc = mda_LockEntity(0, ptr, &memory);
    if (rc == 0) rc = mda__FreePtr(1, ptr);  // out of the store, the memory kept
    if (rc != 0) {
        gdx_DeleteEntity(0, ptr);
        return rc;
    }
    out->entity = memory;
    return 0;
}
