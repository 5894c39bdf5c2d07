#include "dxf/dxcr.h"

KXX_CODE dxcr_Terminate(int /*options*/) {
    return 0;
}
