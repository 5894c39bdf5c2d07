/*
 * Returns 0 and leaves the registration from dgdx_Initialize as it is.
 */
#include "dxf/dgdx.h"

KXX_CODE dgdx_Terminate() {
    return 0;
}
