/*
 * Fills with value's low byte; counts below one write nothing.
 */
#include <cstring>

#include "kxelib/ugn/ugn.h"

long ugn_FillByte(long count, int value, void* destination) {
    if (count > 0) std::memset(destination, value & 0xFF, static_cast<std::size_t>(count));
    return count;
}
