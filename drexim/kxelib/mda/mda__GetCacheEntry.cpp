/*
 * Finds a cache slot for an entity, evicting the present holder if need be, and ties slot and
 * directory entry to each other. When the slots are all locked, or there are none, it returns
 * MDA_CACHE_FULL without raising an error.
 */
#include "kxelib/mda/mda_int.h"

KXX_CODE mda__GetCacheEntry(int model, std::uint32_t number) {
    MDA_MODEL& m = mda__Model[model];
    if (m.cache_size == 0) return MDA_CACHE_FULL;
    std::int32_t chosen = -1;
    for (std::int32_t tries = 0; tries < m.cache_size; ++tries) {
        // The cursor is shared by all models, so it may start beyond this model's cache and is
        // wrapped before use.
        if (++mda__CacheCursor >= m.cache_size) mda__CacheCursor = 0;
        const MDA_CACHE_SLOT& slot = m.cache[mda__CacheCursor];
        if (slot.number == 0 || !(*slot.status & MDA_RWLOCK)) {
            chosen = mda__CacheCursor;
            break;
        }
    }
    if (chosen < 0) return MDA_CACHE_FULL;
    MDA_CACHE_SLOT& slot = m.cache[chosen];
    if (slot.number != 0) {
        const MDA_PTR victim = mda_MakePtr(model, slot.number);
        MDA_DIR_ENTRY* entry = mda__Entry(m, slot.number);
        if (entry->status & MDA_MODIFIED) {
            if (KXX_CODE rc = mda__SwapToDisk(0, victim); rc != 0) return rc;
        } else if (entry->Mloc != nullptr) {
            mda_FreeEntity(0, entry->Mloc);
        }
        entry->status &= ~MDA_INCACHE;
        entry->Mloc = nullptr;
    }
    MDA_DIR_ENTRY* entry = mda__Entry(m, number);
    slot = MDA_CACHE_SLOT{&entry->status, number};
    // The entry remembers its slot index in the low-level status word, under MDA_SLOT_MASK.
    entry->status = (entry->status & ~MDA_SLOT_MASK) | static_cast<std::uint32_t>(chosen);
    return 0;
}
