#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "kxelib/mda/mda_dbg_int.h"

namespace {
constexpr std::uint32_t kMdaBigDBlock = 100000;
constexpr std::intptr_t kMdaChainEnd = -1;
constexpr std::intptr_t kMdaChainEnd2 = -2;

struct MDA_DBLOCK_FREE {
    void operator()(MDA_MBLOCK* block) const noexcept { std::free(block); }
};
using MDA_DBLOCK = std::unique_ptr<MDA_MBLOCK, MDA_DBLOCK_FREE>;
}  // namespace

// The paged image of an entity: its blocks' images back to back (mda__PackBlock), each header
// holding the block's size, the number of the block that holds the slot pointing at the next
// block (spare; all ones for none) and that slot's offset in it (link), and the next block's
// file offset (next); each such slot holds the number of the block it points at.
KXX_CODE mda__DbgCheckEntityDBlocks(int /*options*/, MDA_PTR ptr) {
    if (ptr == MDA_NULL_PTR) return 0;
    const MDA_DIR_ENTRY* entry = mda__DbgEntry(ptr);
    if (entry == nullptr) return 0;
    const MDA_MODEL& m = mda__Model[mda_PtrModel(ptr)];
    if (mda__MemoryOnly(m) || (entry->status & (MDA_DELETED | MDA_RESERVED)) ||
        entry->Dloc == kMdaNotWritten)
        return 0;

    // The image is read whole: its blocks lie in one block of the paging file.
    std::int32_t have = 0;
    if (KXX_CODE rc = dof_GetBlockSize(m.paging, entry->Dloc, &have); rc != 0) return rc;
    std::vector<unsigned char> image;
    try {
        image.resize(static_cast<std::size_t>(std::max(have, 0)));
    } catch (const std::bad_alloc&) {
        return mpm__SetError(0, MDA_MALLOC_ERR, kMdaSeverity);
    }
    if (KXX_CODE rc = dof_ReadWrite(0, m.paging, have, entry->Dloc, image.data()); rc != 0)
        return rc;
    std::vector<MDA_DBLOCK> blocks;
    blocks.reserve(32);
    for (std::intptr_t offset = entry->Dloc; offset != kMdaChainEnd && offset != kMdaChainEnd2;) {
        const auto at = static_cast<std::size_t>(offset - entry->Dloc);
        const std::size_t length =
            mda__PackedLength(image.data() + at, static_cast<std::size_t>(have) - at);
        if (length == 0)
            return mda__DbgIssue(MDA_BAD_MBLOCK, MPM_ERROR, reinterpret_cast<void*>(offset));
        MDA_MBLOCK head{};
        std::memcpy(&head, image.data() + at, kMBlockHdr);
        if (head.size > kMdaBigDBlock)
            mda__DbgIssue(MDA_DBG_BIGDBLOCK, MPM_WARNING, static_cast<long>(head.size), ptr);
        MDA_DBLOCK block(static_cast<MDA_MBLOCK*>(std::malloc(head.size)));
        if (!block) return mpm__SetError(0, MDA_MALLOC_ERR, kMdaSeverity);
        mda__UnpackBlock(image.data() + at, block.get());
        const auto next = reinterpret_cast<std::intptr_t>(block->next);
        blocks.push_back(std::move(block));
        // The blocks lie in file order within the image: a next offset that goes back would
        // never end, one past the image leads nowhere.
        if (next != kMdaChainEnd && next != kMdaChainEnd2 &&
            (next < offset + static_cast<std::intptr_t>(length) || next >= entry->Dloc + have))
            return mda__DbgIssue(MDA_BAD_MBLOCK, MPM_ERROR, reinterpret_cast<void*>(next));
        offset = next;
    }

    const auto count = static_cast<std::int64_t>(blocks.size());
    for (const MDA_DBLOCK& b : blocks) {
        if (b->spare == UINT32_MAX) continue;
        const auto holder = static_cast<std::int32_t>(b->spare);
        if (holder < 0 || holder >= count)
            return mda__DbgIssue(MDA_DBG_BADBLOCKNUM, MPM_ERROR, static_cast<int>(holder), ptr);
        const MDA_MBLOCK* holding = blocks[static_cast<std::size_t>(holder)].get();
        const auto within = reinterpret_cast<std::uintptr_t>(b->link);
        std::int64_t number = -1;  // what a slot outside its block is reported as
        if (within >= kMBlockHdr && within + sizeof(void*) <= holding->size) {
            std::uint64_t word = 0;
            std::memcpy(&word, reinterpret_cast<const unsigned char*>(holding) + within,
                        sizeof word);
            number = static_cast<std::int64_t>(word);
        }
        if (number < 0 || number >= count)
            return mda__DbgIssue(MDA_DBG_BADPTRNUM, MPM_ERROR, static_cast<int>(number), ptr);
    }
    return 0;
}
