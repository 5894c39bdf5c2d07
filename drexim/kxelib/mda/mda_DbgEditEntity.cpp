#include "kxelib/mda/mda_dbg_int.h"

KXX_CODE mda_DbgEditEntity(int /*options*/, MDA_PTR ptr) {
    if (ptr == MDA_NULL_PTR) return 0;
    MDA_DIR_ENTRY* entry = mda__DbgEntry(ptr);
    if (entry == nullptr) return MDA_INVALID_PTR;
    if (mda__DbgDeleted(ptr, entry)) return 0;
    std::FILE* out = mda__DbgFile;
    std::fprintf(out, "At prompt, enter new value or:\n");
    std::fprintf(out, "   <cr> - Leave existing value in field\n");
    std::fprintf(out, "   c    - Cancel edits and restore entity\n");
    std::fprintf(out, "   d    - Done with edits, save entity\n");
    std::fprintf(out, "   n    - Skip to next field\n\n");

    mda__EditMode = MDA_EDIT_EDITING;
    void* entity = nullptr;
    if (KXX_CODE rc = mda_LockEntity(MDA_LOCK_WRITE, ptr, &entity); rc != 0) return rc;
    mda__DbgPrintHeader(entity);
    // Counts edited on the way resize the arrays they size within the same walk.
    const KXX_CODE walked = mda_TraverseEntity(MDA_WALK_REALLOC, entity, mda__DbgEditField);
    if (walked != 0 && walked != KXX_STATUS_STOP) {
        // The edits made so far stay; the entity must not stay locked.
        mda_UnlockEntity(MDA_UNLOCK_MODIFIED, ptr);
        return walked;
    }
    const MDA_MODEL& m = mda__Model[mda_PtrModel(ptr)];
    const bool stored = mda__MemoryOnly(m) ? entry->Dloc != 0 : entry->Dloc != kMdaNotWritten;
    if (mda__EditMode == MDA_EDIT_CANCEL && stored) {
        if (KXX_CODE rc = mda_UnlockEntity(MDA_UNLOCK_DISCARD, ptr); rc != 0) return rc;
        if (mda_LockCount(entry->status) > 0) {
            std::fprintf(out,
                         "Warning: Entity already locked, modifications will be visible until\n");
            std::fprintf(out, "         the entity is completely unlocked.\n");
        }
    } else {
        // Without a stored copy a cancel has nothing to restore: dropping the memory copy would
        // lose the entity, so its fields stay as they are now.
        if (mda__EditMode == MDA_EDIT_CANCEL)
            std::fprintf(out, "Warning: Entity has no stored copy, modifications are kept.\n");
        if (KXX_CODE rc = mda_UnlockEntity(MDA_UNLOCK_MODIFIED, ptr); rc != 0) return rc;
    }
    return mda__DbgPrintParents(ptr);
}
