#include "kxelib/mda/mda_int.h"

KXX_CODE mda_AddToEntityList(MDA_ENTITY_LIST* list, int tfi, MDA_PTR ptr) {
    if (tfi < 0 || tfi >= list->kinds) return mpm__SetError(0, MDA_INVALID_ARG, kMdaSeverity);
    MDA_ENTLINK* link = nullptr;
    if (KXX_CODE rc = mda__LinkRecord(list, ptr, &link); rc != 0) return rc;
    if (link->next != MDA_NULL_PTR || link->prev != MDA_NULL_PTR)
        return mpm__IssueError(0, MDA_DUPLICATE_ENTLIST_ENTRY, kMdaSeverity, ptr, ptr);
    *link = MDA_ENTLINK{MDA_NULL_PTR, list->tails[tfi]};
    if (++list->counts[tfi] == 1) {
        list->heads[tfi] = ptr;
        list->cursors[tfi] = ptr;
    } else {
        // The before-tail spares reading the old tail's record.
        MDA_ENTLINK* old_tail = nullptr;
        if (KXX_CODE rc = mda__LinkRecord(list, list->tails[tfi], &old_tail); rc != 0) return rc;
        *old_tail = MDA_ENTLINK{ptr, list->before_tails[tfi]};
    }
    list->before_tails[tfi] = list->tails[tfi];
    list->tails[tfi] = ptr;
    return 0;
}
