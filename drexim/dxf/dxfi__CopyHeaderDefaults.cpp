/*
 * Copies entity properties member by member, so a DXF_HDR member not named here keeps its value in
 * the target. The names go over as whole buffers, terminator included.
 */
#include <cstring>

#include "dxf/dxfi.h"

void dxfi__CopyHeaderDefaults(const DXF_HDR* from, DXF_HDR* to) {
    std::memcpy(to->line_type, from->line_type, sizeof to->line_type);
    std::memcpy(to->lay_name, from->lay_name, sizeof to->lay_name);
    to->elevation = from->elevation;
    to->thickness = from->thickness;
    to->ltype_scale = from->ltype_scale;
    to->color = from->color;
    to->space = from->space;
    to->visibility = from->visibility;
    std::memcpy(to->extrusion, from->extrusion, sizeof to->extrusion);
    to->block_flag = from->block_flag;
}
