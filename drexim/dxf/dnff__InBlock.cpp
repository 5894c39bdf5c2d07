#include "dxf/dnff.h"

// The reader marks an entity of a block with 1, the export with "Y": either belongs to a block.
bool dnff__InBlock(const DXF_HDR& hdr) {
    return hdr.block_flag != 0;
}
