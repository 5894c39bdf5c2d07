#include <cstdlib>

#include "kxelib/mda/mda_int.h"

KXX_CODE mda_FreeAppData(MDA_APP_DATA* table) {
    if (table == nullptr) return mpm__SetError(0, MDA_NULL_MEMPTR, kMdaSeverity);
    for (std::uint32_t b = 0; b < table->slots; ++b) std::free(table->blocks[b]);
    std::free(table->blocks);
    if (mda__AppDataList != nullptr) {
        mda__AppDataList->cursor = 0;
        for (int pos = 1; pos <= mda__AppDataList->count; ++pos) {
            const auto* entry =
                static_cast<MDA_APPDATA_ENTRY*>(olm_GetObject(0, mda__AppDataList, pos));
            if (entry != nullptr && entry->table == table) {
                olm_RemoveObject(0, mda__AppDataList, OLM_CURRENT);
                --mda__AppTables[table->model];
                break;
            }
        }
    }
    std::free(table);
    return 0;
}
