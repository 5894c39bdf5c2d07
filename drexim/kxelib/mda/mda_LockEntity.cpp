#include "kxelib/mda/mda_int.h"

KXX_CODE mda_LockEntity(int options, MDA_PTR ptr, void** entity) {
    MDA_DIR_ENTRY* entry = mda__LiveEntry(ptr);
    if (entry == nullptr) {
        *entity = nullptr;
        return mpm__SetError(0, MDA_INVALID_PTR, kMdaSeverity);
    }
    MDA_MODEL& m = mda__Model[mda_PtrModel(ptr)];
    if (mda_LockCount(entry->status) >= kMdaMaxLocks)
        return mpm__SetError(0, MDA_TOO_MANY_LOCKS, kMdaSeverity);
    // Not in memory (an entity whose last write failed still is): read it in. A memory-only
    // entity of one block is copied here, anything else by the reader.
    if (!(entry->status & (MDA_INCACHE | MDA_RWLOCK)) && entry->Mloc == nullptr) {
        const bool copied = mda__MemoryOnly(m) && mda__CopyLoneSaved(entry) != nullptr;
        if (!copied && mda__SwapFromDisk(0, ptr) == nullptr) {
            *entity = nullptr;
            return mpm__LastError;
        }
    }
    *entity = entry->Mloc;
    // The status word is written once (a read of it after a write waits for that write); the
    // reader may have changed it.
    std::uint32_t status = entry->status | MDA_RWLOCK;
    if (options & MDA_LOCK_WRITE) {
        // A write-locked entity never stays cached after its last unlock.
        mda__ReleaseSlotOf(m, status);
        status |= MDA_MODIFIED;
    }
    entry->status = status + (1u << kMdaLockShift);
    return 0;
}
