#include "host/strings/concat.h"

#include <algorithm>
#include <cstring>

#include "host/journal/journal.h"

extern "C" {

int crkcct(const char* a, const int* alen, const char* b, const int* blen, char* out, int* outlen, int* err,
           std::size_t, std::size_t, std::size_t out_len) {
    // The lengths may be the caller's outlen itself.
    const int la = *alen, lb = *blen;
    *outlen = 0;
    if (int e = host::journal::enter("CRKCCT")) return *err = e, 1;
    if (la < 0 || lb < 0) return *err = 1, 1;
    const std::size_t na = std::min<std::size_t>(std::size_t(la), out_len);
    const std::size_t nb = std::min<std::size_t>(std::size_t(lb), out_len - na);
    // b first: it may lie behind a inside out.
    std::memmove(out + na, b, nb);
    if (out != a) std::memmove(out, a, na);
    std::memset(out + na + nb, ' ', out_len - na - nb);
    *outlen = int(na + nb);
    *err = (na + nb < std::size_t(la) + std::size_t(lb)) ? 7 : 0;
    return *err != 0;
}

}  // extern "C"
