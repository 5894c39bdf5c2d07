/*
 * Opens a file in the caller's mode, fully buffered; null on failure.
 */
#include "dxf/odio.h"

std::FILE* odiow_fopen(const char* name, const char* mode) {
    std::FILE* f = std::fopen(name, mode);
    if (f) std::setvbuf(f, nullptr, _IOFBF, odio::kStreamBuffer);
    return f;
}
