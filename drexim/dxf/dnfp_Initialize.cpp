/*
 * Passes dnfp to kxx__Register and returns 0, with no other setup.
 */
#include "dxf/dnfp.h"

KXX_CODE dnfp_Initialize() {
    kxx__Register(dnfp);
    return 0;
}
