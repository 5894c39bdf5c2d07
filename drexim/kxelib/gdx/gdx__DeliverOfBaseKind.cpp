#include "kxelib/gdx/gdx_curvegeom_int.h"

KXX_CODE gdx__DeliverOfBaseKind(int options, void* piece, bool reverse, GDX_OUT* out) {
    if (!reverse) return gdx__Deliver(options, piece, out);
    MDA_PTR ptr = 0;
    if (const KXX_CODE rc = mda_CreateEntity(0, piece, &ptr)) {
        mda_FreeEntity(0, piece);
        return rc;
    }
    KXX_CODE rc = gdx_ReverseCurve(0, ptr);
    if (rc == 0 && (options & GDX_CONVERT_ENTER)) {
        out->db_ptr = ptr;
        return 0;
    }
    void* memory = nullptr;
    if (rc == 0) rc = mda_LockEntity(0, ptr, &memory);
    if (rc == 0) rc = mda__FreePtr(1, ptr);  // out of the store, the memory kept
    if (rc != 0) {
        mda__FreePtr(0, ptr);
        return rc;
    }
    out->entity = memory;
    return 0;
}
