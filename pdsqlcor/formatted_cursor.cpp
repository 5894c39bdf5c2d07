// Formatted cursors: declare a SELECT in one of ten slots with its descriptor and column buffers
// in one block of host storage, open, close and purge it, and find the column the session sorts on.
#include "pdsqlcor/formatted_cursor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "host/arena/arena.h"
#include "host/callconv.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/strings/strings.h"
#include "host/strings/trim.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/bindings.h"
#include "pdsqlcor/pdsqlcor.h"
#include "host/dbdriver/sqlda.h"

namespace pdsql {

namespace {

// Runs formatted cursors over a shared table of ten slots. A declare picks a free slot, declares
// and describes the cursor, then lays the column buffers behind the descriptor in one block and
// points the descriptor at them; the slot is filled in last, and its nonzero locator is what marks
// it as taken. Open, close and purge check the slot first and build their statement from its
// number. dbfoin must run before the first declare, because it loads the type table from which
// widths and known column types are taken. The slots, type table, indicators and statement buffer
// are process-wide, so calls must not overlap.
constexpr int kFailed = 1, kNoSlot = -1, kNoStorage = -2, kTooManyColumns = -3, kUnknownType = -4;
constexpr int kSlotFree = -10, kBadSlot = -11;
constexpr int kBadString = 16410;
// 1410 units are 11280 bytes: a 16-byte header and 256 entries of 44 bytes.
constexpr int kBlockUnits = 1410;  // the descriptor area of 256 entries in 8-byte units
constexpr int kUnitKind = 3;       // tables of 8-byte elements
// The lengths fit their statements: "DECLARE CURS01 CURSOR FOR " takes 26 characters, which leaves
// 874 of 900 for the SELECT; "OPEN CURS01 USING DESCRIPTOR :" takes 30, which with a 40-character
// name makes 70.
constexpr std::size_t kStmtPart = 874, kLong = 900, kOpen = 40, kOpenDesc = 70, kDescName = 40;
constexpr int kGlobal = 2;

struct Areas110 {
    CursorTable dbcfor;
    TypeTable dbcfo2;
    // One indicator per column position, shared by all slots: cursors that are open together write
    // to the same elements.
    host::be_i16 dmrios[kCursorEntries];
    char dmcfow[kLong];
};

// Allocated at first use and kept. It lies in host storage because descriptors hold the 32-bit
// addresses of the indicators.
Areas110& a110() {
    static Areas110* a = [] {
        const host::A32 at = host::arena_alloc(sizeof(Areas110));
        if (at == 0) host::trap("pdsqlcor: no host storage for the formatted cursors");
        return new (host::ptr(at)) Areas110;
    }();
    return *a;
}

struct TypeRow {
    int code, width;
    const char* short_name;
    const char* format;
};
// Each type has two rows, the even code for a column that cannot be null and the odd one for a
// column that can. The order counts: declare sets the widths of rows 8 to 11, the CHAR and VARCHAR
// rows, by index.
constexpr TypeRow kInitial[kTypeRows] = {
    {496, 7, "I4", "(I7)"},       {497, 7, "I4", "(I7)"},       {500, 6, "I2", "(I6)"},
    {501, 6, "I2", "(I6)"},       {484, 17, "DE", "*"},         {485, 17, "DE", "*"},
    {480, 12, "R8", "(SS,E12.5)"}, {481, 12, "R8", "(SS,E12.5)"}, {452, 20, "C", "G"},
    {453, 20, "C", "G"},          {448, 20, "VC", "G"},         {449, 20, "VC", "G"},
    {384, 10, "DAT", "G"},        {385, 10, "DAT", "G"},        {388, 8, "TIM", "G"},
    {389, 8, "TIM", "G"},         {392, 19, "TMS", "G"},        {393, 19, "TMS", "G"},
};

// Dates, times and timestamps belong here as well, since they arrive as text; they get a text
// buffer and may be cut like CHAR.
bool character_valued(int code) {
    switch (code) {
        case 448: case 449: case 452: case 453: case 384: case 385: case 388: case 389: case 392: case 393:
            return true;
        default: return false;
    }
}


// Runs text blank-padded to n; through DMEXC while the layer runs a statement, when asked to look.
int run(std::string_view text, std::size_t n, void* dbca, bool by_mode) {
    char* s = a110().dmcfow;
    // The buffer is blanked first, so no rest of a longer earlier statement remains within the n
    // characters passed on.
    std::memset(s, ' ', kLong);
    std::memcpy(s, text.data(), std::min(text.size(), n));
    int mode = 0;
    char name[8];
    if (by_mode) dmexqu(&mode, name, sizeof name);
    // dmexec treats a call made while dmcxec is nonzero as recursive and does not run the
    // statement; dmexc does not look at the mode. Only a result of 1 is a failure here, so "no
    // row" (2) counts as success.
    const int r = mode != 0 ? dmexc(s, dbca, n) : dmexec(s, dbca, n);
    return r == 1 ? kFailed : 0;
}

// The block of a locator: host storage counted in 8-byte units from the anchor.
unsigned char* block_at(int locator) {
    const host::A32 anchor = host::a32(a110().dbcfor.anchor);
    // Locators count from 1: locator 1 is the anchor itself, and locator 3 lies 16 bytes behind
    // it.
    return static_cast<unsigned char*>(host::ptr(host::A32(std::int64_t(anchor) + std::int64_t(locator - 1) * 8)));
}


enum class Variant { plain, cut_to_format, keep_length };

// The display format of a column of the table (a 20-byte VARCHAR): heading and width.
int column_format(const char* table, const qdb::SqlVar& v, char* heading, int* width, int* ier) {
    // The lookup wants a VARCHAR: a two-byte big-endian length, then 18 characters. The answer
    // holds the heading in its first 18 bytes and the width at offset 20; a width of 0 makes the
    // callers fall back on the type table.
    char column[20];
    std::memset(column, ' ', sizeof column);
    const int n = std::clamp<int>(v.namelen, 0, 18);
    host::store_be16(column, std::uint16_t(n));
    std::memcpy(column + 2, v.name, 18);
    char format[24];
    if (dmgrfc(table, column, format, ier, 20, 20, sizeof format)) return 1;
    std::memcpy(heading, format, 18);
    *width = int(host::load_be32(format + 20));
    return 0;
}

// The result is in ier alone: icurs may already name a slot when a later step fails. Until the
// last lines nothing is stored in the slot, so a failed declare leaves it free.
void declare(const char* stmt, std::size_t stmt_len, int maxw, const char* table18, Variant variant, int* roww,
             int* icurs, int* ier, void* dbca) {
    Areas110& a = a110();
    CursorTable& ct = a.dbcfor;
    TypeTable& tt = a.dbcfo2;
    *ier = 0;
    *icurs = 0;
    ct.count = kSlots;
    char table[20];
    const bool formats = variant != Variant::plain;
    if (formats) {
        int code = 0;
        if (dbc2vf(table, table18, &code, sizeof table, 18) || code) {
            dberab();
            *ier = code;
            return;
        }
    }
    // Counting down leaves the lowest free slot in icurs: with slots 1 and 3 taken the result is
    // 2.
    for (int s = kSlots; s >= 1; --s)
        if (ct.slot[s - 1].locator == 0) *icurs = s;
    if (*icurs == 0) return void(*ier = kNoSlot);
    const int slot = *icurs;
    const std::string cursor = slot_name("CURS", slot), label = slot_name("SQLD", slot);
    const std::string decl =
        "DECLARE " + cursor + " CURSOR FOR " + std::string(stmt, std::min(stmt_len, kStmtPart));
    // The layer keeps a cursor name even from a failed declare and refuses to declare it again:
    // a failed declare purges its cursor, so that the slot serves the next one; the caller's error
    // pair keeps the reason.
    const auto forget_cursor = [&] {
        static ErrorPair quiet;
        run("PURGE " + cursor, kLong, &quiet, formats);
    };
    if (run(decl, kLong, dbca, formats)) return forget_cursor(), void(*ier = kFailed);
    if (!formats) {
        // A plain declare makes maxw the display width of CHAR and VARCHAR. The change stays in
        // the shared type table for later declares, until the next plain one or dbfoin.
        for (int r = 8; r < 12; ++r) tt.width[r] = maxw;
    }
    int handle = 0, locator = 0, units = kBlockUnits, e = 0;
    // The common way out once the cursor is declared: frees the block if there is one, purges the
    // cursor and sets the code.
    const auto release = [&](int code) {
        int scratch = 0;
        if (handle != 0) detes(&handle, &scratch);
        forget_cursor();
        *ier = code;
    };
    // A handle of 0 asks for a new block; the call further down passes the handle it got here to
    // enlarge that same block.
    if (altes(ct.anchor, &kUnitKind, &units, &locator, &handle, &e) || e) return release(kNoStorage);
    // Reads units and locator when called, so the second call labels the enlarged block with its
    // new size and address.
    const auto label_block = [&] {
        const int len = units * 8;
        return dmlabw("DESCRIPTOR", label.data(), block_at(locator), &len, dbca, 10, label.size(),
                      std::size_t(len)) != 0;
    };
    if (label_block()) return release(kFailed);
    auto* da = reinterpret_cast<qdb::Sqlda*>(block_at(locator));
    // DESCRIBE takes from sqln how many entries it may fill, so it must be set beforehand.
    da->sqln = kCursorEntries;
    if (run("DESCRIBE " + cursor + " INTO DESCRIPTOR :" + label, kLong, dbca, formats)) return release(kFailed);
    da = reinterpret_cast<qdb::Sqlda*>(block_at(locator));
    const int sqld = da->sqld;
    // More columns than entries means the descriptor does not describe them all, and the loops
    // below would run past it.
    if (sqld > int(da->sqln) || sqld < 0) return release(kTooManyColumns);

    // Room the column buffers need beyond the spare entries.
    long estimate = 0;
    for (int i = 0; i < sqld; ++i) {
        qdb::SqlVar& v = da->var[i];
        // Long VARCHAR columns (456, 457) become plain VARCHAR (448, 449), since neither the type
        // table nor the layout below knows their own codes.
        if (v.sqltype == 456 || v.sqltype == 457) v.sqltype = std::int16_t(v.sqltype - 8);
        const int code = v.sqltype;
        if (code < 480) {
            long l = v.sqllen;
            if (formats) {
                char heading[18];
                int width = 0;
                if (column_format(table, v, heading, &width, ier)) return release(*ier);
                const int row = type_row(code);
                const int lc = width != 0 ? width : row >= 0 ? int(tt.width[row]) : l;
                // Only cut_to_format shortens the estimate; with keep_length the full column
                // length has to fit.
                if (variant == Variant::cut_to_format && lc < l) l = lc + 1;
            } else if (maxw < l) {
                l = maxw + 1;
            }
            estimate += l + 4;
        } else {
            estimate += std::uint16_t(v.sqllen);
        }
    }
    estimate += 4L * sqld;
    // The buffers as laid out below, with their alignment, may take a little more than the estimate.
    estimate += 8L * sqld;
    // The buffers start right behind the entries in use, so unused entries are free room. Ten
    // columns leave 246 entries, or 10824 bytes.
    const long spare = 44L * (kCursorEntries - sqld);
    if (estimate >= spare) {
        // The shortfall in 8-byte units plus 20 in reserve. If 20824 bytes are needed and 10824
        // are spare, 1250 + 20 units are added and the block grows from 1410 to 2680.
        units += int((estimate - spare) / 8) + 20;
        if (altes(ct.anchor, &kUnitKind, &units, &locator, &handle, &e) || e) return release(kNoStorage);
        if (label_block()) return release(kFailed);
        // The block may have moved, so the old pointer must not be used any more. DESCRIBE is not
        // repeated: the entries are read on from the enlarged block.
        da = reinterpret_cast<qdb::Sqlda*>(block_at(locator));
    }

    unsigned char* const block = block_at(locator);
    // First multiple of 8 used for buffers. For ten columns it is 8 * (55 + 4) = 472, while the
    // header and ten entries end at 456.
    std::size_t at = 8 * std::size_t(11 * sqld / 2 + 4);
    host::be_i16* ind = a.dmrios;
    int row_width = 0;
    for (int i = 0; i < sqld; ++i) {
        qdb::SqlVar& v = da->var[i];
        const int code = v.sqltype;
        const int row = type_row(code);
        // Unknown types are refused only here, after the estimate, so the block and the cursor
        // have to be released.
        if (row < 0) return release(kUnknownType);
        int w = tt.width[row];
        const auto align = [&](std::size_t n) { at = (at + n - 1) / n * n; };
        unsigned char* data = nullptr;
        int limit = maxw;
        if (formats) {
            // The format's heading is the column's name from here on.
            char heading[18];
            int width = 0;
            // The lookup goes by the column's own name. That name is overwritten just below, which
            // is why the first loop must leave it alone.
            if (column_format(table, v, heading, &width, ier)) return release(*ier);
            limit = width != 0 ? width : w;
            char name[20];
            int c = 0;
            if (dbc2vf(name, heading, &c, sizeof name, sizeof heading) || c) {
                dberab();
                return release(c);
            }
            v.namelen = std::int16_t(host::load_be16(name));
            std::memcpy(v.name, name + 2, 18);
        }
        if (character_valued(code)) {
            const bool cut = variant != Variant::keep_length && v.sqllen > limit;
            if (cut) v.sqllen = std::int16_t(limit);
            // The last byte of the name field records for readers of the descriptor whether the
            // text was cut (T) or not (N).
            v.name[qdb::kSqlNameLen - 1] = cut ? 'T' : 'N';
            w = v.sqllen;
            align(4);
            unsigned char* start = block + at;
            // Both kinds of text end up alike, a two-byte length at start + 2 and the characters
            // from start + 4. For VARCHAR the data pointer includes the length, which the fetch
            // fills in; for fixed text the length is written here once and the pointer goes to the
            // characters.
            std::memset(start, 0, 4);
            if (code == 448 || code == 449) {
                data = start + 2;
            } else {
                host::store_be16(start + 2, std::uint16_t(v.sqllen));
                data = start + 4;
            }
            at += std::size_t(v.sqllen) + 4;
        } else {
            switch (code) {
                case 496: case 497: align(4), data = block + at, at += 4; break;
                case 500: case 501: align(2), data = block + at, at += 2; break;
                case 480: case 481: align(8), data = block + at, at += 8; break;
                case 484: case 485:
                    // The sqllen of the column is kept in front of the number, as the length is
                    // for text; 4 bytes of prefix and 8 of data make the 12.
                    align(4);
                    std::memset(block + at, 0, 4);
                    host::store_be16(block + at + 2, std::uint16_t(v.sqllen));
                    data = block + at + 4;
                    at += 12;
                    break;
                default: return release(kUnknownType);
            }
        }
        v.sqldata = host::a32(data);
        v.sqlind = host::a32(&ind[i]);
        // An even code cannot be null, so its indicator is preset to "not null" for readers that
        // test it for every column.
        if (code % 2 == 0) ind[i] = 0;
        // Under rule 1 a column is as wide as its data, otherwise at least as wide as its name.
        // The separator is added after the last column too: an integer and a 20-character text
        // give 7 + 3 + 20 + 3 = 33.
        const int c = tt.width_rule == 1 ? w : std::max(w, int(v.namelen));
        row_width += c + tt.separator_len;
    }
    *roww = row_width;
    CursorSlot& s = ct.slot[slot - 1];
    s.locator = locator;
    s.handle = handle;
    s.units = units;
    // Kept for slot_descriptor, which returns it without going through the locator again.
    s.address = host::a32(block);
}

}  // namespace

CursorTable& cursor_table() noexcept { return a110().dbcfor; }
TypeTable& type_table() noexcept { return a110().dbcfo2; }
host::be_i16* indicators() noexcept { return a110().dmrios; }

std::string slot_name(const char* head, int slot) {
    char b[16];
    std::snprintf(b, sizeof b, "%s%02d", head, slot);
    return b;
}

// Returns 0 only for a number in range whose slot is taken. Other functions index the slot table
// with *icurs - 1, so this test has to come first.
int slot_state(const int* icurs) noexcept {
    if (*icurs < 1 || *icurs > kSlots) return kBadSlot;
    return a110().dbcfor.slot[*icurs - 1].locator == 0 ? kSlotFree : 0;
}

// Does not check anything: call slot_state first, as a free or bad number yields no usable
// descriptor.
void* slot_descriptor(int icurs) noexcept { return host::ptr(host::A32(a110().dbcfor.slot[icurs - 1].address)); }

int type_row(int code) noexcept {
    const TypeTable& t = a110().dbcfo2;
    for (int r = 0; r < kTypeRows; ++r)
        if (t.code[r] == code) return r;
    return -1;
}

}  // namespace pdsql

