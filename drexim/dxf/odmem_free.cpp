/*
 * Returns a block from odmem_malloc to the heap; null does nothing.
 */
#include <cstdlib>

#include "dxf/odio.h"

void odmem_free(void* block) {
    std::free(block);
}
