// The file input stream (kind 9): a stream file read back record by record in place, long rows
// joined, headers and append marks skipped, descriptions found again by their number.
#include <algorithm>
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

constexpr int kJoinStep = 32752;

std::string head21(const char* b, int len) {
    return std::string(b, static_cast<std::size_t>(len < 0 ? 0 : len < 21 ? len : 21));
}

// Reads the next record whole into the buffer (growing it for records it cut). Gives 0, or the
// error reported.
int read_one(int u, int* len) {
    const int rc = read_whole(u, "DOXXXX", true, len);
    if (rc != kEndOfFile) return rc;
    Woroco& w = reg();
    // The end of file takes a position of its own: after record 7, iposfc becomes 8 and message
    // 610 names 8. eof_reads counts such reads per unit.
    w.iposfc[u] = w.iposfc[u] + 1;
    areas().eof_reads[u] += 1;
    return kind_report("DOXXXX", 610, {pnum(w.iposfc[u])});
}

// Joins the pieces of a long row whose first piece (len bytes) is in the buffer.
int join_row(int u, int* len) {
    // Further pieces are read straight behind the joined bytes and lose their 5-byte prefix, while
    // the first piece keeps its own. A first piece of 105 bytes, an X piece of 105 and a D piece
    // of 25 take j through 105, 205 and 225, and the caller then hands over 220 bytes from offset
    // 5.
    Woroco& w = reg();
    const Name18 nm = unit_name(u);
    long long j = *len;
    for (;;) {
        // The cap of the read below is kJoinStep, so that much room must be free behind the j
        // bytes joined so far.
        if (j + kJoinStep > w.ilbufr[u]) {
            // Grows by at least the bytes it holds, so that a long row is joined in linear time.
            const long long have = w.ilbufr[u];
            // Room for 32752 bytes becomes 65504 and 100000 becomes 200000, while a small buffer
            // gains a full kJoinStep. The sums are in long long so that they reach the limit check
            // below without overflowing an int.
            const long long want = have + (have > kJoinStep ? have : kJoinStep);
            if (want > INT_MAX / 2) return kind_report("DOXXXX", 9890, {pnum(w.iposfc[u])});
            if (!grow_storage(u, static_cast<int>(want), true)) return pass_work();
        }
        // The address is taken anew in each round because growing the storage may move the buffer.
        char* b = unit_storage(u);
        int cap = kJoinStep, got = 0;
        foread(&u, nm.data(), &cap, b + j, &got, &w.work, 18, static_cast<std::size_t>(cap));
        if (!layer_ok()) return pass_work();
        w.iposfc[u] = w.iposfc[u] + 1;
        if (got < 5 || (b[j] != 'X' && b[j] != 'D'))
            return kind_report("DOXXXX", 660, {ptext(head21(b + j, got)), pnum(w.iposfc[u])});
        // The kind is saved before memmove puts data over the prefix it stands in. The two ranges
        // can overlap, which memcpy would not allow.
        const char kind = b[j];
        trace_at(2, [&] { return " DOXXXX: X IPSCUR = " + std::to_string(j); });
        trace_at(2, [&] { return " DOXXXX: X CBUFER = -" + std::string(1, kind) + "-"; });
        std::memmove(b + j, b + j + 5, static_cast<std::size_t>(got - 5));
        j += got - 5;
        if (kind == 'D') break;
    }
    *len = static_cast<int>(j);
    return 0;
}

// Nothing is copied: the caller gets the place of the data in the unit's buffer as a 1-based index
// counted from cbase, so an offset of 0 becomes 1. The next read into the buffer overwrites what
// was handed over.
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
    // The length field follows the 4-byte tag at offset 13 and counts from that tag, so a record
    // of 113 bytes may announce at most 100. Callers have checked that len is at least 21, which
    // the 4-byte load needs.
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
    trace_at(1, [&] { return " DOOPEN: CDDNAM = -" + nm + "- ILUNIT = " + std::to_string(u); });
    const ExitTrace exit_trace(2, [&] {
        return " DOOPEN: IRETCO = " + std::to_string(*iretco) + " ILUNIT = " + std::to_string(u);
    });
    if (!open_unit_file(nm, u, "DSR-----", kFileIn, "DOOPEN", true, iretco)) return 0;
    int cap = 42, len = 0;
    char* b = unit_storage(u);
    foread(&u, nm.data(), &cap, b, &len, &w.work, 18, 42);
    if (w.work.dbcod == kEndOfFile) {
        *iretco = kind_report("DOOPEN", 615, {pnum(w.iposfc[u])});
        discard_unit(u, true);
        return 0;
    }
    if (!layer_ok()) {
        *iretco = pass_work();
        discard_unit(u, true);
        return 0;
    }
    // The header is record 1, so records behind it count from 2. last_len goes with the buffer,
    // since doxxxx relies on it when asked for the record already held there.
    w.iposfc[u] = 1;
    areas().last_len[u] = len;
    // rc starts as a refusal: a record shorter than 42 bytes or with another beginning is reported
    // as 625 without dbdsvr being asked, and otherwise dbdsvr decides on the version in bytes 14
    // to 19.
    int rc = 1;
    if (len >= 42 && std::memcmp(b, "HIXF    QLMAPI", 14) == 0) {
        char version[6];
        std::memcpy(version, b + 14, 6);
        dbdsvr(&u, "PUT", version, &rc, 3, 6);
    }
    if (rc != 0) {
        *iretco = kind_report("DOOPEN", 625, {ptext(head21(b, len < 19 ? len : 19))});
        discard_unit(u, true);
    }
    return 0;
}

