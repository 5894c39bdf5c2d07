/*
 * Frees the descriptor copy, then the list; stack->user must be read before the list goes.
 */
#include <cstdlib>

#include "kxelib/eam/eam.h"

KXX_CODE eam_FreeAttrStack(int /*options*/, OLM_LIST* stack) {
    if (stack == nullptr) return 0;
    std::free(stack->user);
    return olm_DeleteList(0, stack);
}
