/*
 * Adds kDofSlotGrowth slots to a list and chains them ahead of its unused ones. Links are indexes,
 * so they stay valid when the resize moves the slots.
 */
#include <new>

#include "kxelib/dof/dof_int.h"

KXX_CODE dof__GrowSlots(DOF_HANDLE* handle, DOF_FREELIST* list) {
    const auto first = static_cast<std::int32_t>(list->slots.size());
    try {
        list->slots.resize(list->slots.size() + kDofSlotGrowth);
    } catch (const std::bad_alloc&) {
        return mpm__SetError(0, first == 0 ? DOF_MALLOC_ERR : DOF_REALLOC_ERR, kDofSeverity);
    }
    (void)handle;
    const auto last = static_cast<std::int32_t>(list->slots.size()) - 1;
    for (std::int32_t s = first; s < last; ++s) list->slots[s].next = s + 1;
    // If no slot was unused, the negative head copied here ends the chain.
    list->slots[last].next = list->unused_head;
    list->unused_head = first;
    return 0;
}
