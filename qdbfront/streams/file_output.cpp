// The file output stream (kind 7): a new or appended stream file with its header, descriptions,
// descriptor areas and data rows cut into pieces, in the checked order, and its roll-back.
#include <algorithm>
#include <cstring>
#include <string>

#include "host/endian.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/streams/areas.h"
#include "qdbfront/streams/streams.h"

namespace qdb::streams {
std::string creation_stamp();
}  // namespace qdb::streams

namespace {

using namespace qdb::streams;

// The head of the unit's buffer doubles as the stream's state: it holds the kind, and for
// application records the tag, of the record written last. The writers check their order against
// it, so code that fills the buffer must leave a head that matches the end of the file.
const char* last(int u) { return unit_storage(u); }
bool last_is(int u, char kind) { return last(u)[0] == kind; }
bool last_tag(int u, const char* tag) { return last(u)[0] == 'A' && std::memcmp(last(u) + 13, tag, 4) == 0; }
std::string last21(int u) { return std::string(last(u), 21); }

// The record must stand ready at the start of the buffer. The record count iposfc and the byte
// count iposbf move on only after a good write; boclos gives iposbf to the caller.
bool write_record(int u, int n) {
    Woroco& w = reg();
    const Name18 nm = unit_name(u);
    fowrit(&u, nm.data(), &n, unit_storage(u), &w.work, 18, static_cast<std::size_t>(n));
    if (!layer_ok()) return false;
    w.iposfc[u] = w.iposfc[u] + 1;
    w.iposbf[u] = w.iposbf[u] + n;
    return true;
}

bool write_header(int u) {
    Woroco& w = reg();
    char h[42];
    std::memcpy(h, w.templates, 42);
    const std::string stamp = creation_stamp();
    std::memcpy(h + 20, stamp.data(), 14);
    int n = 42;
    const Name18 nm = unit_name(u);
    fowrit(&u, nm.data(), &n, h, &w.work, 18, 42);
    if (!layer_ok()) return false;
    w.iposfc[u] = w.iposfc[u] + 1;
    w.iposbf[u] = w.iposbf[u] + 42;
    // The header went out from h, so the buffer gets its kind by hand, or the next order check
    // would see an older record.
    unit_storage(u)[0] = 'H';
    return true;
}

// Reads the old content of a file opened for appending and leaves the last record in the
// buffer. Gives 0 or the error.
int check_old_content(int u, bool* empty) {
    // Records are read with room for 42 bytes, enough for the checks, which look no further than
    // byte 24. Reading to the end of file finds unknown records before anything is appended.
    Woroco& w = reg();
    const Name18 nm = unit_name(u);
    int cap = 42, len = 0, count = 0;
    for (;;) {
        char* b = unit_storage(u);
        foread(&u, nm.data(), &cap, b, &len, &w.work, 18, 42);
        if (w.work.dbcod == kEndOfFile) break;
        if (!layer_ok()) return pass_work();
        ++count;
        w.iposfc[u] = w.iposfc[u] + 1;
        w.iposbf[u] = w.iposbf[u] + len;
        if (count == 1) {
            if (len < 42 || std::memcmp(b, "HIXF    QLMAPIV01R02", 20) != 0)
                return kind_report("BOOPEN", 625, {ptext(std::string_view(b, static_cast<std::size_t>(len < 19 ? len : 19)))});
            continue;
        }
        const std::string rec(b, static_cast<std::size_t>(len < 21 ? len : 21));
        if ((b[0] == 'X' || b[0] == 'D') && len >= 5) continue;
        if (b[0] == 'A' && len >= 21) {
            if (std::memcmp(b + 13, "DESC", 4) == 0 || std::memcmp(b + 13, "APPE", 4) == 0) continue;
            if (std::memcmp(b + 13, "DBDA", 4) == 0 && len >= 25) {
                const auto n = static_cast<std::int32_t>(host::load_be32(b + 21));
                if (n < 0) return kind_report("BOOPEN", 670, {pnum(n), pnum(w.iposfc[u])});
                continue;
            }
        }
        return kind_report("BOOPEN", 660, {ptext(rec), pnum(w.iposfc[u])});
    }
    // The first step back goes over the end of file, so that an empty file too can take its
    // header; the second goes before the last record. Reading that record again leaves the file at
    // its end and the right head in the buffer for the order checks.
    foback(&u, nm.data(), &w.work, 18);
    if (!layer_ok()) return pass_work();
    *empty = count == 0;
    if (*empty) return 0;
    foback(&u, nm.data(), &w.work, 18);
    if (!layer_ok()) return pass_work();
    foread(&u, nm.data(), &cap, unit_storage(u), &len, &w.work, 18, 42);
    if (!layer_ok()) return pass_work();
    return 0;
}

}  // namespace

