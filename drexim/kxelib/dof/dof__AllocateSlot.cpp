#include "kxelib/dof/dof_int.h"

KXX_CODE dof__AllocateSlot(DOF_HANDLE* handle, DOF_FREELIST* list, std::int32_t slot,
                           DOF_BLOCKHDR* header) {
    DOF_SLOT& s = list->slots[slot];
    if (s.capacity - header->requested <= kDofSplitSlack) {
        // The whole block is used: unlink its slot from the free-block chain.
        std::int32_t* link = &list->free_head;
        while (*link >= 0 && *link != slot) link = &list->slots[*link].next;
        if (*link != slot) return mpm__SetError(0, DOF_BAD_SLOT, kDofSeverity);
        header->capacity = s.capacity;
        if (KXX_CODE rc = dof_ReadWrite(1, handle, kDofBlockHdr, s.offset, header); rc != 0)
            return rc;
        *link = s.next;
        s.next = list->unused_head;
        list->unused_head = slot;
        --list->free_blocks;
        return 0;
    }
    // Split: the front becomes the block, the slot keeps the rest in its place in the chain.
    header->capacity = header->requested;
    if (KXX_CODE rc = dof_ReadWrite(1, handle, kDofBlockHdr, s.offset, header); rc != 0) return rc;
    s.offset += header->requested + kDofBlockHdr;
    s.capacity -= header->requested + kDofBlockHdr;
    return 0;
}
