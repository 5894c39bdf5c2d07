// A model saved under a database reference: its stored description read from the host, the
// columns kept turned into SQL literals and handed to the object layer's model write.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmhost/data_areas.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/strings/strings.h"
#include "pdhostif/frame.h"
#include "pdhostif/pdhostif.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/field_widths.h"

namespace {

using pdsql::width::kEnv;
using pdsql::width::kName;
using pdsql::width::kPlace;
using pdsql::width::kValue;
constexpr int kNoColumns = 16125, kNoTable = 16609, kCopyFailed = 16410;

using Ird = int(const unsigned char*, const int*, const int*, const int*, const int*, char*, char*, char*, int*, int*,
                char*, char*, int*, int*, int*, int*, int*, std::size_t, std::size_t, std::size_t, std::size_t,
                std::size_t);
using Ida = int(const unsigned char*, const int*, const int*, const char*, const char*, char*, std::int16_t*,
                std::int16_t*, std::int16_t*, char*, int*, std::size_t, std::size_t, std::size_t, std::size_t,
                std::size_t);
using Ufo = int(const int*, const int*, const char*, const int*, const int*, const int*, char*, int*, int*,
                std::size_t, std::size_t);
using Gwm = int(const int*, const int*, const int*, const char*, const char*, const char*, const char*, const char*,
                const char*, const char*, int*, char*, char*, void*, int*, std::size_t, std::size_t, std::size_t,
                std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t);
const host::Bound<Ird> dmbird{"PDSTREAM", "DMBIRD"};
const host::Bound<Ida> dmbida{"PDSTREAM", "DMBIDA"};
const host::Bound<Ufo> dmufo2{"PDSQLCOR", "DMUFO2"};
const host::Bound<Ufo> dmufov{"PDSQLCOR", "DMUFOV"};
const host::Bound<Gwm> dmggwm{"PDQRYOBJ", "DMGGWM"};

// How the two routines differ: the older one keeps fewer columns, marks no identifier, keeps
// the null indicators and formats without the length-prefix mode.
struct Variant {
    // Also decides which trace block write_model uses, by comparison with GDWPM2.
    std::string_view name;
    // Passed to the second DMBIRD call only; the first, which sizes the tables, passes 0.
    int select;
    bool older;
    // Held by reference, so the binding must outlive the Variant; both variants refer to bindings
    // at namespace scope.
    const host::Bound<Ufo>& format;
};

// One trace line to standard output from level 4, its items in order.
class Lines {
public:
    explicit Lines(int level) : on_(level >= 4) {}
    bool on() const { return on_; }
    template <class... Items>
    void put(const Items&... items) const {
        // The line is not built when tracing is off, but the arguments have already been evaluated
        // by the caller. Loops that trace many columns therefore test on() themselves.
        if (!on_) return;
        std::string s;
        (add(s, items), ...);
        s += '\n';
        std::fwrite(s.data(), 1, s.size(), stdout);
    }

private:
    static void add(std::string& s, std::string_view t) { s += t; }
    static void add(std::string& s, const char* t) { s += t; }
    static void add(std::string& s, const std::string& t) { s += t; }
    // A single char would also land here and print as its numeric code, so pass characters as
    // strings.
    static void add(std::string& s, int v) { s += std::to_string(v); }
    bool on_;
};

// For fixed-width fields without a terminator; the trailing blanks are kept.
std::string field(const char* p, std::size_t n) { return std::string(p, n); }

// The work memory of one call, given back on every exit: the copy of the description and the
// seven column tables.
class Work {
public:
    // Errors from giving memory back go to a local variable, so the code already in the caller's
    // ier survives a failure exit. Handles still at 0 were not obtained, or were released before,
    // and are skipped.
    ~Work() {
        int e = 0;
        if (array_ != 0) giares(&array_, &e);
        for (int& h : tables_)
            if (h != 0) detes(&h, &e);
    }
    // The description of the current model: 0, or the failing service's code in ier.
    bool read(const int* model, const Lines& lines, const std::string& me, int* ier) {
        // Sizes are in words of 8 bytes: a description of 100 words takes 800 bytes, the figure
        // kept in bytes_.
        int words = 0, index = 0;
        if (dmgsda(model, &words, ier)) return false;
        lines.put(me, " DMGSDA OK ILENA=", words);
        if (gialr8(host::table_anchor(), &words, &array_, &index, ier)) return false;
        // The host returns an index relative to the table anchor, in units of 8 bytes: index 5 is
        // 40 bytes past the anchor. The signed type lets the area lie below the anchor too.
        area_ = static_cast<const unsigned char*>(host::table_anchor()) + 8 * std::ptrdiff_t(index);
        // The one place that writes through area_; afterwards the description is read through a
        // const pointer.
        if (dmgrda(model, const_cast<unsigned char*>(area_), &words, ier)) return false;
        bytes_ = 8 * words;
        return true;
    }
    // Gives the array back; false with ier when the host refuses, the handle kept for the
    // failure path to try again.
    bool release(int* ier) {
        if (giares(&array_, ier)) return false;
        // Clearing the handle keeps the destructor from returning the same array twice.
        array_ = 0;
        return true;
    }
    // The column tables of n entries: names, values, texts, then four of integers.
    bool tables(int n) {
        for (int i = 0; i < 7; ++i) {
            int e = 0;
            // The host's code is dropped, and the caller reports kNoTable instead. Tables obtained
            // before the failure keep their handles, so the destructor returns them.
            if (altes(host::table_anchor(), &kKinds[i], &n, &index_[i], &tables_[i], &e)) return false;
        }
        return true;
    }
    template <class T>
    T* table(int i) const {
        // Valid only after tables() succeeded. T must match the kind at that place: char for 0 to
        // 2, int for 3 to 6.
        return host::table_at<T>(host::table_anchor(), index_[i], host::table_kind_size(kKinds[i]));
    }
    const unsigned char* area() const { return area_; }
    int bytes() const { return bytes_; }

private:
    // A negative kind stands for character entries of that many bytes; the four entries of 2 are
    // the integer tables. The order is fixed by the numbers write_model passes to table().
    static constexpr int kKinds[7] = {-int(kName), -int(kValue), -int(kValue), 2, 2, 2, 2};
    int array_ = 0, bytes_ = 0;
    const unsigned char* area_ = nullptr;
    int tables_[7] = {}, index_[7] = {};
};

// Negates the type of the first column holding "$COID" and of the first holding "$COMPID"
// among columns [from, to).
void mark(const char* names, int* types, int from, int to) {
    // The identifier may stand anywhere in the name. Each one is searched for separately and stops
    // at its first match, so a range yields at most one marked column per identifier; a type of 4
    // becomes -4.
    for (std::string_view id : {std::string_view("$COID"), std::string_view("$COMPID")})
        for (int i = from; i < to; ++i)
            if (std::string_view(names + kName * std::size_t(i), kName).find(id) != std::string_view::npos) {
                types[i] = -types[i];
                break;
            }
}

// Reads the model's description, sizes and fills the column tables, finds where the model was last
// stored, formats the values as literals and passes everything to DMGGWM. The two DMBIRD calls go
// together: the first supplies the counts that the tables are allocated from, the second fills
// them. The variant decides the points where the two entry routines part.
int write_model(const Variant& v, const int* model, int* flags, char* coid, char* compid, int* ier) {
    static host::dmtrace::Block gd = host::dmtrace::block("GDWPM2"), dm = host::dmtrace::block("DMWPM2");
    pdhostif::Frame f(v.name == "GDWPM2" ? gd : dm, ier);
    // The outputs are cleared before anything can fail, so a failed call does not leave the caller
    // with values from an earlier one.
    std::fill(flags, flags + 4, 0);
    std::memset(coid, ' ', 8);
    std::memset(compid, ' ', 8);
    const Lines lines(f.level());
    const std::string me = "==" + std::string(v.name);

    // Declared after the frame, so its memory is given back before the frame is destroyed, on each
    // return below.
    Work w;
    if (giuchg(model, ier) || !w.read(model, lines, me, ier)) return f.fail();
    const int start = 1, len = w.bytes();

    char owner[kEnv], master[kName], object[kName];
    int nbmst = 0, nbobj = 0, count = 0, select = 0;
    // With count at 0 and null tables, this call is made for the names and the two column counts.
    if (dmbird(w.area(), &start, &len, &count, &select, owner, master, object, &nbmst, &nbobj, nullptr, nullptr,
               nullptr, nullptr, nullptr, nullptr, ier, kEnv, kName, kName, kName, kValue))
        return f.fail();
    lines.put(me, " OWN==", field(owner, kEnv), "==");
    lines.put("==       MST==", field(master, kName), "== NB:", nbmst);
    lines.put("         OBJ==", field(object, kName), "== NB:", nbobj);
    const int n = nbmst + nbobj;
    if (n <= 0) return f.fail(kNoColumns);
    // The owner becomes the current environment before the tables are allocated and the model is
    // written.
    if (gdienv(owner, ier, kEnv)) return f.fail();
    if (!w.tables(n)) return f.fail(kNoTable);

    char* names = w.table<char>(0);
    char* values = w.table<char>(1);
    char* texts = w.table<char>(2);
    int* types = w.table<int>(3);
    int* lengths = w.table<int>(4);
    int* indicators = w.table<int>(5);
    int* shown = w.table<int>(6);
    const int fill = 1;
    if (dmbird(w.area(), &start, &len, &fill, &v.select, owner, master, object, &nbmst, &nbobj, names, values, types,
               lengths, indicators, shown, ier, kEnv, kName, kName, kName, kValue))
        return f.fail();
    // The second call sets the counts again, so m can differ from n, which only sized the tables.
    // Later steps use m. With 3 master and 4 object columns, entries 0 to 2 are the master's and 3
    // to 6 the object's.
    const int m = nbmst + nbobj;
    if (!v.older) {
        // Two calls, one per table: a single pass over all columns would stop at the master's
        // identifier and leave the object's unmarked.
        mark(names, types, 0, nbmst);
        mark(names, types, nbmst, m);
    }
    if (lines.on()) {
        lines.put(me, " MST==", field(master, kName), "== NB:", nbmst);
        lines.put("         OBJ==", field(object, kName), "== NB:", nbobj);
        for (int i = 0; i < m; ++i) {
            const char* table = i < nbmst ? master : object;
            const char* value = values + kValue * std::size_t(i);
            lines.put("***", i + 1, "***", host::rtrim(std::string_view(owner, kEnv)), ".",
                      host::rtrim(std::string_view(table, kName)), "**************");
            lines.put("   COL=>", field(names + kName * std::size_t(i), kName), "<= AFF:", shown[i]);
            lines.put("   SQL:", types[i], " LEN:", lengths[i]);
            // The reported length may be negative or exceed the field, so it is clamped before it
            // is used as a size.
            lines.put("   VAL=>", std::string_view(value, std::size_t(std::clamp(lengths[i], 0, int(kValue)))), "<=");
            if (v.older) lines.put("   NUL=>", indicators[i]);
        }
    }

    // Where the model's file was last stored, from the object row.
    char buffer[256], env[kEnv];
    const int blanks = 256;
    crcmac(buffer, &blanks, " ", 256, 1);
    lines.put(me, " DMBIDA --> CACOL==", "C_LAST_REPOSITORY", "==");
    const host::Fixed<kName> repository("C_LAST_REPOSITORY");
    std::int16_t type = 0, length = 0, indicator = 0;
    if (dmbida(w.area(), &start, &len, object, repository.data(), env, &type, &length, &indicator, buffer, ier, kName,
               kName, kEnv, 256, 256))
        return f.fail();
    // The value starts with a two-byte big-endian length and its text follows at buffer + 2: bytes
    // 00 and 0C mean 12 characters. The cast keeps the sign, so FF FF reads as -1.
    const int r = std::int16_t(host::load_be16(buffer));
    if (!v.older) lines.put(me, " DMBIDA <-- C256==", field(buffer, 256), "=I2=", r);
    char place[kPlace];
    std::memset(place, ' ', kPlace);
    // The value cannot be longer than the buffer it came in.
    int moved = 0, code = r > 254 ? 1 : 0;
    // Of the 256 bytes, 2 hold the length, so 254 is the longest text that fits; 255 sets code to
    // 1 and skips the copy.
    if (code == 0) crkcop(buffer + 2, &r, place, &moved, &code, 254, kPlace);
    if (code != 0) {
        *ier = kCopyFailed;
        const int one = 1, none = 0;
        guepar(ier, &one, &code, &none, nullptr, &none, nullptr, "", 0);
        return f.fail();
    }
    lines.put(me, " FILE==", std::string_view(place, std::size_t(std::max(moved, 0))), "==");

    // For the newer routine the formatter sees all indicators as 0; the older one passes on what
    // DMBIRD returned.
    if (!v.older) std::fill(indicators, indicators + m, 0);
    lines.put(me, " DMUFOV --> NBVAL=", m);
    const int literal = 2;
    // From here shown has a new meaning: it held the display values from DMBIRD and now holds the
    // lengths of the formatted texts, which the trace below relies on.
    if (v.format(&literal, &m, values, types, lengths, indicators, texts, shown, ier, kValue, kValue)) return f.fail();
    for (int i = 0; lines.on() && i < m; ++i)
        lines.put(">>>", i + 1, ">>>LONG STR=", shown[i], ">>>>>>>", " VAL512=>",
                  std::string_view(texts + kValue * std::size_t(i), std::size_t(std::clamp(shown[i], 0, int(kValue)))),
                  "<=");

    const host::Fixed<8> storage("B");
    // The literals in texts are passed, not the raw values. The types still carry any negative
    // marks but have done their work in the formatter and are not passed.
    if (dmggwm(model, &nbmst, &nbobj, names, texts, owner, master, object, storage.data(), place, flags, coid, compid,
               &pdsql::areas().dmcerr, ier, kName, kValue, kEnv, kName, kName, 8, kPlace, 8, 8))
        return f.fail();
    lines.put(me, " DMGGWM NEW PART:", flags[0]);
    lines.put("==              NEW OBJ :", flags[1]);
    lines.put("==              UPDATE  :", flags[2]);
    // Released here and not left to the destructor, so a refusal is reported. By then DMGGWM has
    // succeeded, so this failure does not mean that the model was not written.
    if (!w.release(ier)) return f.fail();
    return f.ok();
}

}  // namespace

extern "C" {

// The string lengths are ignored: coid and compid must each have room for 8 characters, and flags
// for 4 integers.
int gdwpm2(const int* model, int* flags, char* coid, char* compid, int* ier, std::size_t, std::size_t) {
    static const Variant v{"GDWPM2", 7, false, dmufo2};
    return write_model(v, model, flags, coid, compid, ier);
}

int dmwpm2(const int* model, int* flags, char* coid, char* compid, int* ier, std::size_t, std::size_t) {
    static const Variant v{"DMWPM2", 2, true, dmufov};
    return write_model(v, model, flags, coid, compid, ier);
}

}  // extern "C"
