/*
 * Returns 0 and frees nothing, since dnfp_ParseFile releases its own state.
 */
#include "dxf/dnfp.h"

KXX_CODE dnfp_Terminate() {
    return 0;
}
