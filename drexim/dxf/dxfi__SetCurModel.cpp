#include "dxf/dxfi.h"
#include "kxelib/mda/mda_int.h"

// Also called while the model is being allocated, before it counts as in use.
KXX_CODE dxfi__SetCurModel(int model) {
    dxfi__CurModelInfo = model >= 1 && model <= kMdaMaxModels
                             ? static_cast<DXFI_MODEL_INFO*>(mda__Model[model].user_data)
                             : nullptr;
    return 0;
}
