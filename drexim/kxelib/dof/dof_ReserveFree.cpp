#include <iterator>

#include "kxelib/dof/dof_int.h"

// What dof_FreeBlock would allocate: a block that joins a free neighbour needs nothing, one that
// becomes a free block of its own an index node and a slot. A block the free would refuse is
// left for it to refuse.
KXX_CODE dof_ReserveFree(DOF_HANDLE* handle, std::int64_t offset) {
    if (handle->lists.empty() || offset < kDofBlockHdr || offset >= handle->end) return 0;
    DOF_BLOCKHDR header{};
    if (KXX_CODE rc = dof_ReadWrite(0, handle, kDofBlockHdr, offset - kDofBlockHdr, &header);
        rc != 0)
        return rc;
    if (header.list < 0 || header.list > handle->last_list || header.capacity <= 0 ||
        header.capacity > handle->end - offset)
        return 0;
    DOF_FREELIST& list = handle->lists[static_cast<std::size_t>(header.list)];
    const std::int64_t start = offset - kDofBlockHdr;
    if (header.list == handle->last_list) {
        const auto& by_offset = list.index.by_offset;
        const auto after_it = by_offset.upper_bound(start);
        if (after_it != by_offset.begin()) {
            const DOF_SLOT& s = list.slots[static_cast<std::size_t>(std::prev(after_it)->second)];
            if (s.offset + s.capacity + 2 * kDofBlockHdr == offset) return 0;
        }
        if (after_it != by_offset.end() &&
            list.slots[static_cast<std::size_t>(after_it->second)].offset ==
                offset + header.capacity)
            return 0;
        if (KXX_CODE rc = dof__IndexReserve(list, start, true); rc != 0) return rc;
    }
    if (list.unused_head < 0) return dof__GrowSlots(handle, &list);
    return 0;
}