namespace qdb::streams {

// The creation date of a stream file: YYYYMMDDHHMMSS.
std::string creation_stamp() {
    char d[13];
    dater1(d, 13);
    const std::string t(d, 13);
    // The two-digit year is taken as 1980 to 2079: "85" gives 1985 and "12" gives 2012. Character
    // 6 of d parts date and time and is left out.
    const std::string century = t.substr(0, 2) >= "80" ? "19" : "20";
    return century + t.substr(0, 6) + t.substr(7, 6);
}

// A larger buffer for the unit, between its trace lines.
bool grow_traced(int u, int n) {
    trace_at(2, [&] { return "AVANT DBALTE, ILBUFR = " + std::to_string(n); });
    const bool ok = grow_storage(u, n);
    trace_at(2, [&] { return "APRES DBALTE, DBCOD1 = " + std::to_string(reg().work.dbcod); });
    return ok;
}

}  // namespace qdb::streams

extern "C" {

int boopen(const char* cddnam, const int* ilunit, const int* lappen, int* iretco, size_t cddnam_len) {
    *iretco = 0;
    Woroco& w = reg();
    const int u = *ilunit;
    const std::string nm = qdb::fixed(std::string_view(cddnam, cddnam_len < 18 ? cddnam_len : 18), 18);
    trace_at(1, [&] {
        return " BOOPEN: CDDNAM = -" + nm + "- ILUNIT = " + std::to_string(u) + " LAPPEN = " + tf(*lappen != 0);
    });
    const ExitTrace exit_trace(2, [&] {
        return " BOOPEN: IRETCO = " + std::to_string(*iretco) + " ILUNIT = " + std::to_string(u);
    });
    if (!open_unit_file(nm, u, *lappen ? "DSWAST--" : "DSWNST--", kFileOut, "BOOPEN", false, iretco)) return 0;
    // An empty file opened for appending turns this back to true and gets a header instead of an
    // append mark.
    bool header = !*lappen;
    if (*lappen) {
        int rc = check_old_content(u, &header);
        if (rc == 0 && !header) {
            // The append mark.
            char mark[21];
            // The length field at offset 17 is set big-endian to 21, the size of the mark; doxxxx
            // refuses a mark whose length is not above 0.
            std::memcpy(w.templates + 42 + 17, "\0\0\0\x15", 4);
            std::memcpy(mark, w.templates + 42, 21);
            int n = 21;
            // The mark goes out from its own array, so the buffer still holds the old last record
            // and the next writer is checked against that one.
            fowrit(&u, nm.data(), &n, mark, &w.work, 18, 21);
            if (!layer_ok()) {
                rc = pass_work();
            } else {
                w.iposfc[u] = w.iposfc[u] + 1;
                w.iposbf[u] = w.iposbf[u] + 21;
            }
        }
        if (rc != 0) {
            *iretco = rc;
            discard_unit(u, true, true);
            return 0;
        }
    }
    if (header && !write_header(u)) {
        *iretco = pass_work();
        discard_unit(u, true, true);
    }
    return 0;
}

// A description is checked, put behind the 13-byte prefix and written; the number given in nocorl
// is the one boroll and doxxxx take later. On a failure nocorl is not set.
int bodesc(const int* ilunit, const char* cdescr, int* nocorl, int* iretco, size_t cdescr_len) {
    trace_writer("BODESC", *ilunit, cdescr, cdescr_len);
    *iretco = 0;
    const ExitTrace exit_trace(2, iretco_line("BODESC", iretco));
    const int u = *ilunit;
    Woroco& w = reg();
    if (cdescr_len < 8 || std::memcmp(cdescr, "DESC", 4) != 0) {
        *iretco = kind_report("BODESC", 9940, {ptext(std::string_view(cdescr, cdescr_len < 4 ? cdescr_len : 4))});
        return 0;
    }
    const auto l = static_cast<std::int32_t>(host::load_be32(cdescr + 4));
    if (l < 1 || l > 32767 || static_cast<std::size_t>(l) > cdescr_len) {
        *iretco = kind_report("BODESC", 9930, {pnum(l)});
        return 0;
    }
    // A description may follow the header, a finished row, another description or an append mark.
    // After a descriptor area at least one row must come first.
    if (!(last_is(u, 'H') || last_is(u, 'D') || last_tag(u, "DESC") || last_tag(u, "APPE"))) {
        *iretco = kind_report("BODESC", 9970, {ptext(last21(u))});
        return 0;
    }
    if (w.ilbufr[u] < l + 13 && !grow_traced(u, l + 13)) {
        *iretco = pass_work();
        return 0;
    }
    // This overwrites the head the order check has just used, so the checks have to come before
    // it.
    std::memcpy(unit_storage(u), kAppPrefix.data(), 13);
    std::memcpy(unit_storage(u) + 13, cdescr, static_cast<std::size_t>(l));
    if (!write_record(u, l + 13)) {
        *iretco = pass_work();
        return 0;
    }
    *nocorl = w.iposfc[u];
    return 0;
}

int bodbda(const int* ilunit, const char* cdbda, int* iretco, size_t cdbda_len) {
    trace_writer("BODBDA", *ilunit, cdbda, cdbda_len);
    *iretco = 0;
    const ExitTrace exit_trace(2, iretco_line("BODBDA", iretco));
    const int u = *ilunit;
    Woroco& w = reg();
    if (cdbda_len < 8 || std::memcmp(cdbda, "DBDA", 4) != 0) {
        *iretco = kind_report("BODBDA", 9940, {ptext(std::string_view(cdbda, cdbda_len < 4 ? cdbda_len : 4))});
        return 0;
    }
    const auto l = static_cast<std::int32_t>(host::load_be32(cdbda + 4));
    if (l < 24 || l > 32739 || static_cast<std::size_t>(l) > cdbda_len) {
        *iretco = kind_report("BODBDA", 9930, {pnum(l)});
        return 0;
    }
    // The same count that doxxxx reads at offset 21 of the record, 13 bytes of prefix further on.
    // It refuses 0 and below, so such a count is not written.
    const auto n = static_cast<std::int32_t>(host::load_be32(cdbda + 8));
    if (n <= 0) {
        *iretco = kind_report("BODBDA", 9920, {pnum(n)});
        return 0;
    }
    if (!last_tag(u, "DESC")) {
        *iretco = kind_report("BODBDA", 9970, {ptext(last21(u))});
        return 0;
    }
    if (w.ilbufr[u] < l + 13 && !grow_traced(u, l + 13)) {
        *iretco = pass_work();
        return 0;
    }
    std::memcpy(unit_storage(u), kAppPrefix.data(), 13);
    std::memcpy(unit_storage(u) + 13, cdbda, static_cast<std::size_t>(l));
    if (!write_record(u, l + 13)) {
        *iretco = pass_work();
        return 0;
    }
    w.ildata[u] = n;
    return 0;
}

int bodata(const int* ilunit, const int* ilindt, const char* cdata, int* iretco, size_t cdata_len) {
    trace_writer("BODATA", *ilunit, cdata, *ilindt <= 0 ? 0 : std::min(cdata_len, static_cast<std::size_t>(*ilindt)),
                 [&] { return " ILINDT = " + std::to_string(*ilindt); });
    *iretco = 0;
    const ExitTrace exit_trace(2, iretco_line("BODATA", iretco));
    const int u = *ilunit;
    Woroco& w = reg();
    if (!(last_is(u, 'D') || last_tag(u, "DBDA") || last_tag(u, "DESC"))) {
        *iretco = kind_report("BODATA", 9970, {ptext(last21(u))});
        return 0;
    }
    const int n = *ilindt;
    if (n <= 0) return 0;
    // A row may not announce more bytes than it holds.
    if (static_cast<std::size_t>(n) > cdata_len) {
        *iretco = kind_report("BODATA", 9950, {pnum(n)});
        return 0;
    }
    // Rows longer than a piece are cut, so the buffer is not grown past kPieceLen for them.
    if (static_cast<long long>(n) + 5 > w.ilbufr[u] && w.ilbufr[u] < kPieceLen &&
        !grow_traced(u, n + 5 < kPieceLen ? n + 5 : kPieceLen)) {
        *iretco = pass_work();
        return 0;
    }
    // Counts the X pieces before the closing D piece. The -1 makes a row of exactly kPieceData
    // bytes a single D; twice that gives one X and one D, and one byte more gives two X and a D of
    // 1 byte.
    const int pieces = (n - 1) / kPieceData;
    for (int k = 0; k <= pieces; ++k) {
        const bool final = k == pieces;
        const int len = final ? n - kPieceData * pieces : kPieceData;
        char* b = unit_storage(u);
        // join_row reads on after X and stops at D, so D must stand on the last piece alone.
        std::memcpy(b, final ? "D    " : "X    ", 5);
        std::memcpy(b + 5, cdata + static_cast<std::size_t>(k) * kPieceData, static_cast<std::size_t>(len));
        if (!write_record(u, len + 5)) {
            *iretco = pass_work();
            return 0;
        }
    }
    return 0;
}

// Takes the file back to before the description numbered nocorl: find it, check it, reload the
// record in front of it, cut the file there. The checks and reads come before the cut because undo
// can only restore a file that is still whole.
int boroll(const int* ilunit, const int* nocorl, int* iretco) {
    *iretco = 0;
    const int u = *ilunit;
    Woroco& w = reg();
    const int target = *nocorl;
    if (target < 0 || target > w.iposfc[u]) {
        *iretco = kind_report("BOROLL", 9960, {pnum(target), pnum(w.iposfc[u])});
        return 0;
    }
    const Name18 nm = unit_name(u);
    // A roll-back that fails leaves the stream where it stood: the file after its last record,
    // and that record's head in the buffer.
    const std::int64_t end = tell(areas().fd[u]);
    char last_head[21];
    std::memcpy(last_head, last(u), 21);
    auto undo = [&](int rc) {
        if (end >= 0) seek(areas().fd[u], end);
        std::memcpy(unit_storage(u), last_head, 21);
        areas().state[u] = 1;
        return rc;
    };
    // With 9 records written and target 7 this is 3 steps, which puts the file before record 7 for
    // the read below.
    const int backs = w.iposfc[u] - target + 1;
    for (int k = 0; k < backs; ++k) {
        foback(&u, nm.data(), &w.work, 18);
        if (!layer_ok()) {
            *iretco = undo(pass_work());
            return 0;
        }
    }
    int cap = w.ilbufr[u], len = 0;
    foread(&u, nm.data(), &cap, unit_storage(u), &len, &w.work, 18, static_cast<std::size_t>(cap));
    if (!layer_ok()) {
        *iretco = undo(pass_work());
        return 0;
    }
    if (!(len >= 17 && last_tag(u, "DESC"))) {
        *iretco = undo(kind_report("BOROLL", 9910, {pnum(target), ptext(std::string_view(unit_storage(u), static_cast<std::size_t>(len < 21 ? len : 21)))}));
        return 0;
    }
    // Before the description, then the record before it back into the buffer; reading it leaves
    // the file right after it, where the stream file now ends.
    for (int k = 0; k < 2; ++k) {
        // Continuing that example, the file stands after 7; two steps put it before 6, and reading
        // 6 brings it to the place of the cut.
        foback(&u, nm.data(), &w.work, 18);
        if (!layer_ok()) {
            *iretco = undo(pass_work());
            return 0;
        }
    }
    foread(&u, nm.data(), &cap, unit_storage(u), &len, &w.work, 18, static_cast<std::size_t>(cap));
    if (!layer_ok()) {
        *iretco = undo(pass_work());
        return 0;
    }
    if (!cut_here(areas().fd[u])) {
        *iretco = kind_report("BOROLL", 540, {pnum(-100)});
        return 0;
    }
    // In the example iposfc becomes 6, so the next record written is number 7 again. ildata is
    // cleared because a descriptor area behind the description went with it.
    w.iposfc[u] = target - 1;
    w.ildata[u] = 0;
    return 0;
}

int boclos(const int* ilunit, int* ildstr, int* iretco) {
    trace_at(1, [&] { return " BOCLOS: ILUNIT = " + std::to_string(*ilunit); });
    *iretco = 0;
    *ildstr = 0;
    const ExitTrace exit_trace(2, [&] {
        return " BOCLOS: IRETCO = " + std::to_string(*iretco) + " ILDSTR = " + std::to_string(*ildstr);
    });
    const int u = *ilunit;
    Woroco& w = reg();
    const Name18 nm = unit_name(u);
    // A stream that ends in a descriptor area, or in a row left without its D piece, is refused
    // with 9970 and discarded.
    if (!(last_is(u, 'H') || last_is(u, 'D') || last_tag(u, "DESC"))) {
        *iretco = kind_report("BOCLOS", 9970, {ptext(last21(u))});
        discard_unit(u, true);
        return 0;
    }
    foclos(&u, nm.data(), &w.work, 18);
    if (!layer_ok()) {
        *iretco = pass_work();
        discard_unit(u, false);
        return 0;
    }
    int handle = w.numalo[u];
    dbdete(&handle, &w.work);
    // The file is already closed, so the slot is freed even if its storage could not be released.
    if (w.work.dbcod != 0) {
        *iretco = pass_work();
        free_slot(u);
        return 0;
    }
    *ildstr = w.iposbf[u];
    free_slot(u);
    return 0;
}

}  // extern "C"
