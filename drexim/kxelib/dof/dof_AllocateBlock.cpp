#include <limits>

#include "kxelib/dof/dof_int.h"

namespace {
// Writes a fresh block header at the end of the heap and moves the end past the block.
KXX_CODE dof__AppendBlock(DOF_HANDLE* handle, std::int32_t size, std::int32_t list,
                          std::int32_t footprint, std::int64_t* offset) {
    DOF_BLOCKHDR header{size, size, list, 0};
    if (KXX_CODE rc = dof_ReadWrite(1, handle, kDofBlockHdr, handle->end, &header); rc != 0)
        return rc;
    *offset = handle->end + kDofBlockHdr;
    handle->end += footprint + kDofBlockHdr;
    return 0;
}
}  // namespace

KXX_CODE dof_AllocateBlock(DOF_HANDLE* handle, std::int32_t size, std::int64_t* offset) {
    // A block header states sizes in signed 32 bits; offsets are 64-bit, but page numbers are
    // signed 32-bit, which bounds the heap at 2^31 pages.
    const std::int64_t room =
        std::int64_t{std::numeric_limits<std::int32_t>::max()} * handle->page_size - handle->end;
    if (size <= 0 || size > std::numeric_limits<std::int32_t>::max() - 2 * kDofBlockHdr ||
        size + std::int64_t{kDofBlockHdr} + kDofBlockHdr > room)
        return mpm__SetError(0, DOF_BAD_SIZE, kDofSeverity, handle->name.c_str());
    if (handle->lists.empty()) {
        *offset = handle->end;
        handle->end += size;
        return 0;
    }
    std::int32_t number = handle->last_list;
    for (std::int32_t l = 0; l < handle->last_list; ++l) {
        if (handle->lists[l].size_class > size) {
            number = l;
            break;
        }
    }
    DOF_FREELIST& list = handle->lists[number];
    ++list.allocations;
    list.requested += static_cast<float>(size);
    DOF_BLOCKHDR header{size, size, number, 0};

    if (number != handle->last_list) {
        if (list.free_head >= 0) {
            const std::int32_t slot = list.free_head;
            *offset = list.slots[slot].offset + kDofBlockHdr;
            return dof__AllocateSlot(handle, &list, slot, &header);
        }
        return dof__AppendBlock(handle, size, number, list.size_class, offset);
    }
    // First fit: the first free block in offset order that is large enough.
    if (const std::int32_t slot = dof__IndexFirstFit(list, size); slot >= 0) {
        const std::int64_t at = list.slots[slot].offset + kDofBlockHdr;
        if (dof__AllocateSlot(handle, &list, slot, &header) == 0) {
            *offset = at;
            return 0;
        }
    }
    return dof__AppendBlock(handle, size, number, size, offset);
}
