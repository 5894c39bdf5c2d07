/*
 * Releases what a DXF model holds before it is freed: the header entity, locked since allocation
 * or restore, and the info record.
 */
#include <cstdlib>

#include "dxf/dxfi.h"
#include "kxelib/mda/mda_int.h"

KXX_CODE dxfi__FreeModel(int /*options*/, int model) {
    DXFI_MODEL_INFO* info = dxfi__ModelInfo(model);
    if (info == nullptr) return 0;
    if (info->hdr_ptr != 0) {
        mda_UnlockEntity(0, info->hdr_ptr);
        mda__FreePtr(0, info->hdr_ptr);
    }
    if (dxfi__CurModelInfo == info) dxfi__CurModelInfo = nullptr;
    std::free(info);
    // Makes dxfi__ModelInfo return null, so a repeated call does nothing.
    mda__Model[model].user_data = nullptr;
    return 0;
}
