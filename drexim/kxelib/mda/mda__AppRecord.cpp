#include "kxelib/mda/mda_int.h"

KXX_CODE mda__AppRecord(MDA_APP_DATA* table, MDA_PTR ptr, const void* buffer,
                        unsigned char** record) {
    if (table == nullptr || buffer == nullptr)
        return mpm__SetError(0, MDA_NULL_MEMPTR, kMdaSeverity);
    if (mda_PtrModel(ptr) != table->model || ptr == MDA_NULL_PTR)
        return mpm__SetError(0, MDA_INVALID_PTR, kMdaSeverity);
    const std::uint32_t number = mda_PtrNumber(ptr);
    const std::uint32_t block = number >> kMdaDirBlockShift;
    if (block >= table->slots || table->blocks[block] == nullptr) {
        if (KXX_CODE rc = mda__ExpandAppData(table, block); rc != 0) return rc;
    }
    *record = table->blocks[block] +
              static_cast<std::size_t>(number & (kMdaDirBlock - 1)) * table->record_size;
    return 0;
}
