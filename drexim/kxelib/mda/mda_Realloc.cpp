#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "kxelib/mda/mda_int.h"

KXX_CODE mda_Realloc(int options, void* owner, void* old, std::size_t size, void* slot) {
    if (old == nullptr) return mda_Malloc(options, owner, size, slot);
    MDA_MBLOCK* old_block = mda__Block(old);
    MDA_MBLOCK* block = nullptr;
    if (KXX_CODE rc = mda__AllocateMBlock(options, size, &block); rc != 0) return rc;
    block->type = MDA_MBLOCK_PLAIN;
    block->flags = old_block->flags;
    void* data = mda__Data(block);
    *static_cast<void**>(slot) = data;
    if (owner != nullptr) {
        mda__RelocatePtrs(mda__Block(owner), old, old_block, data, block);
    } else {
        block->next = old_block->next;
    }
    block->link = old_block->link;
    std::memcpy(data, old, std::min<std::size_t>(size, old_block->size - kMBlockHdr));
    std::free(old_block);
    return 0;
}
