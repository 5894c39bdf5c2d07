#include "dxf/dxcr.h"

// The name given after the block-name rule, or without one the name of the block entity.
void dxcr__BlockName(char* given, MDA_PTR block, char* field, std::size_t size) {
    if (given != nullptr) {
        dxcr__CheckBlockName(given);
        dxfi__CopyName(field, size, given);
        return;
    }
    void* b = nullptr;
    if (block == 0 || mda_LockEntity(0, block, &b) != 0) return;
    dxfi__CopyName(field, size, static_cast<const dxf_block*>(b)->bname);
    mda_UnlockEntity(0, block);
}
