// The index of the general free list (see DOF_FREEINDEX).
#include <algorithm>
#include <new>

#include "kxelib/dof/dof_int.h"

namespace {
using Index = DOF_FREEINDEX;

std::size_t dof__Leaves(const Index& x) { return x.largest.size() / 2; }

// Sets the largest capacity of one stretch from the free blocks that begin in it.
void dof__Refresh(const DOF_FREELIST& list, Index& x, std::size_t stretch) {
    const auto from = static_cast<std::int64_t>(stretch) << Index::kStretchShift;
    const auto to = from + (std::int64_t{1} << Index::kStretchShift);
    std::int64_t most = 0;
    for (auto it = x.by_offset.lower_bound(from); it != x.by_offset.end() && it->first < to; ++it)
        most = std::max(most, list.slots[it->second].capacity);
    std::size_t node = dof__Leaves(x) + stretch;
    x.largest[node] = most;
    for (node /= 2; node >= 1; node /= 2)
        x.largest[node] = std::max(x.largest[2 * node], x.largest[2 * node + 1]);
}

// A block entered in a stretch can only raise its largest capacity.
void dof__Raise(Index& x, std::size_t stretch, std::int64_t capacity) {
    std::size_t node = dof__Leaves(x) + stretch;
    if (x.largest[node] >= capacity) return;
    x.largest[node] = capacity;
    for (node /= 2; node >= 1; node /= 2)
        x.largest[node] = std::max(x.largest[2 * node], x.largest[2 * node + 1]);
}

// Room for the stretch of this offset: the leaves double and the tree is built again.
void dof__Cover(const DOF_FREELIST& list, Index& x, std::int64_t offset) {
    const auto stretch = static_cast<std::size_t>(offset) >> Index::kStretchShift;
    if (stretch < dof__Leaves(x)) return;
    std::size_t leaves = std::max<std::size_t>(dof__Leaves(x), 64);
    while (leaves <= stretch) leaves *= 2;
    x.largest.assign(2 * leaves, 0);
    for (const auto& [at, slot] : x.by_offset) {
        std::int64_t& leaf = x.largest[leaves + (static_cast<std::size_t>(at) >> Index::kStretchShift)];
        leaf = std::max(leaf, list.slots[slot].capacity);
    }
    for (std::size_t node = leaves - 1; node >= 1; --node)
        x.largest[node] = std::max(x.largest[2 * node], x.largest[2 * node + 1]);
}
}  // namespace

KXX_CODE dof__IndexReserve(DOF_FREELIST& list, std::int64_t offset, bool new_block) {
    Index& x = list.index;
    try {
        if (new_block && x.spare.empty()) {
            decltype(x.by_offset) scratch;
            x.spare = scratch.extract(scratch.emplace(0, 0).first);
        }
        dof__Cover(list, x, offset);
    } catch (const std::bad_alloc&) {
        return mpm__SetError(0, DOF_MALLOC_ERR, kDofSeverity);
    }
    return 0;
}

void dof__IndexEnter(DOF_FREELIST& list, std::int32_t slot) {
    Index& x = list.index;
    const std::int64_t offset = list.slots[slot].offset;
    if (x.spare.empty()) {
        x.by_offset.emplace(offset, slot);
    } else {
        x.spare.key() = offset;
        x.spare.mapped() = slot;
        x.by_offset.insert(std::move(x.spare));
    }
    dof__Cover(list, x, offset);
    dof__Raise(x, static_cast<std::size_t>(offset) >> Index::kStretchShift,
               list.slots[slot].capacity);
}

void dof__IndexLeave(DOF_FREELIST& list, std::int32_t slot) {
    Index& x = list.index;
    const std::int64_t offset = list.slots[slot].offset;
    if (x.spare.empty()) {
        x.spare = x.by_offset.extract(offset);
    } else {
        x.by_offset.erase(offset);
    }
    // Only the block that was the largest of its stretch leaves it another largest.
    const auto stretch = static_cast<std::size_t>(offset) >> Index::kStretchShift;
    if (stretch < dof__Leaves(x) &&
        list.slots[slot].capacity >= x.largest[dof__Leaves(x) + stretch])
        dof__Refresh(list, x, stretch);
}

std::int32_t dof__IndexFirstFit(const DOF_FREELIST& list, std::int32_t size) {
    const Index& x = list.index;
    if (x.largest.size() < 2 || x.largest[1] < size) return -1;
    // Down the tree to the first stretch that holds a block of the size, then along it.
    std::size_t node = 1;
    while (node < dof__Leaves(x)) node = x.largest[2 * node] >= size ? 2 * node : 2 * node + 1;
    const auto from = static_cast<std::int64_t>(node - dof__Leaves(x)) << Index::kStretchShift;
    for (auto it = x.by_offset.lower_bound(from); it != x.by_offset.end(); ++it)
        if (list.slots[it->second].capacity >= size) return it->second;
    return -1;
}
