/*
 * Runs the builder without pushing its record, which the caller then owns and frees.
 */
#include "kxelib/eam/eam.h"
#include "kxelib/mpm/mpm.h"

void* eam_GetAppliedAttr(int options, OLM_LIST* stack, void* argument) {
    if (stack == nullptr) {
        mpm__SetError(0, EAM_NULLPOINTER, MPM_ERROR);
        return nullptr;
    }
    EAM_ATTR_INFO* info = eam__Info(stack);
    // The flag lives in the stack's own descriptor and is cleared after the call, even when the
    // builder returns null.
    info->flags |= EAM_APPLIED;
    void* record = info->procedure(options, stack, argument);
    info->flags &= ~EAM_APPLIED;
    return record;
}
