/*
 * Ties an attribute stack to DXFI_ATTR records, their default and dxfi__SetAttr.
 */
#include "dxf/dxfi.h"

KXX_CODE dxfi_InitAttrInfo(int /*options*/, EAM_ATTR_INFO* info) {
    info->flags = 0;
    info->size = sizeof(DXFI_ATTR);
    info->procedure = dxfi__SetAttr;
    info->default_attr = &dxfi__DefaultAttr;
    return 0;
}
