/*
 * Gives a model's info record, or null for a number out of range or a model not in use.
 */
#include "dxf/dxfi.h"
#include "kxelib/mda/mda_int.h"

DXFI_MODEL_INFO* dxfi__ModelInfo(int model) {
    if (model < 1 || model > kMdaMaxModels || !mda__Model[model].in_use) return nullptr;
    return static_cast<DXFI_MODEL_INFO*>(mda__Model[model].user_data);
}
