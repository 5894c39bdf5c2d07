/*
 * Returns a paged block to the heap and answers 1 regardless.
 */
#include <cstdlib>

#include "dxf/odio.h"

int odvm_free(void* addr) {
    std::free(addr);
    return 1;
}
