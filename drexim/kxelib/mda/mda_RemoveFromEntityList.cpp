#include "kxelib/mda/mda_int.h"

KXX_CODE mda_RemoveFromEntityList(MDA_ENTITY_LIST* list, int tfi, MDA_PTR ptr) {
    if (tfi < 0 || tfi >= list->kinds || list->counts[tfi] == 0) return 0;
    MDA_ENTLINK* link = nullptr;
    if (KXX_CODE rc = mda__LinkRecord(list, ptr, &link); rc != 0) return rc;
    const MDA_ENTLINK self = *link;
    if (self.next == MDA_NULL_PTR && self.prev == MDA_NULL_PTR &&
        (list->counts[tfi] >= 2 || list->heads[tfi] != ptr))
        return 0;  // not a member
    if (list->cursors[tfi] == ptr) list->cursors[tfi] = self.next;
    MDA_ENTLINK* prev = nullptr;
    if (self.prev != MDA_NULL_PTR) {
        if (KXX_CODE rc = mda__LinkRecord(list, self.prev, &prev); rc != 0) return rc;
        prev->next = self.next;
    } else {
        list->heads[tfi] = self.next;
    }
    if (self.next != MDA_NULL_PTR) {
        MDA_ENTLINK* next = nullptr;
        if (KXX_CODE rc = mda__LinkRecord(list, self.next, &next); rc != 0) return rc;
        next->prev = self.prev;
        if (list->before_tails[tfi] == ptr) list->before_tails[tfi] = self.prev;
    } else {
        list->tails[tfi] = self.prev;
        list->before_tails[tfi] = prev != nullptr ? prev->prev : MDA_NULL_PTR;
    }
    *link = MDA_ENTLINK{};  // table blocks never move: the record is where it was
    --list->counts[tfi];
    return 0;
}
