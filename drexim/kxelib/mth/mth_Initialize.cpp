/*
 * Registers mth through kxx__Register and then returns 0.
 */
#include "kxelib/mth/mth_int.h"

KXX_CODE mth_Initialize() {
    kxx__Register(mth);
    return 0;
}
