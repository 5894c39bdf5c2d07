// The file input stream (kind 9): a stream file read back record by record in place, long rows
// joined, headers and append marks skipped, descriptions found again by their number.
#include <climits>
#include <cstring>
#include <string>

#include "host/arena/arena.h"
#include "host/endian.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/streams/areas.h"
#include "qdbfront/streams/streams.h"

namespace {

using namespace qdb::streams;

constexpr int kMaxRecord = 32767;
constexpr int kJoinStep = 32752;

std::string name_of(int u) { return std::string(slot_name(u)); }
bool layer_ok() { return reg().work.dbcod == kInProgress; }
std::string head21(const char* b, int len) {
    return std::string(b, static_cast<std::size_t>(len < 0 ? 0 : len < 21 ? len : 21));
}

// The buffer of at least n bytes, 3 bytes past a word boundary; false with the work DBCA's error.
bool grow(int u, int n) {
    Woroco& w = reg();
    const int three = 3;
    int handle = w.numalo[u], pos = 0;
    dbaltx(w.cbufer, &three, &n, &pos, &handle, &w.work);
    if (w.work.dbcod != 0) return false;
    w.numalo[u] = handle;
    w.idecal[u] = pos;
    w.ilbufr[u] = n;
    return true;
}

void release(int u) {
    Woroco& w = reg();
    qdb::Dbca scratch;
    const std::string nm = name_of(u);
    foclos(&u, nm.data(), &scratch, 18);
    int handle = w.numalo[u];
    if (handle != 0) dbdete(&handle, &scratch);
    free_slot(u);
}

// Reads the next record whole into the buffer (growing it for records it cut). Gives 0, or the
// error reported.
int read_one(int u, int* len) {
    Woroco& w = reg();
    const std::string nm = name_of(u);
    for (;;) {
        int cap = w.ilbufr[u];
        foread(&u, nm.data(), &cap, unit_storage(u), len, &w.work, 18, static_cast<std::size_t>(cap));
        if (w.work.dbcod == kEndOfFile) {
            w.iposfc[u] = w.iposfc[u] + 1;
            areas().eof_reads[u] += 1;
            return kind_report("DOXXXX", 610, {pnum(w.iposfc[u])});
        }
        if (!layer_ok()) return pass_work();
        if (*len < cap) {
            areas().last_len[u] = *len;
            areas().eof_reads[u] = 0;
            return 0;
        }
        if (cap >= kMaxRecord) return kind_report("DOXXXX", 9890, {pnum(w.iposfc[u])});
        if (!grow(u, cap * 2 < kMaxRecord ? cap * 2 : kMaxRecord)) return pass_work();
        foback(&u, nm.data(), &w.work, 18);
        if (!layer_ok()) return pass_work();
    }
}

// Joins the pieces of a long row whose first piece (len bytes) is in the buffer.
int join_row(int u, int* len) {
    Woroco& w = reg();
    const std::string nm = name_of(u);
    long long j = *len;
    for (;;) {
        if (j + kJoinStep > w.ilbufr[u]) {
            // Grows by at least the bytes it holds, so that a long row is joined in linear time.
            const long long have = w.ilbufr[u];
            const long long want = have + (have > kJoinStep ? have : kJoinStep);
            if (want > INT_MAX / 2) return kind_report("DOXXXX", 9890, {pnum(w.iposfc[u])});
            if (!grow(u, static_cast<int>(want))) return pass_work();
        }
        char* b = unit_storage(u);
        int cap = kJoinStep, got = 0;
        foread(&u, nm.data(), &cap, b + j, &got, &w.work, 18, static_cast<std::size_t>(cap));
        if (!layer_ok()) return pass_work();
        w.iposfc[u] = w.iposfc[u] + 1;
        if (got < 5 || (b[j] != 'X' && b[j] != 'D'))
            return kind_report("DOXXXX", 660, {ptext(head21(b + j, got)), pnum(w.iposfc[u])});
        const char kind = b[j];
        std::memmove(b + j, b + j + 5, static_cast<std::size_t>(got - 5));
        j += got - 5;
        if (kind == 'D') break;
    }
    *len = static_cast<int>(j);
    return 0;
}

void hand_over(int u, const char* cbase, int first, int len, char type, int number, int* ixrec, int* ilxxxx,
               int* nocoro, char* ctypen) {
    const host::A32 at = host::a32(unit_storage(u) + first);
    int off = 0;
    tsadr(cbase, &at, &off);
    *ixrec = off + 1;
    *ilxxxx = len;
    *nocoro = number;
    *ctypen = type;
}

// An application record handed over: its length field must be above 0 and lie in the record.
int hand_over_app(int u, int len, const char* cbase, int* ixrec, int* ilxxxx, int* nocoro, char* ctypen) {
    const char* b = unit_storage(u);
    const auto l = static_cast<std::int32_t>(host::load_be32(b + 17));
    if (l <= 0 || l > len - 13)
        return kind_report("DOXXXX", 650, {pnum(l), pnum(reg().iposfc[u]), ptext(head21(b, len))});
    hand_over(u, cbase, 13, l, 'A', reg().iposfc[u], ixrec, ilxxxx, nocoro, ctypen);
    return 0;
}

}  // namespace

