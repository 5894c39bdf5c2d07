/*
 * Writes items; a count below the one asked means an error.
 */
#include "dxf/odio.h"

std::size_t odiow_fwrite(const void* buf, std::size_t size, std::size_t count, std::FILE* stream) {
    return std::fwrite(buf, size, count, stream);
}
