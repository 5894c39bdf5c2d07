// Journal files: the journal output stream (kind 12) writes "HEAD", descriptions "DIRP" and the
// caller's data records in their order, and "EOF"; the header input stream (kind 13) reads such a
// file back and classifies each record.
#include <algorithm>
#include <cstring>
#include <string>

#include "host/arena/arena.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/streams/areas.h"
#include "qdbfront/streams/streams.h"

namespace {

using namespace qdb::streams;

// Writes journal files and reads them back, one record per call, on units whose state lies in
// reg(). On the output side joopen writes the header, jodesc and jodata add records and joclos
// ends the file; the unit's storage holds the last record, and its first bytes decide whether a
// description or the close may follow. On the input side hoopen checks the header, hoxxxx hands
// over the next record or an earlier one by number, and hoclos releases the unit. iposfc numbers
// the records from 1, the header being the first. File errors collect in the shared work area and
// reach the caller through pass_work.
constexpr int kMaxRecord = 32767;

// Takes at most n bytes, fewer when the record is shorter and none when len is negative, so a
// message never quotes bytes behind the record: len 3 and n 4 give 3 bytes.
std::string head(const char* b, int len, int n) {
    return std::string(b, static_cast<std::size_t>(len < 0 ? 0 : len < n ? len : n));
}

// The last record written allows a description or the close.
bool may_follow(int u) {
    const char* b = unit_storage(u);
    // The header is recognised by its first byte alone, because joopen puts only that byte into
    // the storage. After a DSOP record both calls are refused until an EDSO record has been
    // written.
    return b[0] == 'H' || std::memcmp(b, "DIRP", 4) == 0 || std::memcmp(b, "EDSO", 4) == 0;
}

bool write_record(int u, const char* bytes, int n) {
    Woroco& w = reg();
    const Name18 nm = unit_name(u);
    fowrit(&u, nm.data(), &n, bytes, &w.work, 18, static_cast<std::size_t>(n < 0 ? 0 : n));
    if (!layer_ok()) return false;
    // Only a successful write counts, so iposfc is the number of records in the file and 0 means
    // that even the header is missing.
    w.iposfc[u] = w.iposfc[u] + 1;
    return true;
}

// Closes the file, frees the storage and the entry; false (with the error reported) on a failure.
bool close_entry(int u, int* iretco) {
    Woroco& w = reg();
    const Name18 nm = unit_name(u);
    foclos(&u, nm.data(), &w.work, 18);
    // A failed close returns before the storage and the entry are freed, so the unit stays taken.
    if (!layer_ok()) {
        *iretco = pass_work();
        return false;
    }
    int handle = w.numalo[u];
    dbdete(&handle, &w.work);
    if (w.work.dbcod != 0) {
        *iretco = pass_work();
        return false;
    }
    free_slot(u);
    return true;
}

// The entry line of an open, from trace level 1, and its exit line.
void trace_open(const char* routine, std::string_view name, int u) {
    trace_at(1, [&] {
        return std::string(" ") + routine + ": CDDNAM = -" + qdb::fixed(name, 18) + "- ILUNIT = " + std::to_string(u);
    });
}
auto open_exit(const char* routine, int u, const int* iretco) {
    // The lambda holds the pointer, not the value, so the line shows the return code as it stands
    // when the line is built.
    return [=] { return std::string(" ") + routine + ": IRETCO = " + std::to_string(*iretco) + " ILUNIT = " + std::to_string(u); };
}
// The exit line of a routine that moves the stream: its return code and the record it stands on.
auto record_exit(const char* routine, int u, const int* iretco) {
    return [=] {
        return std::string(" ") + routine + ": IRETCO = " + std::to_string(*iretco) + " IPOSFC = " +
               std::to_string(reg().iposfc[u]);
    };
}
// The bytes of a refused record, from level 1.
void trace_refused(int level, const char* routine, int number, const char* b, int n) {
    if (level < 1) return;
    qdb::write_unit(qdb::trace_unit(), std::string(" ") + routine + ": " + std::to_string(number) + ", CBUFER = ");
    if (n > 0) qdb::dump(b, n);
}

void hand_over(int level, int u, const char* cbase, int first, int len, char cls, int* ixrec, int* ilxxxx,
               char* ctypen) {
    if (level > 1) {
        qdb::write_unit(qdb::trace_unit(), " HOXXXX: ILXXXX = " + std::to_string(len) + " CTYPEN = -" +
                                               std::string(1, cls) + "-");
    }
    *ctypen = cls;
    *ilxxxx = len;
    *ixrec = 0;
    // A negative first marks a record without a body: the index stays 0 and the length is 0.
    if (first < 0) return;
    // The record is not copied: the index leads into the unit's storage, counted from 1 relative
    // to cbase, so the next read on the unit overwrites what the caller sees.
    const host::A32 at = host::a32(unit_storage(u) + first);
    int off = 0;
    tsadr(cbase, &at, &off);
    *ixrec = off + 1;
}

}  // namespace

