/*
 * Copies the first header on the stack, or the default header when there is no stack or no entry.
 */
#include "dxf/dxfi.h"

KXX_CODE dxfi_GetFromHeaderStack(int /*options*/, DXF_HDR* header) {
    const auto* top = dxfi__HeaderStack != nullptr
                          ? static_cast<const DXF_HDR*>(olm_GetObject(0, dxfi__HeaderStack, OLM_FIRST))
                          : nullptr;
    dxfi__CopyHeaderDefaults(top != nullptr ? top : &dxfi__DefaultHeader, header);
    return 0;
}
