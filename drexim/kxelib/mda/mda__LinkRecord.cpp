/*
 * Returns the handle's link record in the list, or null with the reason in rc.
 */
#include "kxelib/mda/mda_int.h"

MDA_ENTLINK* mda__LinkRecord(MDA_ENTITY_LIST* list, MDA_PTR ptr, KXX_CODE* rc) {
    unsigned char* record = nullptr;
    *rc = mda__AppRecord(list->links, ptr, list, &record);
    return *rc == 0 ? reinterpret_cast<MDA_ENTLINK*>(record) : nullptr;
}
