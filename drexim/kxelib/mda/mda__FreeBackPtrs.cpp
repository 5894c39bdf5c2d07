#include "kxelib/mda/mda_int.h"

KXX_CODE mda__FreeBackPtrs(int /*options*/, int model) {
    MDA_MODEL& m = mda__Model[model];
    MDA_APP_DATA* table = m.backptr_table;
    if (table == nullptr) return 0;
    // Every record is looked at, not only those of live entities: a number left reserved or
    // deleted with its record kept, or one that a dangling reference names, may own a list.
    for (std::uint32_t block = 0; block < table->slots; ++block) {
        const unsigned char* records = table->blocks[block];
        if (records == nullptr) continue;
        for (std::uint32_t i = 0; i < table->per_block; ++i) {
            const auto* record =
                reinterpret_cast<const MDA_BACKPTR*>(records + i * table->record_size);
            if (record->kind == MDA_BACKPTR_LIST) olm_DeleteList(0, record->list);
        }
    }
    m.backptr_table = nullptr;
    return mda_FreeAppData(table);
}
