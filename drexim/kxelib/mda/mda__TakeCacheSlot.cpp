#include "kxelib/mda/mda_int.h"

bool mda__TakeCacheSlot(int model, MDA_DIR_ENTRY* entry, std::uint32_t number) {
    if (mda__GetCacheEntry(model, number) != 0) return false;
    entry->status |= MDA_INCACHE;
    return true;
}
