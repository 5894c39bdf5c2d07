#include <cstring>

#include "kxelib/mda/mda_int.h"

KXX_CODE mda_WriteAppData(MDA_APP_DATA* table, MDA_PTR ptr, const void* source) {
    if (ptr == MDA_NULL_PTR) return 0;
    unsigned char* record = nullptr;
    if (KXX_CODE rc = mda__AppRecord(table, ptr, source, &record); rc != 0) return rc;
    std::memcpy(record, source, table->record_size);
    return 0;
}
