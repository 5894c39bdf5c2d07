/*
 * Fills in what the model store needs for a DXF model: the dictionary, the callbacks and a zeroed
 * record as user data. dxfi__ModelInfo hands that record out later and dxfi__FreeModel frees it.
 * dxfi_Initialize must have set dxfi__DDF before.
 */
#include <cstdlib>

#include "dxf/dxfi.h"
#include "kxelib/mpm/mpm.h"

KXX_CODE dxfi_InitModelInfo(int /*options*/, MDA_MODEL_INFO* info) {
    info->ddf = dxfi__DDF;
    info->callbacks.parse_file = dxfi__ParseSlot;
    info->callbacks.format_file = dxfi__FormatSlot;
    info->callbacks.after_allocation = dxfi__AllocateModel;
    info->callbacks.restore_begin = dxfi__ReleaseHeader;
    info->callbacks.restore_end = dxfi__RestoreEnd;
    info->callbacks.before_freeing = dxfi__FreeModel;
    info->callbacks.on_current = dxfi__SetCurModel;
    auto* record = static_cast<DXFI_MODEL_INFO*>(std::calloc(1, sizeof(DXFI_MODEL_INFO)));
    info->user_data = record;
    if (record == nullptr) return mpm__SetError(0, DXFI_MALLOC_ERROR, MPM_ERROR);
    // dxfi_InitHeader reads this version when dxfi__AllocateModel fills the header entity.
    record->version = kDxfiInitialVersion;
    record->file_type = KXX_FT_DXF_TEXT;
    return 0;
}
