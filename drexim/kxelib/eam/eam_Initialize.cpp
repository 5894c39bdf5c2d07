/*
 * Registers the EAM catalogue, so that its codes can be reported.
 */
#include "kxelib/eam/eam.h"

KXX_CODE eam_Initialize() {
    kxx__Register(eam);
    return 0;
}
