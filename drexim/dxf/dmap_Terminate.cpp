/*
 * Does no work and returns 0, leaving the registration alone.
 */
#include "dxf/dxfi.h"

KXX_CODE dmap_Terminate() {
    return 0;
}
