#include "dxf/dxcr.h"
#include "kxelib/mpm/mpm.h"

KXX_CODE dxcr__InvalidArg() {
    return mpm__SetError(0, DXCR_INVALID_ARG, MPM_ERROR);
}
