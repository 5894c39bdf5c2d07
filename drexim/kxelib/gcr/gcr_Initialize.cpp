/*
 * Registers the gcr module with kxx__Register and reports success.
 */
#include "kxelib/gdx/gdx.h"

KXX_CODE gcr_Initialize() {
    kxx__Register(gcr);
    return 0;
}
