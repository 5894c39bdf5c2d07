// The model kind's parse slot: the store's callers hand no entity function.
#include "dxf/dxfi.h"

KXX_CODE dxfi__ParseSlot(int options, int model, const char* file, int /*reserved*/) {
    return dxfi_ParseFile(options, model, file, nullptr);
}
