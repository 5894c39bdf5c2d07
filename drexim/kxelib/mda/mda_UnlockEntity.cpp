#include "kxelib/mda/mda_int.h"

KXX_CODE mda_UnlockEntity(int options, MDA_PTR ptr) {
    MDA_DIR_ENTRY* entry = mda__LiveEntry(ptr);
    if (entry == nullptr) return mpm__SetError(0, MDA_INVALID_PTR, kMdaSeverity);
    MDA_MODEL& m = mda__Model[mda_PtrModel(ptr)];
    if (options & MDA_UNLOCK_MODIFIED) entry->status |= MDA_MODIFIED;
    if (options & MDA_UNLOCK_DISCARD) entry->status |= MDA_INVALID;
    if (mda_LockCount(entry->status) == 0) return 0;
    entry->status -= 1u << kMdaLockShift;
    if (mda_LockCount(entry->status) != 0 && !(options & MDA_UNLOCK_COMPLETE)) return 0;

    if (entry->status & (MDA_NEW | MDA_MODIFIED)) {
        int event = MDA_EVENT_MODIFIED;
        if (entry->status & MDA_NEW) {
            event = MDA_EVENT_CREATED;
            entry->status &= ~MDA_NEW;
        }
        mda__CallEntityCallbacks(m, event, ptr);
    }
    entry->status &= ~MDA_RWLOCK;
    if (entry->status & MDA_INVALID) {
        // The paging file (or the saved copy) keeps the state last written.
        mda__ReleaseCacheSlot(m, entry);
        entry->status &= ~(MDA_INVALID | MDA_MODIFIED);
        if (entry->Mloc != nullptr) mda_FreeEntity(0, entry->Mloc);
        entry->Mloc = nullptr;
    } else if (entry->status & MDA_MODIFIED) {
        const KXX_CODE rc = mda__MemoryOnly(m)
                                ? mda__SwapToMemory(entry)
                                : mda__SwapToDisk((entry->status & MDA_INCACHE) ? 1 : 0, ptr);
        if (rc != 0) return rc;
    } else if (!(entry->status & MDA_INCACHE)) {
        if (entry->Mloc != nullptr) mda_FreeEntity(0, entry->Mloc);
    }
    if (!(entry->status & MDA_INCACHE)) entry->Mloc = nullptr;
    if (options & MDA_UNLOCK_DELETE) return mda__FreePtr(0, ptr);
    return 0;
}
