/*
 * Registers the message catalogue and starts with no dictionary or counters.
 */
#include "kxelib/ddf/ddf_int.h"

KXX_CODE ddf_Initialize() {
    kxx__Register(ddf);
    ddf__Current = nullptr;
    ddf__ClearTFCache();
    ddf__Counters = nullptr;
    return 0;
}
