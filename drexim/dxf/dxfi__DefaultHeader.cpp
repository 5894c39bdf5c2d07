/*
 * Keeps the default entity header and the header stack, which dxfi_Initialize fills from it.
 */
#include <cstring>

#include "dxf/dxfi.h"

DXF_HDR dxfi__DefaultHeader{};
OLM_LIST* dxfi__HeaderStack = nullptr;

void dxfi__SetDefaultHeader() {
    dxfi__DefaultHeader = DXF_HDR{};
    dxfi__CopyName(dxfi__DefaultHeader.line_type, sizeof dxfi__DefaultHeader.line_type, "BYLAYER");
    dxfi__CopyName(dxfi__DefaultHeader.lay_name, sizeof dxfi__DefaultHeader.lay_name, "0");
    dxfi__DefaultHeader.ltype_scale = 1.0;
    dxfi__DefaultHeader.color = 256;
    // With the zeroed X and Y this is the +Z direction, for which entity and world coordinates
    // coincide.
    dxfi__DefaultHeader.extrusion[2] = 1.0;
}
