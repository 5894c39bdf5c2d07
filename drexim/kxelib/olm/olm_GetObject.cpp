/*
 * Gives the address of the stored object itself, not a copy, and makes it current.
 */
#include "kxelib/olm/olm_int.h"

void* olm_GetObject(int /*options*/, OLM_LIST* list, int position) {
    if (!list) {
        mpm__SetError(0, OLM_NULLPOINTER, MPM_ERROR);
        return nullptr;
    }
    OLM_NODE* node = olm__Resolve(list, position);
    return node ? olm_Object(node) : nullptr;
}
