#include "kxelib/mda/mda_int.h"

KXX_CODE mda__RelocatePtrs(MDA_MBLOCK* owner, void* old_data, MDA_MBLOCK* old_block, void* new_data,
                           MDA_MBLOCK* new_block) {
    auto* old_begin = static_cast<unsigned char*>(old_data);
    auto* old_end = old_begin + (old_block->size - kMBlockHdr);
    const std::ptrdiff_t delta = static_cast<unsigned char*>(new_data) - old_begin;
    for (MDA_MBLOCK* b = owner; b != nullptr && b->next != nullptr;) {
        auto* link = reinterpret_cast<unsigned char*>(b->link);
        if (link >= old_begin && link < old_end) b->link = reinterpret_cast<void**>(link + delta);
        if (b->next == old_block) {
            b->next = new_block;
            new_block->next = old_block->next;
            b = old_block;  // its successors follow the new block now
            continue;
        }
        b = b->next;
    }
    return 0;
}
