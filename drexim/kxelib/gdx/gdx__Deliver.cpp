#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx__Deliver(int options, void* entity, GDX_OUT* out) {
    if (!(options & GDX_CONVERT_ENTER)) {
        out->entity = entity;
        return 0;
    }
    MDA_PTR ptr = 0;
    if (const KXX_CODE rc = mda_CreateEntity(0, entity, &ptr)) {
        mda_FreeEntity(0, entity);
        return rc;
    }
    out->db_ptr = ptr;
    return 0;
}
