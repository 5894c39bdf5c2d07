/*
 * Turns a position into a node for the look-up and removal calls. First, last and current leave
 * the cursor alone and give null on an empty list without posting.
 */
#include "kxelib/olm/olm_int.h"

OLM_NODE* olm__Resolve(OLM_LIST* list, int position) {
    switch (position) {
        case OLM_FIRST:
            list->current = list->first;
            return list->current;
        case OLM_LAST:
            list->current = list->last;
            return list->current;
        case OLM_CURRENT:
            return list->current;
        default:
            break;
    }
    if (position < 0 || position > list->count) {
        mpm__SetError(0, OLM_INVALIDPOSITION, MPM_ERROR, position);
        return nullptr;
    }
    OLM_NODE* node = list->first;
    for (int i = 1; i < position; ++i) node = node->next;
    list->current = node;
    // A cycle goes on from here: after position 2, olm_CycleList returns the third object.
    list->cursor = position;
    return node;
}
