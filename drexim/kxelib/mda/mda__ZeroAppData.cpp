#include <cstring>

#include "kxelib/mda/mda_int.h"

KXX_CODE mda__ZeroAppData(int options, MDA_PTR ptr) {
    if (ptr == MDA_NULL_PTR || mda__AppDataList == nullptr) return 0;
    const int model = mda_PtrModel(ptr);
    const MDA_APP_DATA* backptrs = mda__Model[model].backptr_table;
    const std::uint32_t number = mda_PtrNumber(ptr);
    const std::uint32_t block = number >> kMdaDirBlockShift;
    for (OLM_NODE* node = mda__AppDataList->first; node != nullptr; node = node->next) {
        const auto* entry = static_cast<const MDA_APPDATA_ENTRY*>(olm_Object(node));
        if (entry->model != model) continue;
        MDA_APP_DATA* t = entry->table;
        if ((options & (4 | 8)) && t == backptrs) continue;
        if (block >= t->slots || t->blocks[block] == nullptr) continue;
        std::memset(t->blocks[block] +
                        static_cast<std::size_t>(number & (kMdaDirBlock - 1)) * t->record_size,
                    0, t->record_size);
    }
    return 0;
}
