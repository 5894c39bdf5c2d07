// Memory streams: a data stream laid into, or read in place from, the memory area bound to a
// label of the stream's name (kind 6 writes, kind 8 reads; both versions of the area are read).
#include <algorithm>
#include <cstring>
#include <string>

#include "host/arena/arena.h"
#include "host/endian.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/runtime/trace.h"
#include "qdbfront/sql/internal.h"
#include "qdbfront/sql/sql.h"
#include "qdbfront/streams/areas.h"
#include "qdbfront/streams/streams.h"

namespace qdb::streams {
// The result must hold at least 14 characters: asopen copies that many over bytes 20 to 33 of a
// new header.
std::string creation_stamp();
}  // namespace qdb::streams

namespace {

using namespace qdb::streams;

// Every position kept for a unit is a zero-based byte offset from this address, not a pointer. For
// a writer, iposfc marks the last record written and iposbf the next free byte; for a reader,
// iposfc marks the next record to read.
char* area(int u) { return unit_storage(u); }
long long size_of(int u) { return reg().ilbufr[u]; }

// Bytes of the area from offset p, at most n, never beyond its end.
std::string bytes_at(int u, long long p, int n) {
    // Offsets outside the area give an empty string, and a range that crosses the end is
    // shortened, so an error message can quote a damaged or cut record without reading past the
    // storage.
    if (p < 0 || p >= size_of(u)) return {};
    const long long k = std::min<long long>(n, size_of(u) - p);
    return std::string(area(u) + p, static_cast<std::size_t>(k));
}
// No bounds are checked here: the caller must already know that the four bytes from p lie inside
// the area.
std::int32_t word_at(int u, long long p) { return static_cast<std::int32_t>(host::load_be32(area(u) + p)); }
// The 21 bytes asked for are the 13-byte prefix, the 4-byte tag and the 4-byte length. After a
// true answer, word_at(u, p + 17) can therefore be read without another check.
bool tag_at(int u, long long p, const char* tag) {
    return p >= 0 && p + 21 <= size_of(u) && area(u)[p] == 'A' && std::memcmp(area(u) + p + 13, tag, 4) == 0;
}

// Binds the slot to the area of the label ":" + name; false with the error reported.
bool bind_label(const std::string& name18, int u, int kind, int* iretco) {
    Woroco& w = reg();
    const std::string label = ":" + name18;
    host::A32 at = 0;
    int len = 0;
    dblabr(label.data(), &at, &len, &w.work, 19);
    if (w.work.dbcod != 0) {
        *iretco = pass_work();
        free_slot(u);
        return false;
    }
    // With a length of 0 the size checks in asopen and csopen then refuse the stream before its
    // bytes are touched.
    if (at == 0) len = 0;  // an area outside host storage cannot be used
    w.ilbufr[u] = len < 0 ? 0 : len;
    // The name is kept because rebind builds the label from these 18 characters at each later
    // write.
    std::memcpy(w.cdname[u], name18.data(), 18);
    w.cdname[u][18] = ' ';
    w.iposfc[u] = 0;
    w.ifcopn[u] = kind;
    // The offset from cbufer is kept one-based: an area starting 100 bytes after cbufer gives 101.
    w.idecal[u] = at == 0 ? 1 : static_cast<std::int32_t>(static_cast<std::int64_t>(at) - host::a32(w.cbufer) + 1);
    return true;
}

// A writer may enlarge the stream's label between two records (on 825 it does, then writes
// again), and the label's storage may move: each write takes the label's binding afresh. A
// label no longer bound gives the look-up's error, for its storage may be gone; 0 otherwise.
int rebind(int u) {
    Woroco& w = reg();
    const std::string label = ":" + std::string(w.cdname[u], 18);
    host::A32 at = 0;
    int len = 0;
    dblabr(label.data(), &at, &len, &w.work, 19);
    if (w.work.dbcod != 0) return pass_work();
    if (at == 0 || len < 0) return 0;
    // Only the size and the base are renewed. iposfc and iposbf count from the start of the area,
    // so they stay right when the storage moves.
    w.ilbufr[u] = len;
    w.idecal[u] = static_cast<std::int32_t>(static_cast<std::int64_t>(at) - host::a32(w.cbufer) + 1);
    return 0;
}

// Callers build the report as the argument, so it is evaluated while the slot still holds the size
// and bytes it quotes. The slot is released only afterwards.
int fail_free(int u, int rc) {
    free_slot(u);
    return rc;
}

// Records are handed out in place, not copied: the caller gets a one-based index relative to
// cbase, so an offset of 0 gives 1. The index is of use only while the area stays where it is.
void place(int u, const char* cbase, long long at, int* ixrec) {
    const host::A32 a = host::a32(area(u) + at);
    int off = 0;
    tsadr(cbase, &a, &off);
    *ixrec = off + 1;
}

// What may follow the last record written.
enum Last { kHeader, kDesc, kDbda, kData, kAppend, kOther };
// The state of a writer is not stored but read back from the bytes at iposfc. That is why each
// routine that writes a record must leave iposfc on its 'A', or on the 'D' of a row.
Last last_of(int u) {
    const long long p = reg().iposfc[u];
    if (p == 0 && area(u)[0] == 'H') return kHeader;
    if (tag_at(u, p, "DESC")) return kDesc;
    if (tag_at(u, p, "DBDA")) return kDbda;
    if (tag_at(u, p, "APPE")) return kAppend;
    if (p < size_of(u) && area(u)[p] == 'D') return kData;
    return kOther;
}

// The message quotes the record already in the stream, the one that does not allow the new record
// after it, and not the record being offered.
int refuse_order(const char* routine, int u) {
    return kind_report(routine, 9970, {ptext(bytes_at(u, reg().iposfc[u], 21))});
}

// Checks a description or descriptor-area record given by a caller; gives 0 or the error.
int check_record(const char* routine, const char* rec, std::size_t rec_len, const char* tag, int lo, int hi,
                 std::int32_t* l) {
    // The size test comes first, since both the tag and the length word at offset 4 are read from
    // the caller's record. That length counts from the tag and leaves out the 13-byte prefix added
    // later.
    if (rec_len < 8 || std::memcmp(rec, tag, 4) != 0)
        return kind_report(routine, 9940, {ptext(std::string_view(rec, rec_len < 4 ? rec_len : 4))});
    *l = static_cast<std::int32_t>(host::load_be32(rec + 4));
    // The record may not announce more bytes than it holds.
    if (*l < lo || *l > hi || static_cast<std::size_t>(*l) > rec_len) return kind_report(routine, 9930, {pnum(*l)});
    return 0;
}

// The caller must have checked the room. With iposbf at 42 and l = 100, the prefix takes bytes 42
// to 54 and the record 55 to 154; iposfc becomes 42 and iposbf 155.
int append_record(int u, const char* rec, std::int32_t l) {
    Woroco& w = reg();
    const long long at = w.iposbf[u];
    std::memcpy(area(u) + at, kAppPrefix.data(), 13);
    std::memcpy(area(u) + at + 13, rec, static_cast<std::size_t>(l));
    w.iposfc[u] = static_cast<std::int32_t>(at);
    w.iposbf[u] = static_cast<std::int32_t>(at + l + 13);
    return 0;
}

// The appending scan: from the header to the trailer, which becomes an append mark.
int scan_for_trailer(int u) {
    Woroco& w = reg();
    // The header is 42 bytes long, so the first record starts here.
    long long p = 42;
    for (;;) {
        // A record starting with 'A' needs 21 readable bytes and a row only 9. The first byte is
        // looked at only once 9 bytes are known to be there.
        if (p + 21 > size_of(u) && !(p + 9 <= size_of(u) && area(u)[p] != 'A'))
            return kind_report("ASOPEN", 615, {pnum(p)});
        // Set on each turn, so that at the end it stands on the former trailer, where last_of
        // finds the append mark.
        w.iposfc[u] = static_cast<std::int32_t>(p);
        // A row starts with its big-endian length, so its first byte could be 'A' (hex 41) only
        // for a length of 1,090,519,040 or more. Below that the two record forms cannot be
        // confused.
        if (area(u)[p] == 'A') {
            const std::string_view tag(area(u) + p + 13, 4);
            const std::int32_t l = word_at(u, p + 17);
            if (tag != "DESC" && tag != "DBDA" && tag != "APPE" && tag != "TRAI")
                return kind_report("ASOPEN", 660, {ptext(bytes_at(u, p, 21)), pnum(p)});
            if (l < 21) return kind_report("ASOPEN", 650, {pnum(l), pnum(p), ptext(bytes_at(u, p, 21))});
            if (tag == "TRAI") {
                // The trailer's length word is 21 and 13 is added as for other records, so the
                // append mark spans 34 bytes. A trailer at 500 makes 534 the next free byte, and
                // the area must reach 555 to take a new trailer. This test precedes the change of
                // tag, so a stream refused for lack of room keeps its trailer.
                if (p + l + 13 + 21 > size_of(u)) return kind_report("ASOPEN", 825, {pnum(p), pnum(size_of(u)), pnum(l + 13)});
                // Only the tag changes. The length word stays, so a reader steps over the mark
                // like any other record.
                std::memcpy(area(u) + p + 13, "APPE", 4);
                w.iposbf[u] = static_cast<std::int32_t>(p + l + 13);
                return 0;
            }
            p += l + 13;
        } else {
            if (area(u)[p + 4] != 'D') return kind_report("ASOPEN", 660, {ptext(bytes_at(u, p, 21)), pnum(p)});
            const std::int32_t l = word_at(u, p);
            trace_at(3, [&] { return " ASOPEN: ILDONN = " + std::to_string(l); });
            // A length that is not positive must stop the scan: -9, for instance, would leave p
            // where it is and the loop would never end.
            if (l <= 0) return kind_report("ASOPEN", 670, {pnum(l), pnum(p)});
            p += static_cast<long long>(l) + 9;
        }
        // A record ending exactly at the end of the area passes here and is refused at the top of
        // the next turn, because no trailer can follow it.
        if (p > size_of(u)) return kind_report("ASOPEN", 615, {pnum(p)});
    }
}

// After a failed label look-up: the label table's capacity and the names of the bound labels.
void trace_labels(const char* routine) {
    if (qdb::trace_level() < 2) return;
    const std::string r = std::string(" ") + routine + ": ";
    qdb::write_unit(qdb::trace_unit(), r + "MAXLAB = " + std::to_string(qdb::sql::kLabels));
    for (const qdb::sql::LabelSlot& l : qdb::sql::sa().labels)
        if (std::string_view(l.name, 18) != std::string(18, ' '))
            qdb::write_unit(qdb::trace_unit(), r + "LABEL = -" + std::string(l.name, 18) + "-");
}

// One read of a memory input stream, of either version.
int read_memory(int u, bool v1, bool skip_rows, int nocori, const char* cbase, int* ixrec, int* ilxxxx,
                int* nocoro, char* ctypen) {
    Woroco& w = reg();
    const char* r = "CSXXXX";
    // A position of 0 asks for the next record in sequence; it can have this meaning because
    // offset 0 is the header and never a description. Any other value asks for the description at
    // that offset, which cannot be combined with skipping rows.
    if (nocori != 0 && skip_rows) return kind_report(r, 9900, {pnum(nocori), plog(true)});
    if (nocori != 0) {
        const long long p = nocori;
        if (!tag_at(u, p, "DESC")) return kind_report(r, 9910, {pnum(nocori), ptext(bytes_at(u, p, 21))});
        place(u, cbase, p + 13, ixrec);
        *nocoro = nocori;
        const std::int32_t l = word_at(u, p + 17);
        if (l <= 0) return kind_report(r, 650, {pnum(l), pnum(p), ptext(bytes_at(u, p, 21))});
        const long long next = p + l + 13;
        if (next > size_of(u)) return kind_report(r, 615, {pnum(next)});
        // Later sequential reads go on from behind this description, wherever the reader stood
        // before.
        w.iposfc[u] = static_cast<std::int32_t>(next);
        *ilxxxx = l;
        *ctypen = 'A';
        return 0;
    }
    // One turn handles one record. Records the caller does not get, such as append marks, or rows
    // and DBDA records when rows are skipped, only move iposfc, and the loop goes on to the next.
    for (;;) {
        const long long p = w.iposfc[u];
        const char first = p < size_of(u) ? area(u)[p] : '\0';
        // The bytes needed depend on the form: 21 for an 'A' record, 9 for a row with its own
        // length, and 5 for a row of the first version, which has only the 'D' prefix. At the very
        // end, first is a zero byte and the call gives 615.
        if (p >= size_of(u) || (first == 'A' && p + 21 > size_of(u)) || (first != 'A' && p + 9 > size_of(u) && !(v1 && p + 5 <= size_of(u))))
            return kind_report(r, 615, {pnum(p)});
        long long next = 0;
        bool hand = false;
        if (first == 'H') {
            next = p + 42;
        } else if (first == 'A') {
            const std::string_view tag(area(u) + p + 13, 4);
            const std::int32_t l = word_at(u, p + 17);
            if (tag != "DESC" && tag != "DBDA" && tag != "APPE" && tag != "TRAI")
                return kind_report(r, 660, {ptext(bytes_at(u, p, 21)), pnum(p)});
            if (l <= 0) return kind_report(r, 650, {pnum(l), pnum(p), ptext(bytes_at(u, p, 21))});
            // iposfc stays on the trailer, so another sequential read gives 610 again.
            if (tag == "TRAI") return kind_report(r, 610, {pnum(p)});
            // Rows of this version carry no length of their own. It is taken from the word at
            // offset 8 of the DBDA record (p + 21 with the prefix) and kept in ildata for the rows
            // that follow, even when the DBDA itself is skipped.
            if (tag == "DBDA" && v1) {
                if (p + 25 > size_of(u)) return kind_report(r, 615, {pnum(p + 25)});
                const std::int32_t n = word_at(u, p + 21);
                if (n <= 0) return kind_report(r, 670, {pnum(n), pnum(p)});
                w.ildata[u] = n;
            }
            next = p + l + 13;
            // A description is handed over even when rows are skipped; that is how a caller moves
            // from one description to the next.
            hand = tag == "DESC" || (tag == "DBDA" && !skip_rows);
            if (hand) {
                place(u, cbase, p + 13, ixrec);
                *nocoro = static_cast<int>(p);
                *ilxxxx = l;
                *ctypen = 'A';
            }
        } else if (v1) {
            if (first != 'D') return kind_report(r, 660, {ptext(bytes_at(u, p, 21)), pnum(p)});
            // With ildata at 80, a row at 300 has its data at 305 and the next record at 385.
            next = p + w.ildata[u] + 5;
            hand = !skip_rows;
            if (hand) {
                place(u, cbase, p + 5, ixrec);
                *nocoro = static_cast<int>(p);
                *ilxxxx = w.ildata[u];
                *ctypen = 'D';
            }
        } else {
            if (area(u)[p + 4] != 'D') return kind_report(r, 660, {ptext(bytes_at(u, p, 21)), pnum(p)});
            const std::int32_t l = word_at(u, p);
            if (l <= 0) return kind_report(r, 670, {pnum(l), pnum(p)});
            // The 9 bytes are the length word and the 5-byte 'D' prefix. A row at 155 with a
            // length of 80 has its data at 164 and the next record at 244.
            next = p + static_cast<long long>(l) + 9;
            hand = !skip_rows;
            if (hand) {
                place(u, cbase, p + 9, ixrec);
                *nocoro = static_cast<int>(p);
                *ilxxxx = l;
                *ctypen = 'D';
            }
        }
        // The outputs may already be set when this fails, so the caller may use them only after a
        // return of 0. iposfc has not moved in that case.
        if (next > size_of(u)) return kind_report(r, 615, {pnum(next)});
        w.iposfc[u] = static_cast<std::int32_t>(next);
        if (hand) return 0;
    }
}

// Both readers trace under one name.
int read_traced(bool v1, const int* ilunit, const int* lprmsq, const int* nocori, const char* cbase, int* ixrec,
                int* ilxxxx, int* nocoro, char* ctypen, int* iretco) {
    trace_at(2, [&] {
        return " CSXXXX: ILUNIT = " + std::to_string(*ilunit) + " NOCORI = " + std::to_string(*nocori) +
               " LPRMSQ = " + tf(*lprmsq != 0);
    });
    *iretco = read_memory(*ilunit, v1, *lprmsq != 0, *nocori, cbase, ixrec, ilxxxx, nocoro, ctypen);
    trace_at(2, [&] {
        return " CSXXXX: IRETCO = " + std::to_string(*iretco) + " ILXXXX = " + std::to_string(*ilxxxx) +
               " CTYPEN = -" + std::string(1, *ctypen) + "-";
    });
    return 0;
}

}  // namespace