using namespace pdsql;

extern "C" {

int dbfoin() {
    Areas110& a = a110();
    CursorTable& c = a.dbcfor;
    std::memcpy(c.eye, "FOREYE  ", 8);
    c.count = kSlots;
    // Only clears the table; cursors still declared are not purged and their blocks are not freed,
    // so purge them before calling this again.
    for (CursorSlot& s : c.slot) s = CursorSlot{};
    TypeTable& t = a.dbcfo2;
    std::memcpy(t.eye, "FORMAT  ", 8);
    t.rows = kTypeRows;
    for (int r = 0; r < kTypeRows; ++r) {
        t.code[r] = kInitial[r].code;
        t.width[r] = kInitial[r].width;
        host::pad(t.short_name[r], 3);
        std::memcpy(t.short_name[r], kInitial[r].short_name, std::strlen(kInitial[r].short_name));
        host::pad(t.format[r], 14);
        std::memcpy(t.format[r], kInitial[r].format, std::strlen(kInitial[r].format));
    }
    // Only three of the five separator characters count towards the row width.
    t.separator_len = 3;
    t.width_rule = 1;
    std::memcpy(t.separator, " |   ", 5);
    return 0;
}

int dbfodc(const char* stmt, const int* maxw, int* roww, int* icurs, int* ier, void* dbca, std::size_t stmt_len) {
    // A limit below one keeps nothing of a text; a negative one would give negative buffer lengths.
    declare(stmt, stmt_len, std::max(*maxw, 0), nullptr, Variant::plain, roww, icurs, ier, dbca);
    return 0;
}

int dbfod2(const char* stmt, const char* table, int* roww, int* icurs, int* ier, void* dbca, std::size_t stmt_len,
           std::size_t) {
    // The limit of 0 is not used for cutting: with a table given, each column's limit comes from
    // its format or from the type table.
    declare(stmt, stmt_len, 0, table, Variant::cut_to_format, roww, icurs, ier, dbca);
    return 0;
}

int dbfod3(const char* stmt, const char* table, int* roww, int* icurs, int* ier, void* dbca, std::size_t stmt_len,
           std::size_t) {
    declare(stmt, stmt_len, 0, table, Variant::keep_length, roww, icurs, ier, dbca);
    return 0;
}

int dbfoop(const int* icurs, int* ier, void* dbca) {
    *ier = slot_state(icurs);
    // Always goes through dmexec, unlike dbfood, dbfocl and dbfopu, which switch to dmexc while a
    // mode is set.
    if (*ier == 0) *ier = run("OPEN " + slot_name("CURS", *icurs), kOpen, dbca, false);
    return 0;
}

int dbfood(const int* icurs, const char* desc, int* ier, void* dbca, std::size_t desc_len) {
    *ier = slot_state(icurs);
    if (*ier != 0) return 0;
    // The descriptor's label goes into the statement: a name and nothing else.
    const std::string d(host::rtrim({desc, std::min(desc_len, kDescName)}));
    const bool name = !d.empty() && std::all_of(d.begin(), d.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '$' || c == '_' ||
               c == '#' || c == '@';
    });
    if (!name) return *ier = host::post_error(kBadString, {std::string_view(desc, std::min(desc_len, kDescName))}), 0;
    *ier = run("OPEN " + slot_name("CURS", *icurs) + " USING DESCRIPTOR :" + d, kOpenDesc, dbca, true);
    return 0;
}

