/*
 * Registers the dgdx module record and returns 0 without a check.
 */
#include "dxf/dgdx.h"

KXX_CODE dgdx_Initialize() {
    kxx__Register(dgdx);
    return 0;
}
