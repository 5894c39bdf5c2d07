/*
 * Registers the gcc module and returns 0 in every case.
 */
#include "kxelib/gdx/gdx.h"

KXX_CODE gcc_Initialize() {
    kxx__Register(gcc);
    return 0;
}
