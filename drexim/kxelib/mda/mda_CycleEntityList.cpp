#include "kxelib/mda/mda_int.h"

KXX_CODE mda_CycleEntityList(MDA_ENTITY_LIST* list, int tfi, MDA_PTR* ptr) {
    *ptr = MDA_NULL_PTR;
    if (tfi < 0 || tfi >= list->kinds || list->cursors[tfi] == MDA_NULL_PTR)
        return KXX_STATUS_END_OF_LIST;
    *ptr = list->cursors[tfi];
    KXX_CODE rc = 0;
    const MDA_ENTLINK* link = mda__Link(list, *ptr, &rc);
    if (link == nullptr) return rc;
    list->cursors[tfi] = link->next;
    return 0;
}
