// The model kind's format slot: the store's callers hand no entity function.
#include "dxf/dxfi.h"

KXX_CODE dxfi__FormatSlot(int options, int model, const char* file, int /*reserved*/) {
    return dxfi_FormatFile(options, model, file, nullptr);
}
