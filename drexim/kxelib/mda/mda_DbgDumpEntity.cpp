#include "kxelib/mda/mda_dbg_int.h"

KXX_CODE mda_DbgDumpEntity(int /*options*/, MDA_PTR ptr) {
    if (ptr == MDA_NULL_PTR) return 0;
    const MDA_DIR_ENTRY* entry = mda__DbgEntry(ptr);
    if (entry == nullptr) return MDA_INVALID_PTR;
    if (mda__DbgDeleted(ptr, entry)) return 0;
    void* entity = nullptr;
    if (KXX_CODE rc = mda_LockEntity(MDA_LOCK_WRITE, ptr, &entity); rc != 0) return rc;
    mda__DbgPrintHeader(entity);
    const KXX_CODE walked = mda_TraverseEntity(0, entity, mda__DbgPrintField);
    const KXX_CODE unlocked = mda_UnlockEntity(0, ptr);
    if (walked != 0) return walked;
    if (unlocked != 0) return unlocked;
    return mda__DbgPrintParents(ptr);
}
