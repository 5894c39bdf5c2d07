/*
 * Takes a paged block from the heap; null when that fails.
 */
#include <cstdlib>

#include "dxf/odio.h"

void* odvm_malloc(std::size_t size) {
    return std::malloc(size);
}
