/*
 * Keeps the default attribute record. Color 256 and "BYLAYER" are the values that TakeLayer
 * replaces with the layer's own, and the identity matrix is what placements are composed onto.
 */
#include "dxf/dxfi.h"
#include "kxelib/mth/mth.h"

static_assert(sizeof(DXFI_ATTR) == 208);

DXFI_ATTR dxfi__DefaultAttr{};

void dxfi__SetDefaultAttr() {
    dxfi__DefaultAttr = DXFI_ATTR{};
    dxfi__DefaultAttr.color = 256;
    dxfi__CopyName(dxfi__DefaultAttr.line_type, sizeof dxfi__DefaultAttr.line_type, "BYLAYER");
    dxfi__CopyName(dxfi__DefaultAttr.layer, sizeof dxfi__DefaultAttr.layer, "0");
    dxfi__DefaultAttr.ltype_scale = 1.0;
    mth_GetIdentMatrix(3, 4, dxfi__DefaultAttr.matrix);
}
