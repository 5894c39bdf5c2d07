/*
 * Empties the list but keeps its blocks, splicing the whole chain onto the free nodes without
 * walking it.
 */
#include "kxelib/olm/olm_int.h"

KXX_CODE olm_RemoveAll(int /*options*/, OLM_LIST* list) {
    if (!list) return mpm__SetError(0, OLM_NULLPOINTER, MPM_ERROR);
    if (list->last) {
        list->last->next = list->free;
        list->free = list->first;
    }
    list->first = list->last = list->current = nullptr;
    list->count = 0;
    list->cursor = 0;
    return 0;
}
