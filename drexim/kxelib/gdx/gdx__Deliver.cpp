#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx__Deliver(int options, void* entity, GDX_OUT* out) {
    if (!(options & GDX_CONVERT_ENTER)) {
        out->entity = entity;
        return 0;
    }
    MDA_PTR ptr = 0;
    if (const KXX_CODE rc = mda_CreateEntity(0, entity, &ptr)) {
        // A creation that failed once the handle was issued (its write, say) leaves the entity in
        // the model, owning its memory: it goes through the store, not behind its back.
        if (ptr != 0)
            mda__FreePtr(0, ptr);
        else
            mda_FreeEntity(0, entity);
        return rc;
    }
    out->db_ptr = ptr;
    return 0;
}
