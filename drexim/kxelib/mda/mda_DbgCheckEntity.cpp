#include "kxelib/mda/mda_dbg_int.h"

KXX_CODE mda_DbgCheckEntity(MDA_PTR ptr) {
    if (ptr == MDA_NULL_PTR) return 0;
    if (mda__DbgCheckEntityDBlocks(0, ptr) != 0) return 0;
    void* entity = nullptr;
    if (mda_LockEntity(0, ptr, &entity) != 0) return 0;
    mda__DbgCheckEntityMBlocks(0, entity);
    mda_UnlockEntity(0, ptr);
    return 0;
}
