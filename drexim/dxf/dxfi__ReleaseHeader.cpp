// Before a saved model is restored into the model: its header entity is unlocked and deleted.
#include "dxf/dxfi.h"

KXX_CODE dxfi__ReleaseHeader(int /*options*/, int model) {
    DXFI_MODEL_INFO* info = dxfi__ModelInfo(model);
    if (info == nullptr || info->hdr_ptr == 0) return 0;
    const KXX_CODE unlocked = mda_UnlockEntity(0, info->hdr_ptr);
    const KXX_CODE deleted = mda__FreePtr(0, info->hdr_ptr);
    info->hdr_ptr = 0;
    info->hdr_addr = nullptr;
    return unlocked != 0 ? unlocked : deleted;
}
