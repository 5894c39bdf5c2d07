#include "kxelib/mda/mda_int.h"

KXX_CODE mda_Malloc(int options, void* owner, std::size_t size, void* slot) {
    MDA_MBLOCK* block = nullptr;
    if (KXX_CODE rc = mda__AllocateMBlock(options, size, &block); rc != 0) return rc;
    block->type = MDA_MBLOCK_PLAIN;
    *static_cast<void**>(slot) = mda__Data(block);
    mda__ChainBlock(owner, block, slot);
    return 0;
}
