/*
 * Hands out the default entity header, whatever the header stack holds.
 */
#include "dxf/dxfi.h"

KXX_CODE dxfi_GetDefaultHeader(int /*options*/, DXF_HDR* header) {
    dxfi__CopyHeaderDefaults(&dxfi__DefaultHeader, header);
    return 0;
}