extern "C" {

int joopen(const char* name, const int* ilunit, int* iretco, size_t name_len) {
    *iretco = 0;
    const int u = *ilunit;
    const std::string_view nm(name, name_len < 18 ? name_len : 18);
    trace_open("JOOPEN", nm, u);
    const ExitTrace exit_trace(1, open_exit("JOOPEN", u, iretco));
    if (!open_unit_file(nm, u, "DSWNST--", kJournalOut, "JOOPEN", false, iretco)) return 0;
    // A failed header write leaves the unit open with iposfc at 0; joclos recognises that state
    // and drops the file.
    if (!write_record(u, "HEAD", 4)) {
        *iretco = pass_work();
        return 0;
    }
    // The header was written from a literal and never passed through the storage, so its mark is
    // set by hand for may_follow.
    unit_storage(u)[0] = 'H';
    return 0;
}

int jodesc(const int* ilunit, const char* cdescr, int* nocorl, int* iretco, size_t cdescr_len) {
    *iretco = 0;
    const int u = *ilunit;
    Woroco& w = reg();
    trace_at(1, [&] { return " JODESC: ILUNIT = " + std::to_string(u); });
    const ExitTrace exit_trace(1, record_exit("JODESC", u, iretco));
    if (cdescr_len < 4 || std::memcmp(cdescr, "DIRP", 4) != 0) {
        *iretco = kind_report("JODESC", 9940, {ptext(head(cdescr, static_cast<int>(cdescr_len), 4))});
        return 0;
    }
    const std::string_view text(cdescr, cdescr_len < kMaxRecord ? cdescr_len : kMaxRecord);
    const auto end = text.find(":;");
    if (end == std::string_view::npos) {
        *iretco = kind_report("JODESC", 9930, {pnum(0)});
        return 0;
    }
    // The description ends with its ":;" and anything behind is ignored: in "DIRPAB:;XY" the mark
    // is at 6, so 8 bytes are written.
    const int l = static_cast<int>(end) + 2;
    // Must come before the copy below, which overwrites the previous record that this check reads.
    if (!may_follow(u)) {
        *iretco = kind_report("JODESC", 9970, {ptext(head(unit_storage(u), w.ilbufr[u], 21))});
        return 0;
    }
    if (l > w.ilbufr[u] && !grow_storage(u, l)) {
        *iretco = pass_work();
        return 0;
    }
    std::memcpy(unit_storage(u), cdescr, static_cast<std::size_t>(l));
    // The write raises iposfc, which then becomes the caller's number for this description: the
    // first one behind the header gets 2.
    if (!write_record(u, unit_storage(u), l)) {
        *iretco = pass_work();
        return 0;
    }
    *nocorl = w.iposfc[u];
    return 0;
}

int jodata(const int* ilunit, const int* ilindt, const char* cdata, int* iretco, size_t) {
    *iretco = 0;
    const int u = *ilunit;
    Woroco& w = reg();
    const int n = *ilindt;
    trace_at(1, [&] { return " JODATA: ILUNIT = " + std::to_string(u) + " ILINDT = " + std::to_string(n); });
    const ExitTrace exit_trace(1, record_exit("JODATA", u, iretco));
    if (n > w.ilbufr[u] && !grow_storage(u, n)) {
        *iretco = pass_work();
        return 0;
    }
    // The data goes through the storage so that may_follow can judge it later; an EDSO record
    // written here is what allows the next description or the close. With a length of 0 or less
    // the storage keeps the previous record.
    if (n > 0) std::memcpy(unit_storage(u), cdata, static_cast<std::size_t>(n));
    if (!write_record(u, unit_storage(u), n)) *iretco = pass_work();
    return 0;
}

int joclos(const int* ilunit, int* iretco) {
    *iretco = 0;
    const int u = *ilunit;
    trace_at(1, [&] { return " JOCLOS: ILUNIT = " + std::to_string(u); });
    const ExitTrace exit_trace(1, iretco_line("JOCLOS", iretco));
    Woroco& w = reg();
    // A refused close leaves the unit open, so the caller can still write the missing record and
    // close again.
    if (!may_follow(u)) {
        *iretco = kind_report("JOCLOS", 9970, {ptext(head(unit_storage(u), w.ilbufr[u], 21))});
        // A journal whose header could not be written can never be completed: it is dropped.
        if (w.iposfc[u] == 0) {
            drop_at_close(areas().fd[u]);
            int rc = 0;
            // Uses its own return code, so the caller still gets the 9970 reported above.
            close_entry(u, &rc);
        }
        return 0;
    }
    if (!write_record(u, "EOF", 3)) {
        *iretco = pass_work();
        return 0;
    }
    close_entry(u, iretco);
    return 0;
}

int hoopen(const char* name, const int* ilunit, int* iretco, size_t name_len) {
    *iretco = 0;
    const int u = *ilunit;
    Woroco& w = reg();
    const std::string_view given(name, name_len < 18 ? name_len : 18);
    trace_open("HOOPEN", given, u);
    const ExitTrace exit_trace(1, open_exit("HOOPEN", u, iretco));
    if (!open_unit_file(given, u, "DSR-----", kHeaderIn, "HOOPEN", false, iretco)) return 0;
    int cap = 42, len = 0;
    const Name18 nm = unit_name(u);
    foread(&u, nm.data(), &cap, unit_storage(u), &len, &w.work, 18, 42);
    // Tested ahead of the general check, so an empty file is reported as 615 and not as a failure
    // of the file layer.
    if (w.work.dbcod == kEndOfFile) {
        *iretco = kind_report("HOOPEN", 615, {pnum(0)});
        return 0;
    }
    if (!layer_ok()) {
        *iretco = pass_work();
        return 0;
    }
    w.iposfc[u] = 1;
    areas().last_len[u] = len;
    // A file with another first record is refused, but its unit stays open and still needs hoclos.
    if (len < 4 || std::memcmp(unit_storage(u), "HEAD", 4) != 0) {
        trace_refused(level_now(), "HOOPEN", 625, unit_storage(u), len < 4 ? len : 4);
        *iretco = kind_report("HOOPEN", 625, {ptext(head(unit_storage(u), len, 4))});
    }
    return 0;
}

int hoxxxx(const int* ilunit, const int*, int*, const int* nocori, const char* cbase, int* ixrec, int* ilxxxx,
           int* nocoro, char* ctypen, int* iretco, size_t, size_t) {
    *iretco = 0;
    const int u = *ilunit;
    // Called for every record: the trace level is read once.
    const int level = level_now();
    if (level > 0) {
        qdb::write_unit(qdb::trace_unit(),
                        " HOXXXX: ILUNIT = " + std::to_string(u) + " NOCORI = " + std::to_string(*nocori));
    }
    const ExitTrace exit_trace(level, 1, record_exit("HOXXXX", u, iretco));
    Woroco& w = reg();
    const Name18 nm = unit_name(u);
    int len = 0;
    if (*nocori == 0) {
        const int rc = read_whole(u, "HOXXXX", false, &len);
        if (rc == kEndOfFile) {
            w.iposfc[u] = w.iposfc[u] + 1;
            areas().eof_reads[u] += 1;
            *iretco = kind_report("HOXXXX", 610, {pnum(w.iposfc[u])});
            return 0;
        }
        if (rc != 0) {
            *iretco = rc;
            return 0;
        }
        // Counted before the record is classified, so a record refused with 660 is passed over and
        // the next call reads the one behind it.
        w.iposfc[u] = w.iposfc[u] + 1;
        const char* b = unit_storage(u);
        // The minimum length covers the prefix that is cut off: a DIRP record of 50 bytes yields a
        // body of 44 from offset 6, while one of 5 bytes is refused with 660.
        auto tag = [&](const char* t, int n, int min) { return len >= min && std::memcmp(b, t, static_cast<std::size_t>(n)) == 0; };
        if (tag("DIRP", 4, 6)) hand_over(level, u, cbase, 6, len - 6, '1', ixrec, ilxxxx, ctypen);
        else if (tag("DSOP", 4, 8)) hand_over(level, u, cbase, 8, len - 8, '2', ixrec, ilxxxx, ctypen);
        else if (tag("EDSO", 4, 4)) hand_over(level, u, cbase, -1, 0, '3', ixrec, ilxxxx, ctypen);
        else if (tag("EOF", 3, 3)) hand_over(level, u, cbase, -1, 0, '4', ixrec, ilxxxx, ctypen);
        else {
            *iretco = kind_report("HOXXXX", 660, {pnum(w.iposfc[u]), ptext(head(b, len, 21))});
            return 0;
        }
        *nocoro = w.iposfc[u];
        return 0;
    }
    const int target = *nocori;
    w.iposfc[u] = last_record_read(u);
    // The record right after the current one may still be asked for, since it only takes a read;
    // anything further ahead is refused.
    if (target > w.iposfc[u] + 1) {
        trace_refused(level, "HOXXXX", 9910, unit_storage(u), std::min(areas().last_len[u], 21));
        *iretco = kind_report("HOXXXX", 9910, {pnum(target), ptext(head(unit_storage(u), areas().last_len[u], 21))});
        return 0;
    }
    // The wanted record is still in the storage, so neither a step back nor a read is needed.
    if (target == w.iposfc[u]) {
        len = areas().last_len[u];
    } else {
        // Steps back to just before the target: from record 7 to target 5 takes 3 steps, and the
        // read then returns record 5. For the next record the count is 0.
        for (int k = 0; k < w.iposfc[u] - target + 1; ++k) {
            foback(&u, nm.data(), &w.work, 18);
            if (!layer_ok()) {
                *iretco = pass_work();
                return 0;
            }
        }
        const int rc = read_whole(u, "HOXXXX", false, &len);
        if (rc == kEndOfFile) {
            *iretco = kind_report("HOXXXX", 610, {pnum(w.iposfc[u] + 1)});
            return 0;
        }
        if (rc != 0) {
            *iretco = rc;
            return 0;
        }
    }
    // Only DSOP records can be fetched by number.
    if (len < 8 || std::memcmp(unit_storage(u), "DSOP", 4) != 0) {
        trace_refused(level, "HOXXXX", 9910, unit_storage(u), std::min(len, 21));
        *iretco = kind_report("HOXXXX", 9910, {pnum(target), ptext(head(unit_storage(u), len, 21))});
        return 0;
    }
    hand_over(level, u, cbase, 8, len - 8, '2', ixrec, ilxxxx, ctypen);
    *nocoro = target;
    // The file now stands behind the target, so after fetching record 5 the next sequential call
    // returns record 6.
    w.iposfc[u] = target;
    return 0;
}

int hoclos(const int* ilunit, int* iretco) {
    *iretco = 0;
    trace_at(1, [&] { return " HOCLOS: ILUNIT = " + std::to_string(*ilunit); });
    const ExitTrace exit_trace(1, iretco_line("HOCLOS", iretco));
    close_entry(*ilunit, iretco);
    return 0;
}

}  // extern "C"
