// Until the drawing reader is built: the model gets its header entity when it has none, as the
// reader gives it before the header section, and the read is refused with the reader's text.
#include "dxf/dnfp.h"
#include "kxelib/mpm/mpm.h"

KXX_CODE dnfp_ParseFile(int /*options*/, const char* /*file*/, void* /*probe*/,
                        DXFI_ENTITY_FUNC /*func*/) {
    DXFI_MODEL_INFO* info = dxfi__ModelInfo(mda__CurModelNum);
    if (info == nullptr) return mpm__SetError(0, DXFI_NULL_MEMPTR, MPM_ERROR);
    if (info->hdr_ptr == 0) {
        void* entity = nullptr;
        if (KXX_CODE rc = mda_AllocateEntity2(MDA_ALLOC_NOCACHE, mda__CurModelNum, DXF_HEADER_TF,
                                              &entity, &info->hdr_ptr);
            rc != 0)
            return rc;
        info->hdr_addr = static_cast<dxf_header*>(entity);
        dxfi_InitHeader(0, info->hdr_addr);
    }
    return mpm__SetError(0, DXFI_TRELLIFORM_ERR, MPM_ERROR, "No drawing reader is available.");
}