// With nocori 0 the next record of interest is handed over; with another number the description of
// that number is sought forwards or backwards. The return value stays 0 and the outcome is in
// iretco.
int doxxxx(const int* ilunit, const int* lprmsq, int*, const int* nocori, const char* cbase, int* ixrec,
           int* ilxxxx, int* nocoro, char* ctypen, int* iretco, size_t, size_t) {
    // Called for every record: the trace level is read once.
    const int level = level_now();
    if (level > 1) {
        qdb::write_unit(qdb::trace_unit(), " DOXXXX: ILUNIT = " + std::to_string(*ilunit) + " NOCORI = " +
                                               std::to_string(*nocori) + " LPRMSQ = " + tf(*lprmsq != 0));
    }
    *iretco = 0;
    const ExitTrace exit_trace(level, 2, [&] {
        return " DOXXXX: IRETCO = " + std::to_string(*iretco) + " ILXXXX = " + std::to_string(*ilxxxx) +
               " CTYPEN = -" + std::string(1, *ctypen) + "-";
    });
    const int u = *ilunit;
    Woroco& w = reg();
    const Name18 nm = unit_name(u);
    const int target = *nocori;
    const bool skip_rows = *lprmsq != 0;
    if (target != 0 && skip_rows) {
        *iretco = kind_report("DOXXXX", 9900, {pnum(target), plog(true)});
        return 0;
    }
    int len = 0;
    if (target != 0) {
        // iposfc has also moved at an end of file, so the search starts from the number
        // last_record_read gives.
        w.iposfc[u] = last_record_read(u);
        if (target > w.iposfc[u]) {
            // From record 6 to target 10 this passes 7, 8 and 9, and read_one below takes 10.
            // Records passed over need not fit the buffer, as their bytes are not used.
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
            // A number far below the first record asks for more steps than an int holds: the
            // steps stop at the start of the file all the same.
            const long long wanted = static_cast<long long>(w.iposfc[u]) - target + 1;
            // From record 12 back to 10 takes 3 steps, which puts the file before record 10, ready
            // to be read.
            const int steps = static_cast<int>(std::min<long long>(wanted, INT_MAX));
            if (const int done = step_back(u, nm.data(), steps); done < steps) {
                // The file stands where the last step made put it: the records read on are
                // numbered from there.
                w.iposfc[u] = w.iposfc[u] - done;
                *iretco = pass_work();
                return 0;
            }
        }
        if (target != w.iposfc[u]) {
            // Set before the read so that an end of file is reported under the number sought.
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
        // An empty record gets a blank kind, matches no branch and ends as 660; b[0] would be left
        // from an earlier record.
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
                // The count needs bytes 21 to 24; a shorter record yields 0 and is refused.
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
            // join_row moves iposfc on, so the first number is saved: a row in records 8 to 10 is
            // handed over as 8. Growing may also move the buffer, which is why hand_over asks for
            // the storage again instead of using b.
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
    trace_at(1, [&] { return " DOCLOS: ILUNIT = " + std::to_string(*ilunit); });
    *iretco = 0;
    *ildstr = 0;
    const ExitTrace exit_trace(2, [&] {
        return " DOCLOS: IRETCO = " + std::to_string(*iretco) + " ILDSTR = " + std::to_string(*ildstr);
    });
    const int u = *ilunit;
    Woroco& w = reg();
    const Name18 nm = unit_name(u);
    // The file is closed first, then the storage behind numalo is released, and the slot is freed
    // last, once nothing needs its fields. ildstr stays 0 for an input stream.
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
