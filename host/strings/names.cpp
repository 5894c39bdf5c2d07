#include "host/strings/names.h"

#include <algorithm>

#include "host/errors/errors.h"
#include "host/journal/journal.h"

extern "C" {

int crktst(const char* text, const int* len, int*, int*, int* ier, std::size_t text_len) {
    if (int e = host::journal::enter("CRKTST")) return host::fail(ier, e);
    if (*len < 1) return host::fail(ier, host::kBadLength);
    const std::size_t n = std::min<std::size_t>(std::size_t(*len), text_len);
    for (std::size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) return host::fail(ier, host::kBadCharacter);
    }
    return host::succeed(ier);
}

int crkgeo(const int* code, int* ier) {
    if (*code == 0) return host::succeed(ier);
    *ier = host::kNameRefused;
    const int one = 1, none = 0;
    guepar(ier, &one, code, &none, nullptr, &none, nullptr, nullptr, 0);
    return 0;
}

}  // extern "C"
