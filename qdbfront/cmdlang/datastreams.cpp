// The data streams of a command: its output, generate-list, force-list and subtract-list streams
// opened as its options ask and closed with their lengths published; the input stream advanced to
// the next instance; and the exception list read from the subtract-list stream.
#include <algorithm>
#include <unordered_set>

#include "host/callconv.h"
#include "host/endian.h"
#include "qdbfront/cmdlang/cmdlang.h"
#include "qdbfront/cmdlang/internal.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/streams/streams.h"

namespace qdb::cmd {

// False means that the option could not be read, and `value` is then left as it was. The value
// comes back without trailing blanks, so callers compare it directly with words such as `YES` or
// `COMP`.
bool option(std::string_view name, std::string* value) {
    char v[14];
    int e = 0;
    const std::string n = fixed(name, 36);
    if (gsarco(n.data(), v, &e, 36, 14)) return false;
    *value = std::string(host::rtrim({v, 14}));
    return true;
}

namespace {

// Opening a stream takes the name in 21 characters; reading and closing take its first 19.
constexpr int kStreamName = 21;

// The value of a stream variable as a name of 21 characters; false after its report.
bool stream_name(std::string_view routine, std::string_view var, std::string* name, int* ier, int missing_ier,
                 Dbca* area, int* code = nullptr) {
    Varchar n(64, var), v(kStreamName);
    int flag = 0, e = 0;
    // The caller's `missing_ier` becomes the answer and also picks the report: 840 reports 840,
    // any other value reports 715. `gsstro` passes 4 and so gets report 715 with answer 4.
    if (dbparg(n.data(), v.data(), &flag, &e, n.size(), v.size())) {
        if (code) *code = e;
        report(area, routine, missing_ier == 840 ? 840 : 715, {var});
        *ier = missing_ier;
        return false;
    }
    *name = fixed(v.text(), kStreamName);
    return true;
}

// Only the text and its length are replaced; the code already in the area stays for the caller to
// read.
void message(Dbca* area, std::string_view text) {
    const std::string t = fixed(text, 80);
    std::memcpy(area->dbor.text, t.data(), std::min<std::size_t>(80, sizeof area->dbor.text));
    area->dbor.len = 80;
}

// One record of an input stream into the context's record buffer: its bytes, or the error.
int read_record(std::string_view stream, bool next, int number, std::string* record, int* got) {
    const std::string s = fixed(stream, 19);
    // Both callers in this group pass `next` as true with number 0, so they move forward through
    // the stream one record at a time.
    const int seq = next ? 1 : 0;
    int unused = 0, ix = 0, len = 0;
    char type = ' ';
    service()->dbcod = 0;
    rxxxx(s.data(), &seq, &unused, &number, hr().anchor, &ix, &len, got, &type, service(), 19, 1, 1);
    if (service()->dbcod != 0) return service()->dbcod;
    // The record is copied out of the anchored buffer into the caller's string, and a negative
    // length counts as empty.
    record->assign(anchored(ix), std::size_t(std::max(len, 0)));
    return 0;
}

}  // namespace

}  // namespace qdb::cmd

using namespace qdb::cmd;
using qdb::put_fixed;

