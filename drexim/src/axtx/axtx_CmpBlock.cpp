/*
 * Orders two records by the signed 32-bit integer at byte offset 12, copied out so that alignment
 * does not matter.
 */
#include <cstdint>
#include <cstring>

#include "axtx/axtx_utils.h"

int axtx_CmpBlock(const void* a, const void* b) {
    std::int32_t x, y;
    std::memcpy(&x, static_cast<const char*>(a) + 12, 4);
    std::memcpy(&y, static_cast<const char*>(b) + 12, 4);
    return x < y ? -1 : x > y;
}
