/*
 * Copies, pads, case-folds and compares character fields given as a pointer and a length, with no
 * terminating NUL looked for. copy_out fills a field to its whole width, and the two comparisons
 * share one loop that takes the letter mapping as an argument, so that they differ in case
 * handling alone. None of the functions keeps state between calls.
 */
#include "host/callconv.h"

#include <algorithm>
#include <cstring>

namespace host {

std::string upper(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = to_upper(c);
    return r;
}

std::string lower(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = to_lower(c);
    return r;
}

void upper_in_place(char* p, std::size_t n) noexcept {
    for (std::size_t i = 0; i < n; ++i) p[i] = to_upper(p[i]);
}

void pad(char* dst, std::size_t n) noexcept {
    if (dst && n) std::memset(dst, ' ', n);
}

bool copy_out(std::string_view src, char* dst, std::size_t n) noexcept {
    if (!dst) return src.empty();
    const std::size_t k = std::min(src.size(), n);
    // memmove: the host allows a field to be copied onto an overlapping one.
    if (k) std::memmove(dst, src.data(), k);
    if (k < n) std::memset(dst + k, ' ', n - k);
    return src.size() <= n;
}

namespace {
template <class Map>
int compare_padded(std::string_view a, std::string_view b, Map map) noexcept {
    const std::size_t n = std::max(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Compared as unsigned char, bytes from 0x80 up sort after the ASCII ones, as memcmp has
        // them.
        const unsigned char ca = static_cast<unsigned char>(map(i < a.size() ? a[i] : ' '));
        const unsigned char cb = static_cast<unsigned char>(map(i < b.size() ? b[i] : ' '));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return 0;
}
}  // namespace

int compare(std::string_view a, std::string_view b) noexcept {
    return compare_padded(a, b, [](char c) { return c; });
}

bool iequal(std::string_view a, std::string_view b) noexcept {
    return compare_padded(a, b, to_upper) == 0;
}

}  // namespace host
