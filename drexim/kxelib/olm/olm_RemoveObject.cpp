#include "kxelib/olm/olm_int.h"

KXX_CODE olm_RemoveObject(int /*options*/, OLM_LIST* list, int position) {
    if (!list) return mpm__SetError(0, OLM_NULLPOINTER, MPM_ERROR);
    OLM_NODE* const was_current = list->current;
    OLM_NODE* node = olm__Resolve(list, position);
    if (!node) {
        list->current = was_current;
        // A number beyond the count was posted by the positioning; an empty list has no first,
        // last or current object to remove.
        if (position > 0 || position < OLM_LAST) return OLM_INVALIDPOSITION;
        return mpm__SetError(0, OLM_INVALIDPOSITION, MPM_ERROR, position);
    }
    if (node->prev) {
        node->prev->next = node->next;
    } else {
        list->first = node->next;
    }
    if (node->next) {
        node->next->prev = node->prev;
    } else {
        list->last = node->prev;
    }
    list->current = node == was_current ? (node->next ? node->next : node->prev) : was_current;
    node->next = list->free;
    node->prev = nullptr;
    list->free = node;
    --list->count;
    list->cursor = 0;
    return 0;
}
