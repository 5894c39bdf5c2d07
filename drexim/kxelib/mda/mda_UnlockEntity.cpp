#include "kxelib/mda/mda_int.h"

KXX_CODE mda_UnlockEntity(int options, MDA_PTR ptr) {
    MDA_DIR_ENTRY* entry = mda__LiveEntry(ptr);
    if (entry == nullptr) return mpm__SetError(0, MDA_INVALID_PTR, kMdaSeverity);
    // The status word changes in a local copy, stored before anything that may read it.
    std::uint32_t status = entry->status;
    if (options & MDA_UNLOCK_MODIFIED) status |= MDA_MODIFIED;
    if (options & MDA_UNLOCK_DISCARD) status |= MDA_INVALID;
    const bool locked = mda_LockCount(status) != 0;
    if (locked) status -= 1u << kMdaLockShift;
    if (!locked || (mda_LockCount(status) != 0 && !(options & MDA_UNLOCK_COMPLETE))) {
        entry->status = status;
        return 0;
    }

    MDA_MODEL& m = mda__Model[mda_PtrModel(ptr)];
    if (status & (MDA_NEW | MDA_MODIFIED)) {
        // Both lists are looked at before the event is known: the common test (no functions)
        // then does not wait for the status word.
        if (m.entity_callbacks[MDA_EVENT_CREATED] != nullptr ||
            m.entity_callbacks[MDA_EVENT_MODIFIED] != nullptr) {
            const int event = (status & MDA_NEW) ? MDA_EVENT_CREATED : MDA_EVENT_MODIFIED;
            entry->status = status & ~MDA_NEW;
            mda__CallEntityCallbacks(m, event, ptr);
            status = entry->status;  // a callback may have locked or marked the entity
        }
        status &= ~MDA_NEW;
    }
    status &= ~MDA_RWLOCK;
    if ((status & (MDA_INVALID | MDA_MODIFIED)) == MDA_MODIFIED && mda__MemoryOnly(m)) {
        // A changed entity of a memory-only model becomes its saved copy. The status word is
        // written once: every read of it after a write waits for that write.
        if (entry->Dloc != 0) mda__FreeChain(mda__Block(reinterpret_cast<void*>(entry->Dloc)));
        entry->Dloc = reinterpret_cast<std::intptr_t>(entry->Mloc);
        entry->Mloc = nullptr;
        entry->status = status & ~(MDA_MODIFIED | MDA_INCACHE);
    } else {
        entry->status = status;
        if (status & MDA_INVALID) {
            // The paging file (or the saved copy) keeps the state last written.
            mda__ReleaseCacheSlot(m, entry);
            entry->status &= ~(MDA_INVALID | MDA_MODIFIED);
            if (entry->Mloc != nullptr) mda_FreeEntity(0, entry->Mloc);
            entry->Mloc = nullptr;
        } else if (status & MDA_MODIFIED) {
            if (KXX_CODE rc = mda__SwapToDisk((status & MDA_INCACHE) ? 1 : 0, ptr); rc != 0)
                return rc;
        } else if (!(status & MDA_INCACHE)) {
            if (entry->Mloc != nullptr) mda_FreeEntity(0, entry->Mloc);
        }
        if (!(entry->status & MDA_INCACHE)) entry->Mloc = nullptr;
    }
    if (options & MDA_UNLOCK_DELETE) return mda__FreePtr(0, ptr);
    return 0;
}
