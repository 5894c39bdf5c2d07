/*
 * Registers the DNFF messages and clears the default-viewport flag.
 */
#include "dxf/dnff.h"

KXX_CODE dnff_Initialize() {
    kxx__Register(dnff);
    dnff__default_viewport_created = 0;
    return 0;
}
