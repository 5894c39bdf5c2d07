#include "kxelib/mda/mda_int.h"

KXX_CODE mda__FreeBackPtrs(int /*options*/, int model) {
    MDA_MODEL& m = mda__Model[model];
    MDA_APP_DATA* table = m.backptr_table;
    if (table == nullptr) return 0;
    for (std::int32_t n = 1; n < m.next_number; ++n) {
        if (mda__Entry(m, static_cast<std::uint32_t>(n))->status & (MDA_DELETED | MDA_RESERVED))
            continue;
        const std::uint32_t block = static_cast<std::uint32_t>(n) >> kMdaDirBlockShift;
        if (block >= table->slots || table->blocks[block] == nullptr) continue;
        MDA_BACKPTR record{};
        if (KXX_CODE rc =
                mda_ReadAppData(table, mda_MakePtr(model, static_cast<std::uint32_t>(n)), &record);
            rc != 0)
            return rc;
        if (record.kind == MDA_BACKPTR_LIST) olm_DeleteList(0, record.list);
    }
    m.backptr_table = nullptr;
    return mda_FreeAppData(table);
}
