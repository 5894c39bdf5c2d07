#include "dxf/dxcr.h"

KXX_CODE dxcr_Initialize(int /*options*/) {
    kxx__Register(dxcr);
    return 0;
}
