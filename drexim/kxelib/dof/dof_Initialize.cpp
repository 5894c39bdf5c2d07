/*
 * Hands dof to kxx__Register and then reports success in every case.
 */
#include "kxelib/dof/dof_int.h"

KXX_CODE dof_Initialize() {
    kxx__Register(dof);
    return 0;
}