extern "C" {

int asopen(const char* cddnam, const int* ilunit, const int* lappen, int* iretco, size_t cddnam_len) {
    *iretco = 0;
    const int u = *ilunit;
    Woroco& w = reg();
    const std::string name = qdb::fixed(std::string_view(cddnam, cddnam_len < 18 ? cddnam_len : 18), 18);
    trace_at(1, [&] {
        return " ASOPEN: CDDNAM = -" + name + "- ILUNIT = " + std::to_string(u) + " LAPPEN = " + tf(*lappen != 0);
    });
    const ExitTrace exit_trace(2, [&] {
        return " ASOPEN: IRETCO = " + std::to_string(*iretco) + " ILUNIT = " + std::to_string(u);
    });
    if (!bind_label(name, u, kMemoryOut, iretco)) {
        trace_labels("ASOPEN");
        return 0;
    }
    if (!*lappen) {
        // The smallest complete stream is the 42-byte header and the 21-byte trailer, 63 bytes in
        // all.
        if (size_of(u) < 63) {
            *iretco = fail_free(u, kind_report("ASOPEN", 825, {pnum(0), pnum(size_of(u)), pnum(42)}));
            return 0;
        }
        // The template goes in first because the creation stamp then overwrites part of it. iposfc
        // is still 0 from bind_label, so the header counts as the last record.
        std::memcpy(area(u), w.templates, 42);
        std::memcpy(area(u) + 20, creation_stamp().data(), 14);
        w.iposbf[u] = 42;
        return 0;
    }
    // Appending requires the full 20 bytes, version included, while csopen compares only the first
    // 14 and passes the version on to dbdsvr.
    if (size_of(u) < 42 || std::memcmp(area(u), "HIXF    QLMAPIV01R02", 20) != 0) {
        *iretco = fail_free(u, kind_report("ASOPEN", 625, {ptext(bytes_at(u, 0, 19))}));
        return 0;
    }
    if (const int rc = scan_for_trailer(u); rc != 0) *iretco = fail_free(u, rc);
    return 0;
}

int asdesc(const int* ilunit, const char* cdescr, int* nocorl, int* iretco, size_t cdescr_len) {
    trace_writer("ASDESC", *ilunit, cdescr, cdescr_len);
    *iretco = 0;
    const ExitTrace exit_trace(2, iretco_line("ASDESC", iretco));
    const int u = *ilunit;
    // This must come before any size check or write, since the area may have moved or grown since
    // the last record.
    if ((*iretco = rebind(u)) != 0) return 0;
    std::int32_t l = 0;
    if ((*iretco = check_record("ASDESC", cdescr, cdescr_len, "DESC", 1, 32767, &l)) != 0) return 0;
    const Last last = last_of(u);
    // A description may follow anything but a DBDA record, which has to be followed by a row. It
    // is also the only record accepted directly after an append mark.
    if (last != kHeader && last != kData && last != kDesc && last != kAppend) {
        *iretco = refuse_order("ASDESC", u);
        return 0;
    }
    // The 34 bytes are the 13-byte prefix and the 21 kept free for the trailer. With iposbf at 42
    // and l = 100, the area must hold at least 176 bytes.
    if (reg().iposbf[u] + static_cast<long long>(l) + 34 > size_of(u)) {
        *iretco = kind_report("ASDESC", 825, {pnum(reg().iposbf[u]), pnum(size_of(u)), pnum(l)});
        return 0;
    }
    // Afterwards iposfc is the start of this description. That offset goes back in nocorl, and
    // asroll takes it to return here.
    append_record(u, cdescr, l);
    *nocorl = reg().iposfc[u];
    return 0;
}

int asdbda(const int* ilunit, const char* cdbda, int* iretco, size_t cdbda_len) {
    trace_writer("ASDBDA", *ilunit, cdbda, cdbda_len);
    *iretco = 0;
    const ExitTrace exit_trace(2, iretco_line("ASDBDA", iretco));
    const int u = *ilunit;
    if ((*iretco = rebind(u)) != 0) return 0;
    std::int32_t l = 0;
    if ((*iretco = check_record("ASDBDA", cdbda, cdbda_len, "DBDA", 24, 32739, &l)) != 0) return 0;
    // The lower limit of 24 in check_record guarantees that the word at offset 8 is present. It
    // holds the row length and must be positive.
    const auto n = static_cast<std::int32_t>(host::load_be32(cdbda + 8));
    if (n <= 0) {
        *iretco = kind_report("ASDBDA", 9920, {pnum(n)});
        return 0;
    }
    if (last_of(u) != kDesc) {
        *iretco = refuse_order("ASDBDA", u);
        return 0;
    }
    if (reg().iposbf[u] + static_cast<long long>(l) + 34 > size_of(u)) {
        *iretco = kind_report("ASDBDA", 825, {pnum(reg().iposbf[u]), pnum(size_of(u)), pnum(l)});
        return 0;
    }
    append_record(u, cdbda, l);
    reg().ildata[u] = n;
    return 0;
}

int asdata(const int* ilunit, const int* ilindt, const char* cdata, int* iretco, size_t cdata_len) {
    trace_writer("ASDATA", *ilunit, cdata, *ilindt <= 0 ? 0 : std::min(cdata_len, static_cast<std::size_t>(*ilindt)),
                 [&] { return " ILINDT = " + std::to_string(*ilindt); });
    *iretco = 0;
    const ExitTrace exit_trace(2, iretco_line("ASDATA", iretco));
    const int u = *ilunit;
    Woroco& w = reg();
    if ((*iretco = rebind(u)) != 0) return 0;
    const int n = *ilindt;
    // The row may not announce more bytes than it holds.
    if (n <= 0 || static_cast<std::size_t>(n) > cdata_len) {
        *iretco = kind_report("ASDATA", 9950, {pnum(n)});
        return 0;
    }
    const Last last = last_of(u);
    if (last != kData && last != kDbda && last != kDesc) {
        *iretco = refuse_order("ASDATA", u);
        return 0;
    }
    const long long at = w.iposbf[u];
    // A row costs 9 bytes besides its data, and 21 more stay reserved for the trailer. The sum is
    // made in 64 bits, because at is a long long.
    if (at + n + 30 > size_of(u)) {
        *iretco = kind_report("ASDATA", 825, {pnum(at), pnum(size_of(u)), pnum(n)});
        return 0;
    }
    host::store_be32(area(u) + at, static_cast<std::uint32_t>(n));
    std::memcpy(area(u) + at + 4, "D    ", 5);
    std::memcpy(area(u) + at + 9, cdata, static_cast<std::size_t>(n));
    // iposfc points at the 'D', four bytes into the row, because last_of looks for that letter.
    // For at = 155 and n = 80 it becomes 159, and iposbf becomes 244.
    w.iposfc[u] = static_cast<std::int32_t>(at + 4);
    w.iposbf[u] = static_cast<std::int32_t>(at + 9 + n);
    return 0;
}

int asroll(const int* ilunit, const int* nocorl, int* iretco) {
    *iretco = 0;
    const int u = *ilunit;
    Woroco& w = reg();
    if ((*iretco = rebind(u)) != 0) return 0;
    const int p = *nocorl;
    // The target may not lie beyond the last record written. The header at 0 is excluded, since
    // only a description can be rolled back to.
    if (p < 1 || p > w.iposfc[u]) {
        *iretco = kind_report("ASROLL", 9960, {pnum(p), pnum(w.iposfc[u])});
        return 0;
    }
    if (!tag_at(u, p, "DESC")) {
        *iretco = kind_report("ASROLL", 9910, {pnum(p), ptext(bytes_at(u, p, 21))});
        return 0;
    }
    // Nothing is erased: the next record written overwrites the old description. Until then its
    // bytes are still there, so last_of answers kDesc and a new description or the close is
    // accepted.
    w.iposfc[u] = p;
    w.iposbf[u] = p;
    w.ildata[u] = 0;
    return 0;
}

int asclos(const int* ilunit, int* ildstr, int* iretco) {
    trace_at(2, [&] { return " ASCLOS: ILUNIT = " + std::to_string(*ilunit); });
    *iretco = 0;
    *ildstr = 0;
    const ExitTrace exit_trace(2, [&] {
        return " ASCLOS: IRETCO = " + std::to_string(*iretco) + " ILDSTR = " + std::to_string(*ildstr);
    });
    const int u = *ilunit;
    Woroco& w = reg();
    // Whatever the outcome, the close releases the slot: each failure here goes through fail_free,
    // and the caller cannot try the close again on the same unit.
    if (const int rc = rebind(u); rc != 0) {
        *iretco = fail_free(u, rc);
        return 0;
    }
    const Last last = last_of(u);
    // A stream with only a header may be closed, but one ending in a DBDA record or an append mark
    // may not. After an appending open, at least one description must therefore be written first.
    if (last != kDesc && last != kData && last != kHeader) {
        *iretco = fail_free(u, refuse_order("ASCLOS", u));
        return 0;
    }
    const long long at = w.iposbf[u];
    if (at + 21 > size_of(u)) {
        *iretco = fail_free(u, kind_report("ASCLOS", 825, {pnum(at), pnum(size_of(u)), pnum(21)}));
        return 0;
    }
    std::memcpy(area(u) + at, kAppPrefix.data(), 13);
    // The length word is 21, the size of the whole trailer with its prefix. The total given back
    // in ildstr ends right behind it, at + 21.
    std::memcpy(area(u) + at + 13, "TRAI\0\0\0\x15", 8);
    *ildstr = static_cast<int>(at + 21);
    free_slot(u);
    return 0;
}

int csopen(const char* cddnam, const int* ilunit, int* iretco, size_t cddnam_len) {
    *iretco = 0;
    const int u = *ilunit;
    const std::string name = qdb::fixed(std::string_view(cddnam, cddnam_len < 18 ? cddnam_len : 18), 18);
    trace_at(1, [&] { return " CSOPEN: CDDNAM = -" + name + "- ILUNIT = " + std::to_string(u); });
    const auto done = [&] {
        trace_at(2, [&] { return " CSOPEN: IRETCO = " + std::to_string(*iretco); });
        return 0;
    };
    if (!bind_label(name, u, kMemoryIn, iretco)) {
        trace_labels("CSOPEN");
        return done();
    }
    // Stays at 1 when the area is too short or does not start with the expected name, so those
    // cases and a version refused by dbdsvr end in the same error 625.
    int rc = 1;
    if (size_of(u) >= 42 && std::memcmp(area(u), "HIXF    QLMAPI", 14) == 0) {
        char version[6];
        std::memcpy(version, area(u) + 14, 6);
        dbdsvr(&u, "PUT", version, &rc, 3, 6);
    }
    if (rc != 0) {
        *iretco = fail_free(u, kind_report("CSOPEN", 625, {ptext(bytes_at(u, 0, 19))}));
        return done();
    }
    // Reading starts at the first record after the header.
    reg().iposfc[u] = 42;
    return done();
}

int csxxxx(const int* ilunit, const int* lprmsq, int*, const int* nocori, const char* cbase, int* ixrec,
           int* ilxxxx, int* nocoro, char* ctypen, int* iretco, size_t, size_t) {
    return read_traced(false, ilunit, lprmsq, nocori, cbase, ixrec, ilxxxx, nocoro, ctypen, iretco);
}

int csxxv1(const int* ilunit, const int* lprmsq, int*, const int* nocori, const char* cbase, int* ixrec,
           int* ilxxxx, int* nocoro, char* ctypen, int* iretco, size_t, size_t) {
    return read_traced(true, ilunit, lprmsq, nocori, cbase, ixrec, ilxxxx, nocoro, ctypen, iretco);
}

int csclos(const int* ilunit, int* ildstr, int* iretco) {
    trace_at(1, [&] { return " CSCLOS: ILUNIT = " + std::to_string(*ilunit); });
    *iretco = 0;
    *ildstr = 0;
    // Nothing is written to the area, so a reader can close at any point in the stream, and the
    // call always reports 0.
    free_slot(*ilunit);
    trace_at(2, [&] { return std::string(" CSCLOS: ILDSTR = 0 IRETCO = 0"); });
    return 0;
}

}  // extern "C"
