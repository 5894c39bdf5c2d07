/*
 * Checks a descriptor, copies it and creates a stack that holds the default record, so a new stack
 * is never empty.
 */
#include <cstdlib>

#include "kxelib/eam/eam.h"
#include "kxelib/mpm/mpm.h"

OLM_LIST* eam_AllocateAttrStack(int /*options*/, const EAM_ATTR_INFO* info) {
    if (info == nullptr) {
        mpm__SetError(0, EAM_NULLPOINTER, MPM_ERROR);
        return nullptr;
    }
    // The size is checked before the pointers, so a descriptor wrong in both ways reports
    // INVALIDSIZE.
    if (info->size == 0) {
        mpm__SetError(0, EAM_INVALIDSIZE, MPM_ERROR, static_cast<int>(info->size));
        return nullptr;
    }
    if (info->procedure == nullptr || info->default_attr == nullptr) {
        mpm__SetError(0, EAM_NULLPOINTER, MPM_ERROR);
        return nullptr;
    }
    auto* copy = static_cast<EAM_ATTR_INFO*>(std::malloc(sizeof(EAM_ATTR_INFO)));
    if (copy == nullptr) {
        mpm__SetError(0, EAM_NOMEMORY, MPM_ERROR);
        return nullptr;
    }
    *copy = *info;
    OLM_LIST* stack = olm_CreateList(0, info->size, 10, copy);
    // The default goes in first and later records go on top of it. If either step fails, the list
    // and the descriptor copy are both released.
    if (stack == nullptr || olm_AddObject(0, stack, OLM_FIRST, info->default_attr) == nullptr) {
        if (stack != nullptr) olm_DeleteList(0, stack);
        std::free(copy);
        return nullptr;
    }
    return stack;
}