int dbfocl(const int* icurs, int* ier, void* dbca) {
    *ier = slot_state(icurs);
    if (*ier == 0) *ier = run("CLOSE " + slot_name("CURS", *icurs), kLong, dbca, true);
    return 0;
}

int dbfopu(const int* icurs, int* ier, void* dbca) {
    *ier = slot_state(icurs);
    if (*ier != 0) return 0;
    CursorSlot& s = a110().dbcfor.slot[*icurs - 1];
    int handle = s.handle, e = 0;
    // The descriptor and the column buffers go with the block, so pointers from slot_descriptor
    // are invalid from here on.
    detes(&handle, &e);
    *ier = run("PURGE " + slot_name("CURS", *icurs), kLong, dbca, true);
    // The block is gone whatever the purge gave: the slot is free again.
    s = CursorSlot{};
    return 0;
}

// Gives the 1-based column number, or -1 when there is no sort variable, no taken slot or no
// match. Errors from the string routines are posted rather than returned: ier stays 0.
int dbfoso(const int* icurs, int* keycol, int* ier) {
    *ier = 0;
    *keycol = -1;
    static char name[2 + 12], value[2 + 200];
    host::store_be16(name, 12);
    std::memcpy(name + 2, "$SORT_RESULT", 12);
    int e = 0;
    if (dmparr(&kGlobal, name, value, &e, sizeof name, sizeof value) || e) return 0;
    if (slot_state(icurs) != 0) return 0;
    const int vl = std::clamp<int>(std::int16_t(host::load_be16(value)), 0, 200);
    char packed[200], before[200], after[200];
    int pl = int(sizeof packed), bl = 0, al = 0, found = 0;
    const int one = 1, every = 1;
    const auto failed = [&](int code) {
        host::post_error(kBadString, {}, {code});
        return 0;
    };
    // The value is packed and its trailing blanks dropped, then the text before the comma becomes
    // the key: "PARTNO,REV" leads to a search for PARTNO.
    if (crksup(&every, value + 2, &vl, packed, &pl, &e, 200, sizeof packed) || e) return failed(e);
    pl = int(host::rtrim({packed, std::size_t(std::clamp(pl, 0, 200))}).size());
    if (crksrc(packed, &pl, ",", &one, before, &bl, after, &al, &found, &e, sizeof packed, 1, sizeof before,
               sizeof after) || e)
        return failed(e);
    char key[18];
    host::pad(key, sizeof key);
    std::memcpy(key, before, std::size_t(std::clamp(bl, 0, 18)));
    const auto* da = static_cast<const qdb::Sqlda*>(slot_descriptor(*icurs));
    for (int i = 0; i < da->sqld; ++i) {
        const qdb::SqlVar& v = da->var[i];
        char col[18];
        host::pad(col, sizeof col);
        const int n = std::clamp<int>(v.namelen, 0, 18);
        int moved = 0;
        if (crkcop(v.name, &n, col, &moved, &e, qdb::kSqlNameLen, sizeof col) || e) return failed(e);
        // Compares 18 blank-padded characters. For cursors from dbfod2 and dbfod3 the name in the
        // descriptor is the format's heading, so the sort key has to match the heading there. The
        // first match wins.
        if (std::memcmp(col, key, 18) == 0) return *keycol = i + 1, 0;
    }
    return 0;
}

}  // extern "C"
