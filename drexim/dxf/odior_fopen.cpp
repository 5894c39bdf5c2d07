#include "dxf/odio.h"

std::FILE* odior_fopen(const char* name) {
    std::FILE* f = std::fopen(name, "rb");
    if (f) std::setvbuf(f, nullptr, _IOFBF, odio::kStreamBuffer);
    return f;
}
