/*
 * Has nothing to set up for heap-backed paging and answers 1.
 */
#include "dxf/odio.h"

int odvm_init(void) {
    return 1;
}
