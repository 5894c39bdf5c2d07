// The services the modification commands share, and the subtract-list test of the current
// description record.
#include "qdbfront/cmdlang/modify.h"

#include <algorithm>

#include "host/callconv.h"
#include "host/endian.h"
#include "qdbfront/cmdlang/cmdlang.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "host/dbdriver/sqlda.h"
#include "qdbfront/sql/sql.h"
#include "qdbfront/streams/streams.h"

namespace qdb::cmd::mod {

// The one instance is built on the first call and kept until the program ends. It links calls that
// pass nothing to each other: open_lists stores the subtract slot here, gsubst reads it for each
// description it judges, and close_lists sets it back to 0.
State& state() noexcept {
    static State s;
    return s;
}

Read read(const std::string& stream19, bool first, int number) {
    Read r;
    const int seq = first ? 1 : 0;
    int unused = 0;
    service()->dbcod = 0;
    rxxxx(stream19.data(), &seq, &unused, &number, hr().anchor, &r.ix, &r.len, &r.number, &r.kind, service(), 19, 1,
          1);
    r.e = service()->dbcod;
    // With the length at 0 after a failed read, view() is empty and desc() is false, so a caller
    // cannot take leftover text for a record.
    if (r.e != 0) r.len = 0;
    return r;
}

void to_cdescr(const Read& r) noexcept {
    char* c = rec().comm.cdescr;
    // A negative length becomes 0 before the cast, since as an unsigned number it would turn huge
    // and pass the min as a full-size copy.
    const std::size_t n = std::min<std::size_t>(std::size_t(std::max(r.len, 0)), sizeof rec().comm.cdescr);
    // memmove allows the record's text to overlap the current description.
    std::memmove(c, r.text(), n);
    std::memset(c + n, ' ', sizeof rec().comm.cdescr - n);
}

// A lookup error also gives 0, so callers treat it like an option that was not given.
int slot_of(std::string_view option) {
    const std::string n = fixed(option, 80);
    int slot = 0, e = 0;
    orspar(n.data(), &slot, &e, 80);
    return e == 0 ? slot : 0;
}

std::string slot_value(int slot) {
    if (slot < 1 || slot > rec().cxt.nopt || slot > 14) return std::string(14, ' ');
    return std::string(rec().cxt.value[slot - 1], 14);
}

int run(std::string_view text, std::size_t n) {
    char* o = rec().comm.cordre;
    const std::size_t len = std::min(text.size(), sizeof rec().comm.cordre);
    std::memcpy(o, text.data(), len);
    // The total never cuts the text: 20 characters with n 80 get 60 blanks, while 100 characters
    // with n 80 run as 100. Bytes after the total keep whatever an earlier statement left, so
    // dbexec is given the length.
    const std::size_t total = std::max(len, std::min(n, sizeof rec().comm.cordre));
    std::memset(o + len, ' ', total - len);
    statement()->dbcod = 0;
    service()->dbcod = 0;
    dbexec(o, statement(), service(), total);
    return statement()->dbcod;
}

void error(std::string_view routine, int number, std::initializer_list<std::string_view> params) {
    report(detail(), routine, number, params);
}

void copy_stream() { copy_area(detail(), service()); }

// The name is left untouched when the variable is not assigned.
bool stream_variable(std::string_view var, std::string* name) {
    Varchar n(78, var), v(78);
    int flag = 0, e = 0;
    if (dbparg(n.data(), v.data(), &flag, &e, n.size(), v.size())) return false;
    *name = fixed(v.text(), 19);
    return true;
}

int open_stream(const std::string& name, int mode) {
    const int append = 0;
    service()->dbcod = 0;
    oopen2(name.data(), &append, &mode, service(), 19);
    return service()->dbcod;
}

// Passing an own area keeps the number and details already in the stream DBCA intact. The length
// is stored even when the close fails, so test the result before using it.
int close_stream(const std::string& name, int* length, Dbca* area) {
    Dbca* a = area ? area : service();
    int n = 0;
    a->dbcod = 0;
    oclos(name.data(), &n, a, 19);
    if (length) *length = n;
    return a->dbcod;
}

int write_desc(const std::string& name, const char* desc348, int* number) {
    int n = 0;
    service()->dbcod = 0;
    wdesc(name.data(), desc348, &n, service(), 19, 348);
    if (number) *number = n;
    return service()->dbcod;
}

// Works in two steps: dbsvgp fills in the 27-byte pool identifier, then dbsvwr writes the variable
// with it. The value goes out as four big-endian bytes, so a length of 300 is written as 00 00 01
// 2C.
int publish_length(int length) {
    char pool[27];
    service()->dbcod = 0;
    dbsvgp("GLOBAL    ", pool, service(), 10, 27);
    if (service()->dbcod != 0) return service()->dbcod;
    const std::string name = fixed("$GENERATE_LIST_LENGTH", 64);
    char bytes[4];
    host::store_be32(bytes, std::uint32_t(length));
    // 21 is the length of the name without the blanks that pad it to 64, so it must change along
    // with the name.
    const int ln = 21, lv = 4;
    dbsvwr(pool, name.data(), &ln, bytes, &lv, service(), 27, 64, 4);
    return service()->dbcod;
}

long value_extent(const char* entry, const char* p, long room) {
    // Dropping the low bit lets an odd type code, the nullable form, share the case of the even
    // code below it.
    const int type = std::int16_t(host::load_be16(entry)) & ~1;
    const int len = std::int16_t(host::load_be16(entry + 2));
    switch (type) {
    case qdb::kVarchar:
    case qdb::kLongVarchar: {
        if (room < 2) return -1;
        const int n = std::int16_t(host::load_be16(p));
        // For a column of length 10, a prefix of 7 gives 9 bytes and a prefix of 11 gives -1. Only
        // the prefix is checked against the room, so the result can exceed it and the caller has
        // to compare.
        return n < 0 || n > std::max(len, 0) ? -1 : 2L + n;
    }
    // The precision is in the high byte of the length, and packed digits take two to a byte with
    // the sign in the last half: precision 7 gives 7 / 2 + 1 = 4 bytes.
    case qdb::kDecimal: return (len >> 8 & 0xFF) / 2 + 1;
    case qdb::kInteger: return 4;
    case qdb::kSmallint: return 2;
    case qdb::kFloat: return len == 4 ? 4 : 8;
    default: return std::max(len, 0);
    }
}

void release_structure() noexcept {
    rec().comm.structure.clear();
    rec().comm.structure_held = false;
}

void release_subtract() noexcept {
    rec().comm.substr.clear();
    rec().comm.substr_held = false;
}

void start_status() noexcept { rec().rev = Gscrev{1, 0, 1, 0}; }

// The slot output is written only once the generate list is open. Callers must therefore set it to
// 0 beforehand, because close_lists takes any other value as a stream to close.
bool open_lists(std::string_view routine, int* glslot, std::string* glist) {
    Gscrev& r = rec().rev;
    int subslot = slot_of("SUBTRACT_LIST");
    state().subtract_slot = subslot;
    if (subslot != 0) {
        int e = 0;
        gsexcp(&subslot, &e);
        if (e != 0) {
            r.stst = 1;
            // Clearing the slot keeps gsubst from consulting a list that failed to load.
            state().subtract_slot = 0;
            return false;
        }
    }
    const int g = slot_of("GENERATE_LIST");
    if (g != 0) {
        if (!stream_variable("$GENERATE_LIST_STREAM", glist)) {
            error(routine, 715, {fixed("$GENERATE_LIST_STREAM", 80)});
            r.stst = 1;
            return false;
        }
        if (open_stream(*glist, 2) != 0) {
            copy_stream();
            r.stst = 1;
            return false;
        }
        *glslot = g;
    }
    state().list_mode = g == 0 ? 0 : slot_is(g, "COMP") ? 2 : 1;
    return true;
}

void close_lists(int glslot, const std::string& glist, const std::string& input, bool input_open, bool fails) {
    Gscrev& r = rec().rev;
    // The first failure that counts wins: once the status is nonzero, later ones leave the command
    // DBCA alone, so the original error is still there to report. One that does not count is
    // copied but leaves the status at 0.
    auto failed = [&](const Dbca* area, bool counts) {
        if (r.stst != 0) return;
        copy_area(detail(), area);
        if (counts) r.stst = 1;
    };
    if (glslot != 0) {
        int length = 0;
        Dbca s{};
        // The length is published only after a successful close, which is what supplies it.
        if (close_stream(glist, &length, &s) != 0) {
            failed(&s, fails);
            r.fist = 2;
        } else if (publish_length(length) != 0) {
            failed(service(), fails);
        }
    }
    if (input_open) {
        Dbca s{};
        if (close_stream(input, nullptr, &s) != 0) failed(&s, true);
    }
    release_subtract();
    state().subtract_slot = 0;
}

namespace {

// The 1-based index of the entry of the sorted subtract list that the first `width` bytes of the
// current description from position 9 are, or 0: a bisection over the entries compared as
// unsigned bytes.
std::size_t listed(std::size_t width) {
    // Entries are 24 bytes long. Sorting on all 24 also sorts their first 16, so the same
    // bisection serves both widths; at width 16 several entries may match, and the index is that
    // of whichever is met first.
    const std::vector<char>& s = rec().comm.substr;
    const std::size_t n = s.size() / 24;
    if (n == 0) return 0;
    const char* key = rec().comm.cdescr + 8;
    auto cmp = [&](std::size_t i) { return std::memcmp(key, s.data() + 24 * i, width); };
    int c = cmp(0);
    if (c == 0) return 1;
    if (c < 0) return 0;
    c = cmp(n - 1);
    if (c == 0) return n;
    if (c > 0) return 0;
    // Testing both ends first establishes this bound. With five entries and a key equal to the
    // fourth, lo 0 and hi 4 give mid 2, the key is above it, then mid 3 matches and 4 is returned.
    std::size_t lo = 0, hi = n - 1;  // key above entry lo and below entry hi
    while (hi - lo > 1) {
        const std::size_t mid = lo + (hi - lo) / 2;
        c = cmp(mid);
        if (c == 0) return mid + 1;
        if (c < 0) hi = mid;
        else lo = mid;
    }
    return 0;
}

int lookup(const char* routine, std::size_t width, int code) {
    const bool traced = global_trace() > 0;
    if (traced) {
        trace_line(" " + std::string(routine) + ": DEBUT CXNMID = ");
        const int len = int(width);
        shexf(rec().comm.cdescr + 8, &len);
        // The instance look-up shows the command's context too.
        if (code == 8740 && global_trace() > 1) {
            const int two = 2;
            gsprco(&two);
        }
    }
    const std::size_t at = listed(width);
    const int answer = at != 0 ? code : 0;
    if (traced && at != 0) trace_line(" " + std::string(routine) + ": " + i11(code) + " INDEX = " + i11(long(at)));
    if (traced) trace_line(" " + std::string(routine) + ": FIN, IRETCO = " + i11(answer));
    return answer;
}

}  // namespace

}  // namespace qdb::cmd::mod

