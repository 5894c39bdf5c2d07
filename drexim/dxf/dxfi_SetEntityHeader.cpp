/*
 * Gives an entity the properties of the first header on the header stack and, with
 * DXFI_CLEAR_HANDLES, wipes its handles and frees its extended data.
 */
#include <cstring>

#include "dxf/dxfi.h"

namespace {
// The extended data's blocks: the texts, each application's groups, the applications.
void FreeXdata(void* entity, DXF_XED& xed) {
    // Freed from the inside out: the text pointers lie in the group blocks, and the pointers to
    // those lie in the application block.
    for (MDA_COUNT a = 0; xed.appxdata != nullptr && a < xed.napps; ++a) {
        DXF_APPXDATA& app = xed.appxdata[a];
        for (MDA_COUNT g = 0; app.xdata != nullptr && g < app.ngroups; ++g)
            if (app.xdata[g].gc_data.selector == DXFI_XD_TEXT && app.xdata[g].gc_data.tval)
                mda_Free(0, entity, app.xdata[g].gc_data.tval);
        if (app.xdata != nullptr) mda_Free(0, entity, app.xdata);
    }
    if (xed.appxdata != nullptr) mda_Free(0, entity, xed.appxdata);
    // Count and pointer are cleared together, so a second call finds nothing to free.
    xed.napps = 0;
    xed.appxdata = nullptr;
}
}  // namespace

KXX_CODE dxfi_SetEntityHeader(int options, void* entity) {
    dxf_any* e = dxfi__Entity(entity);
    dxfi_GetFromHeaderStack(0, &e->dxfhdr);
    if (options & DXFI_CLEAR_HANDLES) {
        std::memset(e->dxfsubhdr.handle, 0, 8);
        std::memset(e->dxfsubhdr.owner_handle, 0, 8);
        FreeXdata(entity, e->dxfxed);
    }
    return 0;
}
