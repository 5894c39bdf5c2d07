// Two services on descriptor areas: the number of variables described, and one variable's type,
// length, data and indicator positions and name.
#include <cstring>

#include "host/arena/arena.h"
#include "host/endian.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"

namespace {
// A header of 16 bytes is followed by entries of 44 bytes: type at 0, length at 2, data address at
// 4, indicator address at 8, and from 12 on the name, as a two-byte length and 30 characters.
constexpr int kHeader = 16, kVar = 44;
}

extern "C" {

int dbsqrs(const void* sqlda, int* ncol, int* ier) {
    *ncol = static_cast<std::int16_t>(host::load_be16(static_cast<const char*>(sqlda) + 14));
    *ier = 0;
    return 0;
}

int dbsqrf(const void* sqlda, const int* icol, const void* base, int* itype, int* ilen, int* idata, int* iind,
           char* name, int* ier, size_t name_len) {
    const auto* a = static_cast<const char*>(sqlda);
    const int n = static_cast<std::int16_t>(host::load_be16(a + 12));
    // The limit is the halfword at offset 12, not the one at 14 that dbsqrs returns. Outside it
    // nothing but ier is set.
    if (*icol < 1 || *icol > n) return *ier = -1, 0;
    // Columns count from 1: column 1 starts at byte 16, column 2 at byte 60.
    const char* v = a + kHeader + kVar * (*icol - 1);
    *itype = static_cast<std::int16_t>(host::load_be16(v));
    *ilen = static_cast<std::int16_t>(host::load_be16(v + 2));
    // The subtraction is done in 64 bits, so two 32-bit addresses far apart cannot overflow before
    // the cast.
    const auto b = static_cast<std::int64_t>(host::a32(base));
    *idata = static_cast<int>(static_cast<std::int64_t>(host::load_be32(v + 4)) - b);
    *iind = static_cast<int>(static_cast<std::int64_t>(host::load_be32(v + 8)) - b);
    *ier = 0;
    const int nl = static_cast<std::int16_t>(host::load_be16(v + 12));
    // A negative name length leaves name untouched, though type, length and positions are already
    // stored.
    if (nl < 0) return *ier = -2, 0;
    char src[32];
    std::memcpy(src, v + 12, 32);
    // An overlong name is still delivered, cut to 30 characters in the local copy, with ier = -2;
    // the descriptor itself is not changed.
    if (nl > 30) {
        qdb::vc_set_prefix(src, 30);
        *ier = -2;
    }
    int code = 0;
    dbk2se(name, src, &code, name_len, sizeof src);
    return 0;
}

}  // extern "C"
