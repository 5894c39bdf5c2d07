/*
 * Releases nothing, so blocks still held stay valid; answers 1.
 */
#include "dxf/odio.h"

int odvm_term(void) {
    return 1;
}
