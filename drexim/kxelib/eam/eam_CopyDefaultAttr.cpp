/*
 * Copies the default through the descriptor's pointer, so that record must outlive the stack.
 */
#include "kxelib/eam/eam.h"

void* eam_CopyDefaultAttr(int /*options*/, OLM_LIST* stack) {
    return eam__CopyRecord(eam__Info(stack)->default_attr, stack->object_size);
}
