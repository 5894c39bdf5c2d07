/*
 * Registers the DMAP message family and reports success.
 */
#include "dxf/dxfi.h"

KXX_CODE dmap_Initialize() {
    kxx__Register(dmap);
    return 0;
}
