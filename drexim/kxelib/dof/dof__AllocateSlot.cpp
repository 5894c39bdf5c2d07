#include <iterator>
#include <limits>

#include "kxelib/dof/dof_int.h"

KXX_CODE dof__AllocateSlot(DOF_HANDLE* handle, DOF_FREELIST* list, std::int32_t slot,
                           DOF_BLOCKHDR* header) {
    DOF_SLOT& s = list->slots[slot];
    const bool general = list == &handle->lists[handle->last_list];
    // A header states a capacity in 32 bits: a merged free block wider than that is split even
    // when little would be left (the rest then holds at least 17 bytes).
    if (s.capacity - header->requested <= kDofSplitSlack &&
        s.capacity <= std::numeric_limits<std::int32_t>::max()) {
        // The whole block is used: unlink its slot from the free-block chain. The general list's
        // chain is in offset order: the slot before it is the one before it by offset.
        std::int32_t* link = &list->free_head;
        if (general) {
            const auto& by_offset = list->index.by_offset;
            const auto at = by_offset.find(s.offset);
            if (at == by_offset.end() || at->second != slot)
                return mpm__SetError(0, DOF_BAD_SLOT, kDofSeverity);
            if (at != by_offset.begin()) link = &list->slots[std::prev(at)->second].next;
        } else {
            while (*link >= 0 && *link != slot) link = &list->slots[*link].next;
        }
        if (*link != slot) return mpm__SetError(0, DOF_BAD_SLOT, kDofSeverity);
        header->capacity = static_cast<std::int32_t>(s.capacity);
        if (KXX_CODE rc = dof_ReadWrite(1, handle, kDofBlockHdr, s.offset, header); rc != 0)
            return rc;
        if (general) dof__IndexLeave(*list, slot);
        *link = s.next;
        s.next = list->unused_head;
        list->unused_head = slot;
        --list->free_blocks;
        return 0;
    }
    // Split: the front becomes the block, the slot keeps the rest in its place in the chain.
    header->capacity = header->requested;
    if (general) {
        const std::int64_t rest = s.offset + header->requested + kDofBlockHdr;
        if (KXX_CODE rc = dof__IndexReserve(*list, rest, false); rc != 0) return rc;
    }
    if (KXX_CODE rc = dof_ReadWrite(1, handle, kDofBlockHdr, s.offset, header); rc != 0) return rc;
    if (general) dof__IndexLeave(*list, slot);
    s.offset += header->requested + kDofBlockHdr;
    s.capacity -= header->requested + kDofBlockHdr;
    if (general) dof__IndexEnter(*list, slot);
    return 0;
}
