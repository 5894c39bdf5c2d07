#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "kxelib/mda/mda_int.h"

namespace {
void mda__FreeBlocks(MdaBlockTable<MDA_MBLOCK*>& blocks) {
    for (MDA_MBLOCK* b : blocks) std::free(b);
    blocks.clear();
}

// A paged image that does not hold together is refused rather than followed.
void* mda__BadImage(MdaBlockTable<MDA_MBLOCK*>& blocks, std::intptr_t offset) {
    mda__FreeBlocks(blocks);
    mpm__SetError(0, MDA_BAD_MBLOCK, kMdaSeverity, reinterpret_cast<void*>(offset));
    return nullptr;
}

// A saved copy of several blocks: its pointers between blocks move with the duplicate.
[[gnu::noinline]] void* mda__DuplicateSaved(int model, MDA_DIR_ENTRY* entry) {
    void* saved = reinterpret_cast<void*>(entry->Dloc);
    void* copy = nullptr;
    if (mda_DuplicateEntity2(0, model, saved, &copy) != 0) return nullptr;
    std::memcpy(copy, saved, sizeof(MDA_ENTITY_HEADER));
    entry->Mloc = copy;
    return copy;
}

inline void* mda__SwapFromMemory(int model, MDA_DIR_ENTRY* entry) {
    if (entry->Dloc == 0) {
        mpm__SetError(0, MDA_INVALID_PTR, kMdaSeverity);
        return nullptr;
    }
    if (mda__Block(reinterpret_cast<void*>(entry->Dloc))->next != nullptr)
        return mda__DuplicateSaved(model, entry);
    if (void* copy = mda__CopyLoneSaved(entry); copy != nullptr) return copy;
    mpm__SetError(0, MDA_MALLOC_ERR, kMdaSeverity);
    return nullptr;
}

[[gnu::noinline]] void* mda__SwapFromFile(int model, MDA_MODEL& m, MDA_DIR_ENTRY* entry,
                                          MDA_PTR ptr);
}  // namespace

void* mda__SwapFromDisk(int /*options*/, MDA_PTR ptr) {
    const int model = mda_PtrModel(ptr);
    MDA_MODEL& m = mda__Model[model];
    MDA_DIR_ENTRY* entry = mda__Entry(m, mda_PtrNumber(ptr));
    // An entity whose last write failed is still in memory, and newer than the file.
    if (entry->Mloc != nullptr) return entry->Mloc;
    if (mda__MemoryOnly(m)) return mda__SwapFromMemory(model, entry);
    return mda__SwapFromFile(model, m, entry, ptr);
}