extern "C" {

// Returns 1 on failure and 0 otherwise. `ier` tells more: 0 opened, 1 open failed, 2 unknown
// stream variable, 3 option missing, 4 stream name missing, 10 stream not asked for. Code 10 comes
// with a return of 0, so it is no failure.
int gsstro(const char* name, int* ier, size_t name_len) {
    *ier = 0;
    clear_pending();
    const bool traced = global_trace() > 0;
    if (traced) {
        trace_line("");
        banner("ENTREE GSSTRO");
    }
    auto done = [&](int failed) {
        if (traced) banner(failed ? "SORTIE * GSSTRO" : "SORTIE GSSTRO");
        return failed;
    };
    const std::string var = fixed({name, std::min<size_t>(name_len, 30)}, 30);
    int s = -1;
    for (int k = 0; k < 4 && s < 0; ++k)
        if (std::memcmp(rec().slots[k].var, var.data(), 30) == 0) s = k;
    if (s < 0) {
        report(service(), "GSSTRO", 2072, {fixed(var, 80)});
        *ier = 2;
        return done(1);
    }
    StreamSlot& slot = rec().slots[s];
    auto absent = [&](std::string_view opt) {
        report(service(), "GSSTRO", 2020, {fixed(opt, 80)});
        *ier = 3;
        return done(1);
    };
    // The slot is left blank and closed, so a later `gsstrc` for the same variable finds nothing
    // open and succeeds without doing anything.
    auto not_asked = [&]() {
        std::memset(slot.name, ' ', 20);
        slot.open = 0;
        slot.current = 0;
        *ier = 10;
        return done(0);
    };
    // The slot's index picks the option, so this order must stay that of the slots: output,
    // generate list, force list, subtract list.
    static constexpr const char* kOptions[] = {"EXTRACT_COMPONENTS", "GENERATE_LIST", "FORCE_LIST", "SUBTRACT_LIST"};
    std::string value;
    // The output stream's option must be there. For the three lists a missing option just means
    // that the list is not wanted.
    if (!option(kOptions[s], &value)) return s == 0 ? absent(kOptions[0]) : not_asked();
    // Mode 2 goes to the streams that are written, output and generate list, and mode 1 to the two
    // that are read.
    int kind = 0, mode = s == 1 ? 2 : 1, append = 0;
    if (s == 0) {
        if (value != "YES") return not_asked();
        mode = 2;
    } else {
        // `COMP` is kept as 2 and any other value as 1; it ends in the slot's `current` field once
        // the open has worked.
        kind = value == "COMP" ? 2 : 1;
    }
    std::string stream;
    if (!stream_name("GSSTRO", host::rtrim(var), &stream, ier, 4, service())) return done(1);
    if (s == 0) {
        std::string cursor;
        if (!option("CUROUTSTREAM_CURSOR", &cursor)) return absent("CUROUTSTREAM_CURSOR");
        // Only `NEW` starts the output stream afresh; any other value of the option appends to it.
        append = cursor == "NEW" ? 0 : 1;
    }
    // The code is cleared before the call so that the test after it sees this call's result and
    // not one left by an earlier service.
    service()->dbcod = 0;
    oopen2(stream.data(), &append, &mode, service(), kStreamName);
    if (service()->dbcod != 0) {
        message(service(), "GSSTRO - OPEN A DATA STREAM");
        *ier = 1;
        return done(1);
    }
    // Nineteen characters of the name go into the field of 20, and `gsstrc` closes the stream by
    // those same 19.
    put_fixed(slot.name, 20, stream.substr(0, 19));
    slot.open = 1;
    slot.current = kind;
    return done(0);
}

// Closing frees the slot first and publishes the length afterwards. `ier` is 1 when the close
// fails, 2 for an unknown variable and 3 when the length cannot be published.
int gsstrc(const char* name, int* ier, size_t name_len) {
    const bool traced = global_trace() > 0;
    if (traced) {
        trace_line("");
        banner("ENTREE GSSTRC");
    }
    auto done = [&](int failed) {
        if (traced) banner(failed ? "SORTIE * GSSTRC" : "SORTIE GSSTRC");
        return failed;
    };
    clear_pending();
    *ier = 0;
    const std::string var = fixed({name, std::min<size_t>(name_len, 30)}, 30);
    int s = -1;
    for (int k = 0; k < kSlots && s < 0; ++k)
        if (std::memcmp(rec().slots[k].var, var.data(), 30) == 0) s = k;
    if (s < 0) {
        report(service(), "GSSTRC", 2072, {fixed(var, 80)});
        *ier = 2;
        return done(1);
    }
    StreamSlot& slot = rec().slots[s];
    // A slot that is not open is a success with nothing to do, so the call may follow an open that
    // answered 10, or be repeated.
    if (slot.open != 1) return done(0);
    int length = 0;
    service()->dbcod = 0;
    oclos(slot.name, &length, service(), 19);
    if (service()->dbcod != 0) {
        message(service(), "GSSTRC - CLOSE A DATA STREAM");
        *ier = 1;
        return done(1);
    }
    // The slot is released before the length is published: if publishing fails, the stream still
    // counts as closed and is not closed twice.
    slot.open = 0;
    slot.current = 0;
    std::memset(slot.name, ' ', 20);
    // Slots 2 and 3 are lists that are only read, so they have no length to publish.
    if (s > 1) return done(0);
    char pool[27];
    service()->dbcod = 0;
    dbsvgp("GLOBAL    ", pool, service(), 10, 27);
    if (service()->dbcod != 0) {
        message(service(), "GSSTRC - GET GLOBAL POOL NAME");
        *ier = 3;
        return done(1);
    }
    const std::string v = s == 0 ? "$CUROUTSTREAM_LENGTH" : "$GENERATE_LIST_LENGTH";
    const std::string n = fixed(v, 64);
    char bytes[4];
    // The length is published as four bytes, highest first: 260 is stored as 00 00 01 04.
    host::store_be32(bytes, std::uint32_t(length));
    // The name is passed in a field of 64 characters together with its true length, 20 for the
    // output stream and 21 for the generate list.
    const int ln = int(v.size()), lv = 4;
    dbsvwr(pool, n.data(), &ln, bytes, &lv, service(), 27, 64, 4);
    if (service()->dbcod != 0) {
        message(service(), "GSSTRC - WRITE DATASTREAM LENGTH " + v.substr(0, 47) + " " + std::string(pool, 27));
        *ier = 3;
        return done(1);
    }
    return done(0);
}

// Reads forward until a record no longer belongs to the current instance and makes that record the
// current description. At the end of the stream, answer 610, or on an error the description stays
// as it was.
int gsncoi(const char* curins, int* nocoro, int* iretco, size_t curins_len) {
    const bool traced = global_trace() > 0;
    const std::string stream = fixed({curins, std::min<size_t>(curins_len, 19)}, 19);
    if (traced) trace_line(" GSNCOI: DEBUT, CURINS = " + stream);
    *iretco = 0;
    // The 16 bytes from offset 8 of the description identify the instance whose remaining records
    // are to be passed over.
    const std::string key(rec().comm.cdescr + 8, 16);
    for (;;) {
        std::string r;
        const int e = read_record(stream, true, 0, &r, nocoro);
        if (e == 610) {
            if (traced) trace_line(" GSNCOI: 8790 RXXXX  DBCOD  = " + i11(e));
            *iretco = 610;
            break;
        }
        // Unlike the end of the stream, a read error is copied to the detail area and its code
        // becomes the answer.
        if (e != 0) {
            if (traced) trace_line(" GSNCOI: 9760 RXXXX, DBCOD  = " + i11(e));
            copy_area(detail(), service());
            *iretco = e;
            break;
        }
        // A record is passed over when it is long enough to hold the type at bytes 67 to 74, has
        // the same key and is not of type `LOC_SELF`. A second `LOC_SELF` record with the same key
        // therefore ends the search, as does a record shorter than 75 bytes.
        const bool same = r.size() >= 75 && r.compare(8, 16, key) == 0 && r.compare(67, 8, "LOC_SELF") != 0;
        if (same) continue;
        // Blanking first keeps the tail of a longer earlier description from showing behind a
        // short record.
        std::memset(rec().comm.cdescr, ' ', sizeof rec().comm.cdescr);
        std::memcpy(rec().comm.cdescr, r.data(), std::min(r.size(), sizeof rec().comm.cdescr));
        break;
    }
    if (traced) trace_line(" GSNCOI: FIN, IRETCO = " + i11(*iretco) + " NOCORO = " + i11(*nocoro));
    return 0;
}

// Builds `substr` as a row of 24-byte entries, sorted and without doubles; `substr_held` is true
// only when there is at least one. The function returns 0 on each way out, so failures show only
// in `ier`.
int gsexcp(const int* optpos, int* ier) {
    const bool traced = global_trace() > 0;
    if (traced) trace_line(" GSEXCP: DEBUT");
    *ier = 0;
    Gscomm& c = rec().comm;
    c.substr.clear();
    c.substr_held = false;
    // `optpos` counts from 1 and is checked before it is used as an index. Out of range, the list
    // is read in its component form.
    const bool coi = *optpos >= 1 && *optpos <= rec().cxt.nopt &&
                     std::string_view(rec().cxt.value[*optpos - 1], 14) == fixed("COI", 14);
    // Every way out ends on the line of the answer and the entries kept.
    auto finish = [&]() {
        const std::size_t n = c.substr.size() / 24;
        if (traced) trace_line(" GSEXCP: FIN, IRETCO = " + i11(*ier) + " NBSUBS = " + i11(long(n)));
        if (global_trace() > 1 && c.substr_held) {
            trace_line(" * * * * SUBTR = ");
            const int len = 24;
            for (std::size_t k = 0; k < n; ++k) shexf(c.substr.data() + 24 * k, &len);
        }
        return 0;
    };
    std::string stream;
    int code = 0;
    if (!stream_name("GSEXCP", "$SUBTRACT_LIST_STREAM", &stream, ier, 840, detail(), &code)) {
        if (traced) trace_line(" GSEXCP : 9770 DBPARG, IRETC  = " + i11(code) + " VARNOM = $SUBTRACT_LIST_STREAM");
        return finish();
    }
    service()->dbcod = 0;
    const int mode = 1, append = 0;
    oopen2(stream.data(), &append, &mode, service(), kStreamName);
    if (service()->dbcod != 0) {
        if (traced)
            trace_line(" GSEXCP : 6000 OOPEN , VSUBTR = -" + stream + " DBCOD  = " + i11(service()->dbcod));
        copy_area(detail(), service());
        *ier = detail()->dbcod;
        return finish();
    }
    // An entry starts at byte 8 of the record. The instance form takes 16 bytes, and the component
    // form takes 24, adding the component identifier at bytes 24 to 31.
    const std::size_t width = coi ? 16 : 24;
    std::unordered_set<std::string> seen;
    // A list read only in part is dropped rather than kept. The failure is saved before the stream
    // is closed into a spare area, so the close cannot overwrite it.
    auto failure = [&]() {
        copy_area(detail(), service());
        *ier = detail()->dbcod;
        c.substr.clear();
        c.substr_held = false;
        int length = 0;
        qdb::Dbca spare;
        oclos(stream.data(), &length, &spare, 19);
        return finish();
    };
    for (;;) {
        std::string r;
        int got = 0;
        const int e = read_record(stream.substr(0, 19), true, 0, &r, &got);
        if (e == 610) break;
        if (e != 0) {
            if (traced) trace_line(" GSEXCP : 9760 RXXXX , DBCOD  = " + i11(e));
            return failure();
        }
        // A record this short does not reach the end of the type field that is compared next.
        if (r.size() < 75) continue;
        const bool self = r.compare(67, 8, "LOC_SELF") == 0;
        // The instance form keeps only `LOC_SELF` records, the component form only the others.
        if (coi != self) continue;
        std::string entry = r.substr(8, width);
        entry.resize(24, '\0');
        // An entry of an instance ends in zero bytes: the 24 bytes tell doubles in either form.
        if (!seen.insert(entry).second) {
            if (traced) trace_line(" GSEXCP: DOUBLE, NOCORO = " + i11(got));
            continue;
        }
        c.substr.insert(c.substr.end(), entry.begin(), entry.end());
        c.substr_held = true;
    }
    int length = 0;
    service()->dbcod = 0;
    oclos(stream.data(), &length, service(), 19);
    // A stream that fails to close also empties the list, although its records were read without
    // error.
    if (service()->dbcod != 0) {
        if (traced)
            trace_line(" GSEXCP : 6010 OCLOS , VSUBTR = -" + stream + " DBCOD  = " + i11(service()->dbcod));
        copy_area(detail(), service());
        *ier = detail()->dbcod;
        c.substr.clear();
        c.substr_held = false;
        return finish();
    }
    // Sorted once, as unsigned bytes, so that every candidate is found by a binary search.
    const std::size_t n = c.substr.size() / 24;
    std::vector<std::string> entries(n);
    for (std::size_t k = 0; k < n; ++k) entries[k].assign(c.substr.data() + 24 * k, 24);
    std::sort(entries.begin(), entries.end(), [](const std::string& a, const std::string& b) {
        return std::memcmp(a.data(), b.data(), 24) < 0;
    });
    // The entries go back into the same bytes; sorting changes neither their number nor their
    // width.
    for (std::size_t k = 0; k < n; ++k) std::memcpy(c.substr.data() + 24 * k, entries[k].data(), 24);
    return finish();
}

}  // extern "C"
