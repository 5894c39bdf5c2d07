/*
 * Empties a model's cache slot by slot: modified entities are swapped to disk, unmodified ones
 * just lose their memory copy. The first failed swap ends the flush, leaving that slot and the
 * later ones filled.
 */
#include "kxelib/mda/mda_int.h"

KXX_CODE mda__FlushCache(int model) {
    MDA_MODEL& m = mda__Model[model];
    if (m.cache == nullptr) return 0;
    for (std::int32_t s = 0; s < m.cache_size; ++s) {
        MDA_CACHE_SLOT& slot = m.cache[s];
        if (slot.number != 0) {
            MDA_DIR_ENTRY* entry = mda__Entry(m, slot.number);
            if ((entry->status & (MDA_INCACHE | MDA_MODIFIED)) == (MDA_INCACHE | MDA_MODIFIED)) {
                if (mda__SwapToDisk(0, mda_MakePtr(model, slot.number)) != 0) return mpm__LastError;
            } else if (entry->status & MDA_INCACHE) {
                if (entry->Mloc != nullptr) mda_FreeEntity(0, entry->Mloc);
                entry->Mloc = nullptr;
                entry->status &= ~MDA_INCACHE;
            }
        }
        // An empty slot has number 0 and points at the shared default status word.
        slot = MDA_CACHE_SLOT{&mda__DefCacheStat, 0};
    }
    return 0;
}
