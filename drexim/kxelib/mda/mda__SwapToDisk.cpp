#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "kxelib/mda/mda_int.h"

namespace {
// What the write changes in a block, so that it can be put back. Plain data: the table's fixed
// part is left unset until a block is entered.
struct MDA_SWAPREC {
    MDA_MBLOCK* block;
    std::int64_t offset;  // in the paging file
    MDA_MBLOCK* next;
    void** link;
    void* target;        // the pointer value stored at link
    std::size_t holder;  // number of the block that holds link
};

void mda__RestoreChain(MdaBlockTable<MDA_SWAPREC>& table) {
    for (MDA_SWAPREC& r : table) {
        r.block->next = r.next;
        r.block->link = r.link;
        r.block->spare = 0;
        if (r.link != nullptr) *r.link = r.target;
    }
}

// The entity was not written: it stays in memory, marked as differing from the file, so that
// the next unlock (or eviction) writes it.
KXX_CODE mda__NotWritten(MDA_DIR_ENTRY* entry, KXX_CODE rc) {
    entry->status |= MDA_MODIFIED;
    return rc;
}

// The image's place in the paging file: the entity's own block where the image fits in it,
// else a new one, the old given back first. `fresh` says a new block was taken.
KXX_CODE mda__PlaceImage(MDA_MODEL& m, MDA_DIR_ENTRY* entry, std::int64_t packed,
                         std::int64_t* offset, bool* fresh) {
    std::int32_t have = 0;
    if (entry->Dloc != kMdaNotWritten) {
        *offset = entry->Dloc;
        if (KXX_CODE rc = dof_GetBlockSize(m.paging, *offset, &have); rc != 0) return rc;
    }
    *fresh = have < packed;
    if (*fresh) {
        if (entry->Dloc != kMdaNotWritten) {
            if (KXX_CODE rc = dof_FreeBlock(m.paging, *offset); rc != 0) return rc;
            entry->Dloc = kMdaNotWritten;
        }
        return dof_AllocateBlock(m.paging, static_cast<std::int32_t>(packed), offset);
    }
    return 0;
}

// The write of an entity of one block, as most are: the chain's steps with no slot to number
// and no table of blocks; only the block's spare word changes, and is put back.
KXX_CODE mda__SwapLoneBlock(bool keep, MDA_MODEL& m, MDA_DIR_ENTRY* entry, MDA_MBLOCK* block) {
    const std::int64_t total = block->size;
    if (total > INT32_MAX - 2 * kDofBlockHdr)
        return mda__NotWritten(entry, mpm__SetError(0, DOF_BAD_SIZE, kMdaSeverity, "paging file"));
    block->spare = UINT32_MAX;
    auto failed = [&](KXX_CODE rc) {
        block->spare = 0;
        mda__TrimImageBuffer();
        return mda__NotWritten(entry, rc);
    };
    const auto most = static_cast<std::size_t>(total) + static_cast<std::size_t>(total) / 64 + 1;
    unsigned char* image = mda__ImageBuffer(most);
    if (image == nullptr) return failed(mpm__SetError(0, MDA_MALLOC_ERR, kMdaSeverity));
    unsigned char* end = mda__PackBlock(block, image);
    const std::int64_t packed = end - image;
    if (packed > INT32_MAX - 2 * kDofBlockHdr)
        return failed(mpm__SetError(0, DOF_BAD_SIZE, kMdaSeverity, "paging file"));

    std::int64_t offset = 0;
    bool fresh = false;
    if (KXX_CODE rc = mda__PlaceImage(m, entry, packed, &offset, &fresh); rc != 0) return failed(rc);

    const std::uint32_t saved = entry->status;
    entry->status &= ~(MDA_INCACHE | MDA_MODIFIED);
    const std::intptr_t last = -1;
    std::memcpy(image + offsetof(MDA_MBLOCK, next), &last, sizeof last);
    block->spare = 0;
    const KXX_CODE written =
        dof_ReadWrite(1, m.paging, static_cast<std::int32_t>(packed), offset, image);
    mda__TrimImageBuffer();
    if (written != 0) {
        entry->status = saved;
        if (fresh) dof_FreeBlock(m.paging, offset);
        return mda__NotWritten(entry, written);
    }
    entry->Dloc = offset;
    if (keep) {
        entry->status = saved & ~MDA_MODIFIED;
    } else {
        mda__DropBlock(block);
        entry->Mloc = nullptr;
        entry->status = saved & ~(MDA_MODIFIED | MDA_INCACHE);
    }
    return 0;
}

// Kept out of line so that a memory-only model's unlock does not pay for this frame.
[[gnu::noinline]] KXX_CODE mda__SwapToFile(int options, MDA_MODEL& m, MDA_DIR_ENTRY* entry) {
    const bool keep = (options & 1) != 0;
    if (MDA_MBLOCK* first = mda__Block(entry->Mloc); first->next == nullptr)
        return mda__SwapLoneBlock(keep, m, entry, first);

    MdaBlockTable<MDA_SWAPREC> table;
    std::int64_t total = 0;
    for (MDA_MBLOCK* b = mda__Block(entry->Mloc); b != nullptr; b = b->next) {
        if (!table.push_back({b, 0, b->next, b->link, b->link != nullptr ? *b->link : nullptr, 0}))
            return mda__NotWritten(entry, mpm__SetError(0, MDA_MALLOC_ERR, kMdaSeverity));
        total += b->size;
    }
    if (total > INT32_MAX - 2 * kDofBlockHdr)
        return mda__NotWritten(entry, mpm__SetError(0, DOF_BAD_SIZE, kMdaSeverity, "paging file"));

    // Pointers between the blocks become numbers: the block holding the slot, the slot's offset
    // in it, and in the slot the number of the block it points to. The holders are found before
    // the file is touched.
    const auto count = table.size();
    for (std::size_t i = 0; i + 1 < count; ++i) {
        MDA_SWAPREC& r = table[i];
        auto* location = reinterpret_cast<unsigned char*>(r.link);
        r.holder = count;
        auto contains = [&](std::size_t c) {
            auto* start = reinterpret_cast<unsigned char*>(table[c].block);
            return start < location && location < start + table[c].block->size;
        };
        if (r.link != nullptr && contains(0)) {
            r.holder = 0;
        } else {
            for (std::size_t c = count - 1; r.link != nullptr && c >= 1; --c) {
                if (contains(c)) {
                    r.holder = c;
                    break;
                }
            }
        }
        // The slot must point at the next block: a chain whose slots disagree cannot be paged.
        if (r.holder == count || r.target != mda__CallerAddress(table[i + 1].block))
            return mda__NotWritten(
                entry, mpm__SetError(0, MDA_INTERNAL_ERR, kMdaSeverity, "mda__SwapToDisk"));
    }

    // The slots and links become numbers first: the image's size depends on the words only,
    // not on where it goes.
    for (std::size_t i = 0; i + 1 < count; ++i) {
        MDA_SWAPREC& r = table[i];
        const std::size_t holder = r.holder;
        auto* location = reinterpret_cast<unsigned char*>(r.link);
        r.block->spare = static_cast<std::uint32_t>(holder);
        r.block->link = reinterpret_cast<void**>(
            location - reinterpret_cast<unsigned char*>(table[holder].block));
        *reinterpret_cast<void**>(location) = reinterpret_cast<void*>(i + 1);
    }
    table[count - 1].block->spare = UINT32_MAX;
    // Whatever happens next, the blocks in memory are as they were.
    auto failed = [&](KXX_CODE rc) {
        mda__RestoreChain(table);
        mda__TrimImageBuffer();
        return mda__NotWritten(entry, rc);
    };
    // The image is made before its place is known: an image is at most its block and a map
    // bit per word. Each block's next-block word is filled in once the place is known.
    const auto most =
        static_cast<std::size_t>(total) + static_cast<std::size_t>(total) / 64 + count;
    unsigned char* image = mda__ImageBuffer(most);
    if (image == nullptr) return failed(mpm__SetError(0, MDA_MALLOC_ERR, kMdaSeverity));
    unsigned char* end = image;
    for (MDA_SWAPREC& r : table) {
        r.offset = end - image;  // within the image, for now
        end = mda__PackBlock(r.block, end);
    }
    const std::int64_t packed = end - image;
    if (packed > INT32_MAX - 2 * kDofBlockHdr)
        return failed(mpm__SetError(0, DOF_BAD_SIZE, kMdaSeverity, "paging file"));

    std::int64_t offset = 0;
    bool fresh = false;
    if (KXX_CODE rc = mda__PlaceImage(m, entry, packed, &offset, &fresh); rc != 0) return failed(rc);

    const std::uint32_t saved = entry->status;
    entry->status &= ~(MDA_INCACHE | MDA_MODIFIED);
    for (std::size_t i = 0; i < count; ++i) {
        const auto next =
            static_cast<std::intptr_t>(i + 1 < count ? offset + table[i + 1].offset : -1);
        std::memcpy(image + table[i].offset + offsetof(MDA_MBLOCK, next), &next, sizeof next);
    }
    mda__RestoreChain(table);
    const KXX_CODE written =
        dof_ReadWrite(1, m.paging, static_cast<std::int32_t>(end - image), offset, image);
    mda__TrimImageBuffer();
    if (written != 0) {
        // Nothing is lost: the entity stays in memory as it was, and a block taken for this
        // write goes back to the file's free space.
        entry->status = saved;
        if (fresh) dof_FreeBlock(m.paging, offset);
        return mda__NotWritten(entry, written);
    }
    entry->Dloc = offset;
    if (keep) {
        entry->status = saved & ~MDA_MODIFIED;
    } else {
        for (MDA_SWAPREC& r : table) mda__DropBlock(r.block);
        entry->Mloc = nullptr;
        entry->status = saved & ~(MDA_MODIFIED | MDA_INCACHE);
    }
    return 0;
}
}  // namespace

KXX_CODE mda__SwapToDisk(int options, MDA_PTR ptr) {
    MDA_MODEL& m = mda__Model[mda_PtrModel(ptr)];
    MDA_DIR_ENTRY* entry = mda__Entry(m, mda_PtrNumber(ptr));
    if (mda__MemoryOnly(m)) return mda__SwapToMemory(entry);
    return mda__SwapToFile(options, m, entry);
}
