/*
 * Registers the gea catalogue and returns 0, doing nothing else.
 */
#include "kxelib/gdx/gdx.h"

KXX_CODE gea_Initialize() {
    kxx__Register(gea);
    return 0;
}
