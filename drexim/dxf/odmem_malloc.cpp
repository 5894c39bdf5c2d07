/*
 * Takes an uninitialized block from the heap, null if none is left.
 */
#include <cstdlib>

#include "dxf/odio.h"

void* odmem_malloc(std::size_t size) {
    return std::malloc(size);
}
