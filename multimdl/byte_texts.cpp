// Bytes written as hexadecimal text and read back, and characters of a buffer replaced or shifted.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

#include "multimdl/multimdl.h"

namespace {

int hex_digit(unsigned char c) noexcept {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

extern "C" {

int codedec(const int* mode, const int* length, const void* input, void* output) {
    if (*length <= 0) return 0;
    const auto* in = static_cast<const unsigned char*>(input);
    auto* out = static_cast<unsigned char*>(output);
    const std::size_t n = static_cast<std::size_t>(*length);
    if (*mode == 0) {
        static constexpr char kDigits[] = "0123456789abcdef";
        for (std::size_t k = 0; k < n; ++k) {
            out[2 * k] = static_cast<unsigned char>(kDigits[in[k] >> 4]);
            out[2 * k + 1] = static_cast<unsigned char>(kDigits[in[k] & 15]);
        }
        return 0;
    }
    // The pairs are taken from the end: of an odd count, the first character is left unread. A pair
    // that is not hexadecimal leaves its byte as it was. The text is read from a copy, as the bytes
    // may be written over it.
    const std::unique_ptr<unsigned char[]> copy(new (std::nothrow) unsigned char[n]);
    if (!copy) return 0;
    std::memcpy(copy.get(), in, n);
    const std::size_t bytes = n / 2;
    for (std::size_t k = bytes; k-- > 0;) {
        const std::size_t at = n - 2 * (bytes - k);
        const int hi = hex_digit(copy[at]), lo = hex_digit(copy[at + 1]);
        if (hi >= 0 && lo >= 0) out[k] = static_cast<unsigned char>(hi * 16 + lo);
    }
    return 0;
}

int chdecal(const char* set, const int* set_len, char* buffer, const int* buffer_len, const char* replacement,
            const int* shift, std::size_t set_size, std::size_t buffer_size, std::size_t replacement_size) {
    if (*set_len < 1 || *buffer_len < 1) return 0;
    const std::size_t ns = std::min(static_cast<std::size_t>(*set_len), set_size);
    const std::size_t nb = std::min(static_cast<std::size_t>(*buffer_len), buffer_size);
    const char with = replacement_size > 0 ? replacement[0] : ' ';
    for (std::size_t s = 0; s < ns; ++s)
        for (std::size_t k = 0; k < nb; ++k)
            if (buffer[k] == set[s])
                buffer[k] = *shift != 0 ? static_cast<char>(static_cast<unsigned char>(set[s]) + *shift) : with;
    return 0;
}

}  // extern "C"
