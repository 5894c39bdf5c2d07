#include "dxf/dnfp.h"

KXX_CODE dnfp_Initialize() {
    return 0;
}
