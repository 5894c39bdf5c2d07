#include "host/strings/concat.h"

#include <algorithm>
#include <cstring>

#include "host/journal/journal.h"

extern "C" {

int crkcct(const char* a, const int* alen, const char* b, const int* blen, char* out, int* outlen, int* err,
           std::size_t, std::size_t, std::size_t out_len) {
    *outlen = 0;
    if (int e = host::journal::enter("CRKCCT")) return *err = e, 1;
    if (*alen < 0 || *blen < 0) return *err = 1, 1;
    const std::size_t na = std::min<std::size_t>(std::size_t(*alen), out_len);
    const std::size_t nb = std::min<std::size_t>(std::size_t(*blen), out_len - na);
    // b first: it may lie behind a inside out.
    std::memmove(out + na, b, nb);
    if (out != a) std::memmove(out, a, na);
    std::memset(out + na + nb, ' ', out_len - na - nb);
    *outlen = int(na + nb);
    *err = (na + nb < std::size_t(*alen) + std::size_t(*blen)) ? 7 : 0;
    return *err != 0;
}

}  // extern "C"
