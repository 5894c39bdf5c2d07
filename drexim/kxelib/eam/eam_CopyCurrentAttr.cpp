/*
 * Returns a malloc'ed copy of the top record, which the caller frees; the stack must hold one.
 */
#include "kxelib/eam/eam.h"

void* eam_CopyCurrentAttr(int /*options*/, OLM_LIST* stack) {
    return eam__CopyRecord(olm_Object(stack->first), stack->object_size);
}