namespace {
// Kept out of line so that reading in a memory-only model's entity does not pay for this frame.
void* mda__SwapFromFile(int model, MDA_MODEL& m, MDA_DIR_ENTRY* entry, MDA_PTR ptr) {
    if (entry->Dloc == kMdaNotWritten) {
        mpm__SetError(0, MDA_INVALID_PTR, kMdaSeverity);
        return nullptr;
    }

    MdaBlockTable<MDA_MBLOCK*> blocks;
    // The image is read whole, in one request: its blocks lie back to back in one block of the
    // file, which may be larger than the image when it was rewritten in place.
    std::int32_t have = 0;
    if (dof_GetBlockSize(m.paging, entry->Dloc, &have) != 0) return nullptr;
    if (have < static_cast<std::int32_t>(kMBlockHdr)) return mda__BadImage(blocks, entry->Dloc);
    unsigned char* image = mda__ImageBuffer(static_cast<std::size_t>(have));
    if (image == nullptr) {
        mpm__SetError(0, MDA_MALLOC_ERR, kMdaSeverity);
        return nullptr;
    }
    if (dof_ReadWrite(0, m.paging, have, entry->Dloc, image) != 0) return nullptr;
    if (std::intptr_t next = 0;
        std::memcpy(&next, image + offsetof(MDA_MBLOCK, next), sizeof next), next == -1) {
        // An image of one block, as most are: the chain's checks, with no table of blocks and
        // no slot to follow.
        const std::size_t length = mda__PackedLength(image, static_cast<std::size_t>(have));
        MDA_MBLOCK head{};
        if (length != 0) std::memcpy(&head, image, kMBlockHdr);
        if (length == 0 || std::memcmp(head.magic, kMdaMagic, sizeof head.magic) != 0)
            return mda__BadImage(blocks, entry->Dloc);
        if (head.type != MDA_MBLOCK_PLAIN &&
            (head.type != MDA_MBLOCK_ARRAY || head.size < kMBlockHdr + kArrayHdr))
            return mda__BadImage(blocks, entry->Dloc);
        MDA_MBLOCK* block = mda__TakeBlock(head.size);
        if (block == nullptr) {
            mpm__SetError(0, MDA_MALLOC_ERR, kMdaSeverity);
            return nullptr;
        }
        mda__UnpackBlock(image, block);
        mda__TrimImageBuffer();
        if (block->type != MDA_MBLOCK_PLAIN) {
            std::free(block);
            return mda__BadImage(blocks, entry->Dloc);
        }
        block->next = nullptr;
        block->link = nullptr;
        block->spare = 0;
        entry->Mloc = mda__Data(block);
        mda__TakeCacheSlot(model, entry, mda_PtrNumber(ptr));
        return entry->Mloc;
    }
    std::size_t at = 0;
    for (;;) {
        const std::intptr_t offset = entry->Dloc + static_cast<std::intptr_t>(at);
        const std::size_t length =
            mda__PackedLength(image + at, static_cast<std::size_t>(have) - at);
        MDA_MBLOCK head{};
        if (length != 0) std::memcpy(&head, image + at, kMBlockHdr);
        if (length == 0 || std::memcmp(head.magic, kMdaMagic, sizeof head.magic) != 0)
            return mda__BadImage(blocks, offset);
        // The kind decides where the block's address points: an array's must lie in it.
        if (head.type != MDA_MBLOCK_PLAIN &&
            (head.type != MDA_MBLOCK_ARRAY || head.size < kMBlockHdr + kArrayHdr))
            return mda__BadImage(blocks, offset);
        MDA_MBLOCK* block = mda__TakeBlock(head.size);
        if (block == nullptr) {
            mda__FreeBlocks(blocks);
            mpm__SetError(0, MDA_MALLOC_ERR, kMdaSeverity);
            return nullptr;
        }
        if (!blocks.push_back(block)) {
            std::free(block);
            mda__FreeBlocks(blocks);
            mpm__SetError(0, MDA_MALLOC_ERR, kMdaSeverity);
            return nullptr;
        }
        mda__UnpackBlock(image + at, block);
        at += length;
        const auto next = reinterpret_cast<std::intptr_t>(block->next);
        if (next == -1) break;
        // Blocks were written back to back: the next one starts where this one ends.
        if (next != entry->Dloc + static_cast<std::intptr_t>(at))
            return mda__BadImage(blocks, offset);
    }
    mda__TrimImageBuffer();
    const std::size_t count = blocks.size();
    // An entity is a plain block; arrays are checked and moved before the links are followed,
    // so that a link can be told from the array tables it must not lie in.
    if (blocks[0]->type != MDA_MBLOCK_PLAIN) return mda__BadImage(blocks, entry->Dloc);
    for (std::size_t i = 0; i < count; ++i) {
        MDA_MBLOCK* b = blocks[i];
        b->next = i + 1 < count ? blocks[i + 1] : nullptr;
        if (b->type == MDA_MBLOCK_ARRAY && !mda__RelocateArray(b))
            return mda__BadImage(blocks, entry->Dloc);
    }
    for (std::size_t i = 0; i < count; ++i) {
        MDA_MBLOCK* b = blocks[i];
        if (i + 1 == count) {
            b->link = nullptr;
        } else {
            // Every block but the last is reached through a slot: one of the image's words,
            // aligned, inside its holder and past an array's header and tables.
            const std::uint32_t holder = b->spare;
            if (holder >= count) return mda__BadImage(blocks, entry->Dloc);
            const MDA_MBLOCK* h = blocks[holder];
            const std::uintptr_t first =
                kMBlockHdr +
                (h->type == MDA_MBLOCK_ARRAY ? mda__ArrayHdr(blocks[holder])->dataoff : 0);
            const auto within = reinterpret_cast<std::uintptr_t>(b->link);
            if (within < first || within > h->size - sizeof(void*) || within % alignof(void*) != 0)
                return mda__BadImage(blocks, entry->Dloc);
            auto* location = reinterpret_cast<unsigned char*>(blocks[holder]) + within;
            std::uintptr_t k = 0;
            std::memcpy(&k, location, sizeof k);
            if (k != i + 1) return mda__BadImage(blocks, entry->Dloc);
            void* target = mda__CallerAddress(blocks[k]);
            std::memcpy(location, &target, sizeof target);
            b->link = reinterpret_cast<void**>(location);
        }
        b->spare = 0;
    }
    entry->Mloc = mda__Data(blocks[0]);
    mda__TakeCacheSlot(model, entry, mda_PtrNumber(ptr));
    return entry->Mloc;
}
}  // namespace
