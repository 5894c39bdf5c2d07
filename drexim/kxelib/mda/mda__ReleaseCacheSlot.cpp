#include "kxelib/mda/mda_int.h"

void mda__ReleaseCacheSlot(MDA_MODEL& model, MDA_DIR_ENTRY* entry) {
    if (!(entry->status & MDA_INCACHE)) return;
    const std::uint32_t slot = entry->status & MDA_SLOT_MASK;
    if (model.cache != nullptr && static_cast<std::int32_t>(slot) < model.cache_size)
        model.cache[slot] = MDA_CACHE_SLOT{&mda__DefCacheStat, 0};
    entry->status &= ~MDA_INCACHE;
}
