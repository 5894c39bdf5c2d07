#include "kxelib/mda/mda_int.h"

void mda__ChainBlock(void* owner, MDA_MBLOCK* block, void* slot) {
    if (owner == nullptr) {
        block->link = nullptr;
        block->next = nullptr;
        block->flags |= MDA_MBLOCK_INDEPENDENT;
        return;
    }
    MDA_MBLOCK* head = mda__Block(owner);
    block->link = head->link;
    block->next = head->next;
    head->link = static_cast<void**>(slot);
    head->next = block;
    block->flags &= static_cast<std::uint8_t>(~MDA_MBLOCK_INDEPENDENT);
}