using namespace qdb::cmd;

extern "C" {

// Sixteen bytes are the COI key alone, so one listed component is enough to match its whole
// instance.
int gsubci(int* ier) {
    *ier = mod::lookup("GSUBCI", 16, 8740);
    return 0;
}

// All 24 bytes must agree, so other components of the same instance do not match.
int gsubcp(int* ier) {
    *ier = mod::lookup("GSUBCP", 24, 8730);
    return 0;
}

// Judges the description current at the time of the call, so to_cdescr or its like must have run
// first. The option's value picks the test: COI can answer YCOI, COMP can answer YCOM, and any
// other value leaves N.
int gsubst(char* answer, size_t answer_len) {
    static int last = 0;
    std::string a = "N   ";
    const int slot = mod::state().subtract_slot;
    if (slot != 0) {
        const std::string v = mod::slot_value(slot);
        if (v == fixed("COI", 14)) {
            gsubci(&last);
            if (last > 0) a = "YCOI";
        } else if (v == fixed("COMP", 14)) {
            gsubcp(&last);
            if (last > 0) a = "YCOM";
        }
    }
    const std::string_view kind = mod::identification();
    // Looked at only while the answer is still N, so a YCOI from the subtract list is not weakened
    // to YCOM.
    if (a == "N   " && (kind == "LGFLDREL" || kind == "LNGFIELD")) {
        const int s = mod::slot_of("PROCESS_LONG_FIELDS");
        if (s != 0 && mod::slot_is(s, "NO")) a = "YCOM";
    }
    if (global_trace() > 2) {
        trace_line(" IER GSUBCI= " + i4(last));
        trace_line(" GSUBST = +" + a + "+");
    }
    host::CharOut(answer, answer_len).assign(a);
    return 0;
}

int gsixft(char* answer, size_t answer_len) {
    host::CharOut(answer, answer_len).assign(mod::identification() == "LOC_SELF" ? "LOCS" : "DIFF");
    return 0;
}

}  // extern "C"
