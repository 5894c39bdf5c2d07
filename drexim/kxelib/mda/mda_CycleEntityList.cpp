#include "kxelib/mda/mda_int.h"

KXX_CODE mda_CycleEntityList(MDA_ENTITY_LIST* list, int tfi, MDA_PTR* ptr) {
    *ptr = MDA_NULL_PTR;
    if (tfi < 0 || tfi >= list->kinds || list->cursors[tfi] == MDA_NULL_PTR)
        return KXX_STATUS_END_OF_LIST;
    *ptr = list->cursors[tfi];
    MDA_ENTLINK* link = nullptr;
    if (KXX_CODE rc = mda__LinkRecord(list, *ptr, &link); rc != 0) return rc;
    list->cursors[tfi] = link->next;
    return 0;
}
