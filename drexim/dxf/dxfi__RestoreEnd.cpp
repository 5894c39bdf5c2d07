#include "dxf/dxfi.h"

KXX_CODE dxfi__RestoreEnd(int /*options*/, int /*model*/) {
    return 0;
}