extern "C" {

int doopen(const char* cddnam, const int* ilunit, int* iretco, size_t cddnam_len) {
    *iretco = 0;
    Woroco& w = reg();
    const int u = *ilunit;
    const std::string nm = qdb::fixed(std::string_view(cddnam, cddnam_len < 18 ? cddnam_len : 18), 18);
    int open = 0;
    foinqu(&u, nm.data(), &open, &w.work, 18);
    if (!layer_ok()) {
        *iretco = pass_work();
        return 0;
    }
    if (open) {
        *iretco = kind_report("DOOPEN", 680);
        return 0;
    }
    w.numalo[u] = 0;
    if (!grow(u, 42)) {
        *iretco = pass_work();
        free_slot(u);
        return 0;
    }
    foopen(&u, nm.data(), "DSR-----", &w.work, 18, 8);
    if (!layer_ok()) {
        *iretco = pass_work();
        int handle = w.numalo[u];
        qdb::Dbca scratch;
        dbdete(&handle, &scratch);
        free_slot(u);
        return 0;
    }
    std::memcpy(w.cdname[u], nm.data(), 18);
    w.cdname[u][18] = ' ';
    w.ifcopn[u] = kFileIn;
    int cap = 42, len = 0;
    char* b = unit_storage(u);
    foread(&u, nm.data(), &cap, b, &len, &w.work, 18, 42);
    if (w.work.dbcod == kEndOfFile) {
        *iretco = kind_report("DOOPEN", 615, {pnum(w.iposfc[u])});
        release(u);
        return 0;
    }
    if (!layer_ok()) {
        *iretco = pass_work();
        release(u);
        return 0;
    }
    w.iposfc[u] = 1;
    areas().last_len[u] = len;
    int rc = 1;
    if (len >= 42 && std::memcmp(b, "HIXF    QLMAPI", 14) == 0) {
        char version[6];
        std::memcpy(version, b + 14, 6);
        dbdsvr(&u, "PUT", version, &rc, 3, 6);
    }
    if (rc != 0) {
        *iretco = kind_report("DOOPEN", 625, {ptext(head21(b, len < 19 ? len : 19))});
        release(u);
    }
    return 0;
}

int doxxxx(const int* ilunit, const int* lprmsq, int*, const int* nocori, const char* cbase, int* ixrec,
           int* ilxxxx, int* nocoro, char* ctypen, int* iretco, size_t, size_t) {
    *iretco = 0;
    const int u = *ilunit;
    Woroco& w = reg();
    const std::string nm = name_of(u);
    const int target = *nocori;
    const bool skip_rows = *lprmsq != 0;
    if (target != 0 && skip_rows) {
        *iretco = kind_report("DOXXXX", 9900, {pnum(target), plog(true)});
        return 0;
    }
    int len = 0;
    if (target != 0) {
        w.iposfc[u] = last_record_read(u);
        if (target > w.iposfc[u]) {
            for (int k = w.iposfc[u] + 1; k < target; ++k) {
                int cap = w.ilbufr[u], got = 0;
                foread(&u, nm.data(), &cap, unit_storage(u), &got, &w.work, 18, static_cast<std::size_t>(cap));
                w.iposfc[u] = w.iposfc[u] + 1;
                if (w.work.dbcod == kEndOfFile) {
                    areas().eof_reads[u] += 1;
                    *iretco = kind_report("DOXXXX", 610, {pnum(w.iposfc[u])});
                    return 0;
                }
                if (!layer_ok()) {
                    *iretco = pass_work();
                    return 0;
                }
            }
        } else if (target < w.iposfc[u] || target < 1) {
            for (int k = 0; k < w.iposfc[u] - target + 1; ++k) {
                foback(&u, nm.data(), &w.work, 18);
                if (!layer_ok()) {
                    *iretco = pass_work();
                    return 0;
                }
            }
        }
        if (target != w.iposfc[u]) {
            w.iposfc[u] = target - 1;
            if ((*iretco = read_one(u, &len)) != 0) return 0;
            w.iposfc[u] = target;
        } else {
            len = areas().last_len[u];  // the record in the buffer
        }
        const char* b = unit_storage(u);
        if (!(len >= 21 && b[0] == 'A' && std::memcmp(b + 13, "DESC", 4) == 0)) {
            *iretco = kind_report("DOXXXX", 9910, {pnum(target), ptext(head21(b, len))});
            return 0;
        }
        *iretco = hand_over_app(u, len, cbase, ixrec, ilxxxx, nocoro, ctypen);
        return 0;
    }
    for (;;) {
        if ((*iretco = read_one(u, &len)) != 0) return 0;
        w.iposfc[u] = w.iposfc[u] + 1;
        const char* b = unit_storage(u);
        const char kind = len > 0 ? b[0] : ' ';
        if (kind == 'H') continue;
        if (kind == 'A' && len >= 21) {
            const std::string_view tag(b + 13, 4);
            const auto l = static_cast<std::int32_t>(host::load_be32(b + 17));
            if (tag == "DESC") {
                *iretco = hand_over_app(u, len, cbase, ixrec, ilxxxx, nocoro, ctypen);
                return 0;
            }
            if (tag == "DBDA") {
                const auto n = len >= 25 ? static_cast<std::int32_t>(host::load_be32(b + 21)) : 0;
                if (n <= 0) {
                    *iretco = kind_report("DOXXXX", 670, {pnum(n), pnum(w.iposfc[u])});
                    return 0;
                }
                w.ildata[u] = n;
                if (skip_rows) {
                    if (l <= 0) {
                        *iretco = kind_report("DOXXXX", 650, {pnum(l), pnum(w.iposfc[u]), ptext(head21(b, len))});
                        return 0;
                    }
                    continue;
                }
                *iretco = hand_over_app(u, len, cbase, ixrec, ilxxxx, nocoro, ctypen);
                return 0;
            }
            if (tag == "APPE") {
                if (l > 0) continue;
                *iretco = kind_report("DOXXXX", 650, {pnum(l), pnum(w.iposfc[u]), ptext(head21(b, len))});
                return 0;
            }
        } else if ((kind == 'D' || kind == 'X') && len >= 5) {
            if (skip_rows) continue;
            const int first = w.iposfc[u];
            if (kind == 'X' && (*iretco = join_row(u, &len)) != 0) return 0;
            hand_over(u, cbase, 5, len - 5, 'D', first, ixrec, ilxxxx, nocoro, ctypen);
            return 0;
        }
        *iretco = kind_report("DOXXXX", 660, {ptext(head21(b, len)), pnum(w.iposfc[u])});
        return 0;
    }
}

int doclos(const int* ilunit, int* ildstr, int* iretco) {
    *iretco = 0;
    *ildstr = 0;
    const int u = *ilunit;
    Woroco& w = reg();
    const std::string nm = name_of(u);
    foclos(&u, nm.data(), &w.work, 18);
    if (!layer_ok()) {
        *iretco = pass_work();
        return 0;
    }
    int handle = w.numalo[u];
    dbdete(&handle, &w.work);
    if (w.work.dbcod != 0) {
        *iretco = pass_work();
        return 0;
    }
    free_slot(u);
    return 0;
}

}  // extern "C"
