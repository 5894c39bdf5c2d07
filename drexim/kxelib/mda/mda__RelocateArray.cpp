#include <cstdint>
#include <cstring>

#include "kxelib/mda/mda_int.h"

// The block may come from a paging file that was damaged: every figure of its header is checked
// against the block before it is used, and the pointers are moved as integers, their offsets
// from the header's old address, since an address past the block may not even be formed.
bool mda__RelocateArray(MDA_MBLOCK* block) {
    if (block->size < kMBlockHdr + kArrayHdr) return false;
    MDA_ARRAY_HDR* hdr = mda__ArrayHdr(block);
    const std::uint64_t room = block->size - kMBlockHdr;  // from the array header
    const std::uint32_t ndims = hdr->ndims;
    if (ndims < 2 || ndims > static_cast<std::uint32_t>(kMdaMaxDims)) return false;

    // Pointers of each level, bounded by the block at each step so that no product wraps.
    constexpr std::uint64_t kPtr = sizeof(void*);
    std::uint64_t level[kMdaMaxDims] = {};
    std::uint64_t rows = 1;
    std::uint64_t pointers = 0;
    for (std::uint32_t i = 0; i + 1 < ndims; ++i) {
        if (hdr->dims[i] == 0) return false;
        rows *= hdr->dims[i];
        if (rows > room / kPtr) return false;
        level[i] = rows;
        pointers += rows;
    }
    if (pointers > room / kPtr || pointers != hdr->nptr) return false;
    const std::uint64_t dataoff = (kArrayHdr + kPtr * pointers + 7) & ~std::uint64_t{7};
    if (dataoff != hdr->dataoff || dataoff > room) return false;
    const std::uint64_t last = hdr->dims[ndims - 1];
    if (last == 0) return false;
    const std::uint64_t esize = hdr->esize;
    if (esize != 0 && last > (room - dataoff) / esize) return false;
    const std::uint64_t row = last * esize;
    if (row != 0 && rows > (room - dataoff) / row) return false;
    const std::uint64_t area = rows * row;  // the elements, within the block

    // A pointer of level i must start a run of the next level's pointers, one of the last
    // level a row of elements: then every index within the dimensions stays in the block.
    const auto base = reinterpret_cast<std::uintptr_t>(hdr);
    const auto old_base = reinterpret_cast<std::uintptr_t>(hdr->self);
    unsigned char* slot = mda__Data(block) + kArrayHdr;
    std::uint64_t start = kArrayHdr;  // of the current level
    for (std::uint32_t i = 0; i + 1 < ndims; ++i) {
        const bool rows_next = i + 2 == ndims;
        const std::uint64_t next_start = start + kPtr * level[i];
        const std::uint64_t first = rows_next ? dataoff : next_start;
        const std::uint64_t span = rows_next ? area : kPtr * level[i + 1];
        const std::uint64_t run = rows_next ? row : kPtr * hdr->dims[i + 1];
        for (std::uint64_t j = 0; j < level[i]; ++j, slot += kPtr) {
            std::uintptr_t value = 0;
            std::memcpy(&value, slot, sizeof value);
            const std::uint64_t at = static_cast<std::uint64_t>(value - old_base) - first;
            if (run == 0 ? at != 0 : at >= span || at % run != 0) return false;
            value = base + static_cast<std::uintptr_t>(first + at);
            std::memcpy(slot, &value, sizeof value);
        }
        start = next_start;
    }
    hdr->self = hdr;
    return true;
}
