/*
 * Does no work and returns 0, whatever the writer's state.
 */
#include "dxf/dnff.h"

KXX_CODE dnff_Terminate() {
    return 0;
}
