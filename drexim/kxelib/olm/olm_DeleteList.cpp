/*
 * Frees the blocks, which hold the nodes and their objects, and then the list itself.
 */
#include <cstdlib>

#include "kxelib/olm/olm_int.h"

KXX_CODE olm_DeleteList(int /*options*/, OLM_LIST* list) {
    if (!list) return mpm__SetError(0, OLM_NULLPOINTER, MPM_ERROR);
    for (OLM_BLOCK* block = list->blocks; block;) {
        // Read before the free, which takes the link with it.
        OLM_BLOCK* next = block->next;
        std::free(block);
        block = next;
    }
    std::free(list);
    return 0;
}
