/*
 * Both start null; dxfi_Initialize sets the dictionary and resets the model record.
 */
#include "dxf/dxfi.h"

const DDF* dxfi__DDF = nullptr;
DXFI_MODEL_INFO* dxfi__CurModelInfo = nullptr;
