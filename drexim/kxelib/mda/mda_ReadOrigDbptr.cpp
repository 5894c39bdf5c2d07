#include "kxelib/mda/mda_int.h"

KXX_CODE mda_ReadOrigDbptr(int /*options*/, MDA_PTR ptr, MDA_PTR* orig) {
    void* entity = nullptr;
    if (KXX_CODE rc = mda_LockEntity(0, ptr, &entity); rc != 0) return rc;
    *orig = static_cast<MDA_ENTITY_HEADER*>(entity)->orig_db_ptr;
    return mda_UnlockEntity(0, ptr);
}
