#include "kxelib/mda/mda_int.h"

KXX_CODE mda_WriteOrigDbptr(int options, MDA_PTR ptr, MDA_PTR orig) {
    void* entity = nullptr;
    if (KXX_CODE rc = mda_LockEntity(0, ptr, &entity); rc != 0) return rc;
    mda_SetOrigDbptr(options, entity, orig);
    mda_UnlockEntity(MDA_UNLOCK_MODIFIED, ptr);
    return 0;
}
