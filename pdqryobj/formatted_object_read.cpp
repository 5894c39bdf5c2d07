// An object shown as text: two selects of the caller's restricted to the object, each giving its
// line of headings and its first row through a formatted cursor.
//
// The select texts are the host's own statements; only the object's identifiers are added, as
// host variables.
#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/strings/concat.h"
#include "host/strings/strings.h"
#include "pdqryobj/descriptors.h"
#include "pdqryobj/pdqryobj.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/routine_trace.h"

namespace {

using pdqry::entry, pdqry::head, pdqry::label;
const host::Bound<int()> dbfoin{"PDSQLCOR", "DBFOIN"};
const host::Bound<int(const char*, const char*, int*, int*, int*, void*, std::size_t, std::size_t)> dbfod2{
    "PDSQLCOR", "DBFOD2"};
const host::Bound<int(const int*, const int*, char*, const int*, int*, int*, int*, std::size_t)> dbfonm{"PDSQLCOR",
                                                                                                       "DBFONM"};
const host::Bound<int(const int*, const char*, int*, void*, std::size_t)> dbfood{"PDSQLCOR", "DBFOOD"};
const host::Bound<int(const int*, const int*, char*, int*, void*, std::size_t)> dbfofe{"PDSQLCOR", "DBFOFE"};
const host::Bound<int(const int*, int*, void*)> dbfocl{"PDSQLCOR", "DBFOCL"};
const host::Bound<int(const int*, int*, void*)> dbfopu{"PDSQLCOR", "DBFOPU"};

constexpr int kCursorCode = 21097, kNoBuffer = 21105, kBadTextFormattedObjectRead = 16412,
              kNotShown = 16410, kNoRow = 100;
constexpr std::size_t kSelect = 2000, kLine = 80, kFirst = 22;

// What the layer reads, and the anchor the line buffers are counted from.
struct WorkFormattedObjectRead {
    char coid[8], compid[8];
    host::be_i16 indicator;
    alignas(8) char anchor[8];
};
WorkFormattedObjectRead& workFormattedObjectRead() {
    static WorkFormattedObjectRead* w = [] {
        const host::A32 a = host::arena_alloc(sizeof(WorkFormattedObjectRead));
        if (a == 0) host::trap("pdqryobj: no host storage for the formatted read");
        return new (host::ptr(a)) WorkFormattedObjectRead{};
    }();
    return *w;
}

// The line buffer of one statement: k elements of 200 characters, used as one text.
class Lines {
public:
    ~Lines() { release(); }
    bool allocate(int width) {
        release();
        count_ = width / 200 + 1;
        static constexpr int kKind = -200;
        int index = 0, e = 0;
        if (altes(workFormattedObjectRead().anchor, &kKind, &count_, &index, &handle_, &e) != 0 ||
            e != 0)
            return handle_ = 0, false;
        // Counted in host addresses from the anchor: the table lies elsewhere in host storage.
        const std::int64_t at = std::int64_t(host::a32(workFormattedObjectRead().anchor)) +
                                std::int64_t(index - 1) * 200;
        text_ = static_cast<char*>(host::ptr(host::A32(at)));
        return true;
    }
    void release() {
        int ignored = 0;
        if (handle_ != 0) detes(&handle_, &ignored);
        handle_ = 0;
    }
    int size() const { return count_ * 200; }
    char* text() const { return text_; }
    void blank() const { std::memset(text_, ' ', std::size_t(size())); }
    // Characters 23 to 102, the first 22 being the row's margin.
    void line_into(char* line) const { std::memcpy(line, text_ + kFirst, kLine); }

private:
    int handle_ = 0, count_ = 0;
    char* text_ = nullptr;
};

}  // namespace

