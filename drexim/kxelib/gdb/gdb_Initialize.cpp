/*
 * Registers the GDB message catalogue with kxx, then returns 0.
 */
#include "kxelib/gdx/gdx.h"

KXX_CODE gdb_Initialize() {
    kxx__Register(gdb);
    return 0;
}
