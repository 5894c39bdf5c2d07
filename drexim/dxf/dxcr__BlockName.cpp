#include "dxf/dxcr.h"

// The name given after the block-name rule, or without one the name of the block entity.
void dxcr__BlockName(char* given, MDA_PTR block, char* field, std::size_t size) {
    if (given != nullptr) {
        dxcr__CheckBlockName(given);
        dxfi__CopyName(field, size, given);
        return;
    }
    // Only a block's record holds a block name where it is read.
    int type = 0;
    int form = 0;
    if (block == 0 || mda_ReadTypeForm(block, &type, &form) != 0) return;
    const MDA_TF tf = ddf_MakeTF(static_cast<unsigned>(type), static_cast<unsigned>(form));
    if (tf != DXF_BLOCK_TF && tf != DXF_BLOCK_EXT_TF) return;
    void* b = nullptr;
    if (mda_LockEntity(0, block, &b) != 0) return;
    dxfi__CopyName(field, size, static_cast<const dxf_block*>(b)->bname);
    mda_UnlockEntity(0, block);
}
