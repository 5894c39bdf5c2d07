/*
 * Finds a block of the current model by its bname, ignoring case.
 */
#include <cstddef>

#include "dxf/dxfi.h"

KXX_CODE dxfi_FindBlockByName(const char* name, MDA_PTR* found) {
    return dxfi__FindByName(DXF_BLOCK_TF, offsetof(dxf_block, bname), name, found);
}
