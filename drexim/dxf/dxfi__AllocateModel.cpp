// After allocation: the model's header entity, left locked for writing with its defaults.
#include "dxf/dxfi.h"

KXX_CODE dxfi__AllocateModel(int /*options*/, int model) {
    DXFI_MODEL_INFO* info = dxfi__ModelInfo(model);
    if (info == nullptr) return 0;
    void* entity = nullptr;
    MDA_PTR ptr = 0;
    if (mda_AllocateEntity2(MDA_ALLOC_NOCACHE, mda__CurModelNum, DXF_HEADER_TF, &entity, &ptr) != 0)
        return 0;
    info->hdr_ptr = ptr;
    info->hdr_addr = static_cast<dxf_header*>(entity);
    dxfi_InitHeader(0, info->hdr_addr);
    return 0;
}
