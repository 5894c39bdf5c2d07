// Connection options: named values stored before a connect and handed to the driver as one buffer
// of entries (16-bit length = 10 + value length, 8-character name, value), ended by a 0 length.
#include <cstring>

#include "host/endian.h"
#include "qdbfront/runtime/trace.h"
#include "qdbfront/sql/driver_calls.h"
#include "qdbfront/sql/internal.h"
#include "qdbfront/sql/sql.h"

namespace {

constexpr int kBuf = 500;

qdb::sql::SqlAreas& s() { return qdb::sql::sa(); }
int entry_len(int p) { return std::int16_t(host::load_be16(s().opt_buf + p - 1)); }
void set_len(int p, int n) { host::store_be16(s().opt_buf + p - 1, std::uint16_t(n)); }

// An empty list has its end marker at positions 1-2.
void ensure_list() {
    if (s().opt_end == 0) {
        set_len(1, 0);
        s().opt_end = 2;
    }
}

}  // namespace

extern "C" {

int dbcopw(const char* varnam, const char* varval, const int* vallen, int* ier, std::size_t varnam_len,
           std::size_t varval_len) {
    const bool secret = std::memcmp(varnam, "PASSWORD", 8) == 0 || std::memcmp(varnam, "USER", 4) == 0;
    if (secret) qdb::trace('B', "DBCOPW", 2, {{varnam, "VARNAM", 'C', varnam_len}, {vallen, "VALLEN", 'I'}});
    else qdb::trace('B', "DBCOPW", 3, {{varnam, "VARNAM", 'C', varnam_len}, {varval, "VARVAL", 'C', varval_len}, {vallen, "VALLEN", 'I'}});
    const int n = *vallen;
    *ier = 0;
    if (n < 0 || n > 64) {
        *ier = 63;
    } else {
        if (n > 0 && std::memcmp(varnam, "PASSWORD", 8) == 0) s().pw_flag = 1;
        if (n > 0 && std::memcmp(varnam, "USER", 4) == 0) s().user_flag = 1;
        ensure_list();
        int p = 1;
        for (;;) {
            if (p + 1 > s().opt_end) {
                *ier = 69;
                break;
            }
            const int l = entry_len(p);
            if (l == 0) {
                if (p + 10 + n + 1 > kBuf) {
                    *ier = 62;
                    break;
                }
                set_len(p, 10 + n);
                std::memcpy(s().opt_buf + p + 1, varnam, 8);
                std::memcpy(s().opt_buf + p + 9, varval, std::size_t(n));
                set_len(p + 10 + n, 0);
                s().opt_end = p + 10 + n + 1;
                break;
            }
            if (l < 10 || p + l > kBuf) {
                *ier = 69;
                break;
            }
            if (std::memcmp(s().opt_buf + p + 1, varnam, 8) == 0) {
                *ier = 61;
                break;
            }
            p += l;
        }
    }
    qdb::trace('A', "DBCOPW", 1, {{ier, "IER", 'I'}});
    return 0;
}

int dbcops(const char* varnam, char* varval, int* vallen, int* ier, std::size_t, std::size_t varval_len) {
    *ier = 60;
    if (s().opt_end == 0) return 0;
    int p = 1;
    for (;;) {
        if (p + 1 > s().opt_end) return *ier = 69, 0;
        const int l = entry_len(p);
        if (l == 0) return *ier = 60, 0;
        if (l < 10 || p + l > kBuf) return *ier = 69, 0;
        if (std::memcmp(s().opt_buf + p + 1, varnam, 8) == 0) {
            *vallen = l - 10;
            qdb::put_fixed(varval, varval_len, std::string_view(s().opt_buf + p + 9, std::size_t(l - 10)));
            return *ier = 0, 0;
        }
        p += l;
    }
}

int dbcopd(const void*, int* ier) {
    s().opt_end = 0;
    std::memset(s().opt_buf, 0, sizeof s().opt_buf);
    return *ier = 0, 0;
}

int dbcopc(int* ier) {
    ensure_list();
    int end = s().opt_end, code = 0;
    qdb::sql::drv::dbcopt(s().opt_buf, &end, &code, kBuf);
    *ier = code;
    return 0;
}

}  // extern "C"
