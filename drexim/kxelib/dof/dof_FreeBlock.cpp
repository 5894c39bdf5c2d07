#include "kxelib/dof/dof_int.h"

namespace {
std::int32_t dof__TakeUnusedSlot(DOF_FREELIST& list, std::int32_t offset, std::int32_t capacity) {
    const std::int32_t slot = list.unused_head;
    list.unused_head = list.slots[slot].next;
    list.slots[slot].offset = offset;
    list.slots[slot].capacity = capacity;
    return slot;
}
}  // namespace

KXX_CODE dof_FreeBlock(DOF_HANDLE* handle, std::int32_t offset) {
    const bool lists = !handle->lists.empty();
    if (offset >= handle->end || offset < (lists ? kDofBlockHdr : 0))
        return mpm__SetError(0, DOF_BAD_OFFSET, kDofSeverity, handle->name.c_str());
    if (!lists) return 0;
    DOF_BLOCKHDR header{};
    if (KXX_CODE rc = dof_ReadWrite(0, handle, kDofBlockHdr, offset - kDofBlockHdr, &header);
        rc != 0)
        return rc;
    // A header that does not describe a block inside the heap is refused, not chained.
    if (header.list < 0 || header.list > handle->last_list || header.capacity <= 0 ||
        header.capacity > handle->end - offset)
        return mpm__SetError(0, DOF_BAD_OFFSET, kDofSeverity, handle->name.c_str());
    DOF_FREELIST& list = handle->lists[header.list];
    const std::int32_t start = offset - kDofBlockHdr;
    const std::int32_t capacity = header.capacity;

    // Slot after which the freed block goes; -1 pushes it at the head of the chain.
    std::int32_t prev = -1;
    if (header.list == handle->last_list) {
        for (std::int32_t slot = list.free_head; slot >= 0; slot = list.slots[slot].next) {
            DOF_SLOT& s = list.slots[slot];
            if (start >= s.offset && start < s.offset + kDofBlockHdr + s.capacity)
                return mpm__SetError(0, DOF_BAD_OFFSET, kDofSeverity, handle->name.c_str());
            if (s.offset == offset + capacity) {  // begins right after the freed block
                ++list.frees;
                s.offset = start;
                s.capacity += capacity + kDofBlockHdr;
                return 0;
            }
            if (s.offset + s.capacity + 2 * kDofBlockHdr == offset) {  // ends right before it
                ++list.frees;
                s.capacity += capacity + kDofBlockHdr;
                const std::int32_t after = s.next;
                if (after >= 0 &&
                    list.slots[after].offset == s.offset + kDofBlockHdr + s.capacity) {
                    s.capacity += list.slots[after].capacity + kDofBlockHdr;
                    s.next = list.slots[after].next;
                    list.slots[after].next = list.unused_head;
                    list.unused_head = after;
                    --list.free_blocks;
                }
                return 0;
            }
            if (s.offset > start) break;  // the chain stays in ascending offset order
            prev = slot;
        }
    }
    if (list.unused_head < 0) {
        if (KXX_CODE rc = dof__GrowSlots(handle, &list); rc != 0) return rc;
    }
    ++list.frees;
    const std::int32_t slot = dof__TakeUnusedSlot(list, start, capacity);
    std::int32_t& link = prev < 0 ? list.free_head : list.slots[prev].next;
    list.slots[slot].next = link;
    link = slot;
    ++list.free_blocks;
    return 0;
}
