#include <iterator>

#include "kxelib/dof/dof_int.h"

namespace {
std::int32_t dof__TakeUnusedSlot(DOF_FREELIST& list, std::int64_t offset, std::int64_t capacity) {
    const std::int32_t slot = list.unused_head;
    list.unused_head = list.slots[slot].next;
    list.slots[slot].offset = offset;
    list.slots[slot].capacity = capacity;
    return slot;
}
}  // namespace

KXX_CODE dof_FreeBlock(DOF_HANDLE* handle, std::int64_t offset) {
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
    const std::int64_t start = offset - kDofBlockHdr;
    const std::int64_t capacity = header.capacity;

    // Slot after which the freed block goes; -1 pushes it at the head of the chain.
    std::int32_t prev = -1;
    if (header.list == handle->last_list) {
        // The chain is in ascending offset order, its blocks neither overlap nor touch: only the
        // free block before the freed one (by offset) can hold it or end right before it, and
        // only the one after it can begin right after it.
        const auto& by_offset = list.index.by_offset;
        const auto after_it = by_offset.upper_bound(start);
        const std::int32_t after = after_it == by_offset.end() ? -1 : after_it->second;
        if (after_it != by_offset.begin()) {
            const std::int32_t before = std::prev(after_it)->second;
            DOF_SLOT& s = list.slots[before];
            if (start < s.offset + kDofBlockHdr + s.capacity)
                return mpm__SetError(0, DOF_BAD_OFFSET, kDofSeverity, handle->name.c_str());
            if (s.offset + s.capacity + 2 * kDofBlockHdr == offset) {  // ends right before it
                ++list.frees;
                dof__IndexLeave(list, before);
                s.capacity += capacity + kDofBlockHdr;
                if (after >= 0 && list.slots[after].offset == s.offset + kDofBlockHdr + s.capacity) {
                    dof__IndexLeave(list, after);
                    s.capacity += list.slots[after].capacity + kDofBlockHdr;
                    s.next = list.slots[after].next;
                    list.slots[after].next = list.unused_head;
                    list.unused_head = after;
                    --list.free_blocks;
                }
                dof__IndexEnter(list, before);
                return 0;
            }
            prev = before;
        }
        if (after >= 0 && list.slots[after].offset == offset + capacity) {  // begins right after
            DOF_SLOT& s = list.slots[after];
            ++list.frees;
            dof__IndexLeave(list, after);
            s.offset = start;
            s.capacity += capacity + kDofBlockHdr;
            dof__IndexEnter(list, after);
            return 0;
        }
    }
    if (header.list == handle->last_list) {
        if (KXX_CODE rc = dof__IndexReserve(list, start, true); rc != 0) return rc;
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
    if (header.list == handle->last_list) dof__IndexEnter(list, slot);
    return 0;
}
