/*
 * Pushes the record the stack's builder makes; when the builder returns null, the stack is left as
 * it was.
 */
#include <cstdlib>

#include "kxelib/eam/eam.h"

void* eam_AddToAttrStack(int options, OLM_LIST* stack, void* argument) {
    void* record = eam__Info(stack)->procedure(options, stack, argument);
    if (record == nullptr) return nullptr;
    void* top = olm_AddObject(0, stack, OLM_FIRST, record);
    // The builder's record is freed even when the add failed, so callers hold only the returned
    // element.
    std::free(record);
    return top;
}
