#include <cstring>

#include "kxelib/ugn/ugn.h"

// A copy in the given direction: a forward copy onto an overlapping destination above its
// source repeats the leading bytes, as callers that fill a pattern expect.
void ugn_MoveByte(long count, const void* source, void* destination) {
    const auto* src = static_cast<const unsigned char*>(source);
    auto* dst = static_cast<unsigned char*>(destination);
    const bool backward = count < 0;
    const std::size_t n = static_cast<std::size_t>(backward ? -count : count);
    if (n == 0 || src == dst) return;
    const bool overlap = dst < src + n && src < dst + n;
    if (!overlap || (backward ? dst > src : dst < src)) {
        std::memmove(dst, src, n);
    } else if (backward) {
        for (std::size_t i = n; i-- > 0;) dst[i] = src[i];
    } else {
        for (std::size_t i = 0; i < n; ++i) dst[i] = src[i];
    }
}
