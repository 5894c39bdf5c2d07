#include <cstring>

#include "kxelib/mda/mda_int.h"

KXX_CODE mda_ReadAppData(MDA_APP_DATA* table, MDA_PTR ptr, void* destination) {
    unsigned char* record = nullptr;
    if (KXX_CODE rc = mda__AppRecord(table, ptr, destination, &record); rc != 0) return rc;
    std::memcpy(destination, record, table->record_size);
    return 0;
}
