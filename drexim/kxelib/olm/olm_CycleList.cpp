/*
 * Steps through the list one object a call, giving null once after the last and then starting
 * over.
 */
#include "kxelib/olm/olm_int.h"

void* olm_CycleList(int /*options*/, OLM_LIST* list) {
    if (!list) {
        mpm__SetError(0, OLM_NULLPOINTER, MPM_ERROR);
        return nullptr;
    }
    if (++list->cursor > list->count) {
        list->cursor = 0;  // end of the cycle
        return nullptr;
    }
    // Step 1 takes the first node; later steps follow on from current, so current and cursor must
    // move together.
    OLM_NODE* node =
        list->cursor == 1 ? list->first : (list->current ? list->current->next : nullptr);
    if (!node) {
        list->cursor = 0;
        mpm__SetError(0, OLM_NULLPOINTER, MPM_ERROR);
        return nullptr;
    }
    list->current = node;
    return olm_Object(node);
}