extern "C" {

int dmgrid(const char* sel1, const char* sel2, const char* table1, const char* table2, const char* coid,
           const char* compid, char* lines, void* dbca, int* ier, std::size_t sel1_len, std::size_t sel2_len,
           std::size_t table1_len, std::size_t table2_len, std::size_t, std::size_t, std::size_t) {
    static host::dmtrace::Block b = host::dmtrace::block("DMGRID");
    pdsql::Trace t(b);
    pdsql::ErrorPair& p = pdsql::pair(dbca);
    pdsql::Areas& a = pdsql::areas();
    WorkFormattedObjectRead& w = workFormattedObjectRead();
    *ier = 0;
    dbfoin();
    Lines buffer;
    int cursor = 0;
    // A cursor declared is closed and released on every path, so that failures use up no slot.
    const auto failed = [&] {
        int ignored = 0;
        if (cursor > 0) {
            dbfocl(&cursor, &ignored, &p);
            dbfopu(&cursor, &ignored, &p);
        }
        buffer.release();
        return t.failed(*ier);
    };
    // The outcome of a formatted-cursor routine: 1 a statement failed, negative its own code.
    const auto bad = [&](int code) {
        if (code == 1) return dmbver(&p, ier), true;
        if (code < 0) return *ier = host::post_error(kCursorCode, {}, {code}), true;
        return false;
    };

    for (int pass : {1, 3}) {
        const char* sel = pass == 1 ? sel1 : sel2;
        const std::size_t sel_len = std::min(pass == 1 ? sel1_len : sel2_len, kSelect);
        char table[18];
        host::copy_out({pass == 1 ? table1 : table2, std::min<std::size_t>(pass == 1 ? table1_len : table2_len, 18)},
                       table, 18);
        std::memset(a.dmcord, ' ', kSelect);
        std::memcpy(a.dmcord, sel, sel_len);

        if (label("SQDA1               ", a.dmcda1, 11236, p)) return dmbver(&p, ier), failed();
        std::memcpy(w.coid, coid, 8);
        std::memcpy(w.compid, compid, 8);
        qdb::Sqlda& in = head(a.dmcda1, pdsql::kDa1Entries, pass == 1 ? 1 : 2);
        entry(in.var[0], 452, 8, w.coid, &w.indicator, "$COID");
        entry(in.var[1], 452, 8, w.compid, &w.indicator, "$COMPID");

        // The select without its trailing blanks, two blanks and the object's condition.
        static char text[kSelect + 2];
        std::memset(text, ' ', sizeof text);
        const int mode = 2, whole = int(kSelect);
        int length = int(kSelect), err = 0;
        if (crksup(&mode, a.dmcord, &whole, text, &length, &err, kSelect, kSelect) != 0 || err != 0)
            return *ier = host::post_error(kBadTextFormattedObjectRead, {}, {err}), failed();
        length += 2;
        const std::string_view where = pass == 1 ? " WHERE $COID = ? " : " WHERE $COID = ? AND $COMPID = ? ";
        const int where_len = int(where.size());
        int joined = 0;
        // A select too long for its condition fails here rather than run without it.
        if (crkcct(text, &length, where.data(), &where_len, a.dmcord, &joined, &err, sizeof text, where.size(),
                   kSelect) != 0 ||
            err != 0)
            return *ier = host::post_error(kBadTextFormattedObjectRead, {}, {err}), failed();

        int width = 0;
        dbfod2(a.dmcord, table, &width, &cursor, ier, &p, kSelect, 18);
        if (*ier != 0) {
            bad(*ier);
            cursor = 0;
            return failed();
        }
        if (!buffer.allocate(width)) return *ier = host::post_error(kNoBuffer), failed();
        buffer.blank();
        static constexpr int kMaxColumns = 255;
        int columns = 0, positions[kMaxColumns] = {};
        const int size = buffer.size();
        dbfonm(&cursor, &size, buffer.text(), &kMaxColumns, &columns, positions, ier, std::size_t(size));
        if (bad(*ier)) return failed();
        buffer.line_into(lines + std::size_t(pass - 1) * kLine);
        dbfood(&cursor, "SQDA1               ", ier, &p, 20);
        if (bad(*ier)) return failed();
        buffer.blank();
        dbfofe(&cursor, &size, buffer.text(), ier, &p, std::size_t(size));
        if (*ier == kNoRow) {
            *ier = 0;
        } else {
            if (bad(*ier)) return failed();
            const int shown = size - int(kFirst);
            if (kjaffi(buffer.text() + kFirst, &shown, " ", std::size_t(shown), 1) != 0)
                return *ier = host::post_error(kNotShown, {{buffer.text() + kFirst, std::size_t(shown)}}, {1}),
                       failed();
            buffer.line_into(lines + std::size_t(pass) * kLine);
        }
        dbfocl(&cursor, ier, &p);
        if (bad(*ier)) return failed();
        dbfopu(&cursor, ier, &p);
        cursor = 0;
        if (bad(*ier)) return failed();
    }
    buffer.release();
    return t.ok();
}

}  // extern "C"
