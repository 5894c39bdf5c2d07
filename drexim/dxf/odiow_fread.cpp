/*
 * Reads back items; a short count means end or error.
 */
#include "dxf/odio.h"

std::size_t odiow_fread(void* buf, std::size_t size, std::size_t count, std::FILE* stream) {
    return std::fread(buf, size, count, stream);
}
