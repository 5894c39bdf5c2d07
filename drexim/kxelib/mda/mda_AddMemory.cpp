/*
 * Hands a block that heads its own chain over to an entity. Both checks come before the first
 * write, so a refused block leaves the slot and the owner's chain untouched.
 */
#include <cstring>

#include "kxelib/mda/mda_int.h"

KXX_CODE mda_AddMemory(int options, void* owner, void* data, void* slot) {
    MDA_MBLOCK* block = mda__BlockOf(data, (options & MDA_ADD_ARRAY) != 0);
    if (std::memcmp(block->magic, kMdaMagic, sizeof block->magic) != 0)
        return mpm__SetError(0, MDA_BAD_MBLOCK, kMdaSeverity, static_cast<void*>(block));
    if (!(block->flags & MDA_MBLOCK_INDEPENDENT))
        return mpm__SetError(0, MDA_NOT_IND_MBLOCK, kMdaSeverity);
    *static_cast<void**>(slot) = data;
    mda__ChainBlock(owner, block, slot);
    return 0;
}
