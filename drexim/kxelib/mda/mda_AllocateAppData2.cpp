/*
 * Creates a table of per-entity records for a model and registers it in mda__AppDataList. Only the
 * array of block pointers is allocated here, all null, so a new table holds no records yet.
 */
#include <cstdlib>

#include "kxelib/mda/mda_int.h"

KXX_CODE mda_AllocateAppData2(int options, std::uint32_t record_size, int model,
                              MDA_APP_DATA** table) {
    if (model < 0 || model > kMdaMaxModels || !mda__Model[model].in_use)
        return mpm__SetError(0, MDA_INVALID_MODEL, kMdaSeverity);
    auto* t = static_cast<MDA_APP_DATA*>(std::calloc(1, sizeof(MDA_APP_DATA)));
    if (t == nullptr) return mpm__SetError(0, MDA_MALLOC_ERR, kMdaSeverity);
    *table = t;
    t->slots = kMdaFirstLevelStart;
    t->per_block = kMdaDirBlock;
    t->record_size = record_size;
    // A 16-byte record gives blocks of 2048 x 16 = 32768 bytes.
    t->block_bytes = t->per_block * record_size;
    t->options = static_cast<std::uint32_t>(options);
    t->model = model;
    t->blocks = static_cast<unsigned char**>(std::calloc(t->slots, sizeof(unsigned char*)));
    const MDA_APPDATA_ENTRY entry{t, model};
    // Without its pointer array the table is not registered, so the list never keeps an entry for
    // a table freed here.
    if (t->blocks == nullptr || olm_AddObject(0, mda__AppDataList, OLM_LAST, &entry) == nullptr) {
        std::free(t->blocks);
        std::free(t);
        *table = nullptr;
        return mpm__SetError(0, MDA_MALLOC_ERR, kMdaSeverity);
    }
    ++mda__AppTables[model];
    return 0;
}
