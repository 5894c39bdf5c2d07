// Finding a table's row and one of its columns in a stream area, testing the texts of every row,
// and a column of the attribute data area as display text.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/strings/strings.h"
#include "pdstream/pdstream.h"
#include "pdstream/stream_areas.h"
#include "pdstream/tables.h"
#include "pdstream/trace.h"

namespace {

using namespace pdstream;
using host::dmtrace::Block;

const host::Bound<int(const int*, const std::int16_t*, const std::int16_t*, const std::int16_t*, const void*, int*,
                      char*, int*, std::size_t)>
    dbfojj{"PDSQLCOR", "DBFOJJ"};

int fail_code(int code, int stream_code, int* ier) {
    *ier = code;
    const int one = 1, none = 0;
    guepar(ier, &one, &stream_code, &none, nullptr, &none, nullptr, "", 0);
    return host::kFailed;
}

int fail_names(const char* table, const char* column, int* ier) {
    *ier = kNotFound;
    char texts[36];
    std::memcpy(texts, table, 18);
    std::memcpy(texts + 18, column, 18);
    const int none = 0, two = 2, lens[2] = {18, 18};
    guepar(ier, &none, nullptr, &none, nullptr, &two, lens, texts, 18);
    return host::kFailed;
}

// Splits a qualified name at its first point: 0 with both parts (found or not), or the split's code.
int split(const std::string& qualified, std::string& env, std::string& table, bool& found) {
    char before[27], after[27];
    const int len = 27, plen = 1;
    int blen = 0, alen = 0, f = 0, err = 0;
    crksrc(qualified.data(), &len, ".", &plen, before, &blen, after, &alen, &f, &err, 27, 1, 27, 27);
    if (err != 0) return err;
    env.assign(before, std::size_t(std::clamp(blen, 0, 27)));
    table.assign(after, std::size_t(std::clamp(alen, 0, 27)));
    found = f != 0;
    return 0;
}

bool equal18(std::string_view a, const char* b) {
    std::string x(a.substr(0, 18));
    x.resize(18, ' ');
    const int n = 18;
    int ier = 0, result = 0;
    crcomp(x.data(), &n, b, &n, &ier, &result, 18, 18);
    return ier == 0;
}

// The identification itself, on a stream that the caller closes on failure.
int identify(StreamArea& s, const char* table, const char* column, char* environment, std::int16_t* type,
             std::int16_t* collen, std::int16_t* indicator, char* value, int* ier) {
    Record r;
    int code = s.open();
    if (code != 0) return fail_code(kStreamFailed, code, ier);
    if ((code = s.next(1, r)) == kRead) code = s.next(1, r);  // past the stream's head
    for (;; code = s.next(1, r)) {
        if (code == kEnd) return fail_names(table, column, ier);
        if (code != kRead) return fail_code(kStreamFailed, code, ier);
        std::string q, env, tab;
        bool point = false;
        if (!desc_table(r, q)) return fail_code(kStreamFailed, kDamaged, ier);
        if (const int e = split(q, env, tab, point); e != 0) {
            *ier = kSplitFailed;
            const int one = 1, none = 0, l = 27;
            guepar(ier, &one, &e, &none, nullptr, &one, &l, q.data(), 27);
            return host::kFailed;
        }
        if (point && env.size() <= 8 && equal18(tab, table)) {
            host::copy_out(env, environment, 8);
            break;
        }
    }
    if ((code = s.next(0, r)) == kEnd) return fail_names(table, column, ier);
    if (code != kRead) return fail_code(kStreamFailed, code, ier);
    const int n = dbda_count(r);
    if (n == kDamagedDbda) return fail_code(kStreamFailed, kDamaged, ier);
    if (n <= 0) return fail_names(table, column, ier);
    Record dbda = r;
    int found = -1;
    for (int i = 0; i < n && found < 0; ++i)
        if (equal18(dbda_entry(dbda, i).name, column)) found = i;
    if (found < 0) return fail_names(table, column, ier);
    const Entry e = dbda_entry(dbda, found);
    *type = std::int16_t(e.type);
    *collen = std::int16_t(e.length);
    if ((code = s.next(0, r)) == kEnd) return fail_names(table, column, ier);
    if (code != kRead) return fail_code(kStreamFailed, code, ier);
    if (r.type != 'D') return fail_names(table, column, ier);
    const int want = e.length < 256 ? e.length + 2 : e.length / 256 + 2;
    // The length rule may reach past the row (a wide DECIMAL, the row's last value): the value is
    // copied as far as the row holds it.
    const unsigned char *ind = nullptr, *val = nullptr;
    const int take = data_upto(r, e.data, std::min(want, 256), val);
    if (!data_bytes(r, e.indicator, 2, ind) || take < 0) return fail_code(kStreamFailed, kDamaged, ier);
    *indicator = std::int16_t(host::load_be16(ind));
    std::memcpy(value, val, std::size_t(take));
    if ((code = s.close()) != 0) return fail_code(kStreamFailed, code, ier);
    return host::succeed(ier);
}

// The host's double-byte test of a free text over n bytes: 0 with its answers (valid 1 and
// position 0 for an accepted text), 1 when the test itself failed. The name test would refuse
// the blanks and punctuation of ordinary catalogue values.
int text_test(const void* text, int n, int* valid, int* position) {
    if (int err = 0; host::text_refused(static_cast<const char*>(text), n, &err)) {
        dberab();
        return 1;
    }
    *valid = 1;
    *position = 0;
    return 0;
}

bool is_text(int type) { return type == 448 || type == 449 || type == 452 || type == 453; }

enum class Scan { next_row, done, failed, test_failed };

// Tests the row whose DESC record was just read.
Scan test_row(StreamArea& s, const Record& r, int* flag, int* valid, int* position, int* ier) {
    int code = 0;
    std::string q;
    if (!desc_table(r, q)) return fail_code(kStreamFailed, kDamaged, ier), Scan::failed;
    if (text_test(q.data(), 27, valid, position)) return Scan::test_failed;
    if (*valid != 1) return *flag = 1, Scan::done;
    Record dbda, data;
    if ((code = s.next(0, dbda)) != kRead) return code == kEnd ? Scan::done : (fail_code(kStreamFailed, code, ier), Scan::failed);
    const int n = dbda_count(dbda);
    if (n == kDamagedDbda) return fail_code(kStreamFailed, kDamaged, ier), Scan::failed;
    if (n < 0) return Scan::done;
    if ((code = s.next(0, data)) != kRead) return code == kEnd ? Scan::done : (fail_code(kStreamFailed, code, ier), Scan::failed);
    if (data.type != 'D') return Scan::done;
    for (int i = 0; i < n; ++i) {
        const Entry e = dbda_entry(dbda, i);
        std::string name = e.name.substr(0, 18);
        const int len = int(name.size());
        name.resize(27, ' ');
        if (text_test(name.data(), len, valid, position)) return Scan::test_failed;
        if (*valid != 1) return *flag = 1, Scan::done;
        const std::string_view nm = host::rtrim(name);
        if (!nm.starts_with("C_") || nm == "C_COMPID_DATA" || !is_text(e.type)) continue;
        char buffer[256];
        std::memset(buffer, ' ', sizeof buffer);
        const int take = std::clamp(e.length + 2, 0, 256);
        const unsigned char* at = nullptr;
        if (!data_bytes(data, e.data, take, at)) return fail_code(kStreamFailed, kDamaged, ier), Scan::failed;
        std::memcpy(buffer, at, std::size_t(take));
        if (e.type == 452 || e.type == 453) {
            if (text_test(buffer, take, valid, position)) return Scan::test_failed;
        } else if (e.length > 0) {
            if (text_test(buffer + 2, std::min(e.length, 254), valid, position)) return Scan::test_failed;
        }
        if (*valid != 1) return *flag = 1, Scan::done;
    }
    return Scan::next_row;
}

// One pass over the stream, row after row: reading each row's DESC record on from the last row
// tested gives the row that a fresh scan skipping the rows tested would, and the reading stays
// linear in the stream's size.
int test_texts(const unsigned char* area, int start, int length, int* flag, int* valid, int* position, int* ier) {
    StreamArea s(area, start, length);
    if (const int code = s.open(); code != 0) return fail_code(kStreamFailed, code, ier);
    Record r;
    int code = s.next(1, r);  // the stream's head
    for (Scan k = Scan::next_row; k == Scan::next_row;) {
        if (code == kRead) code = s.next(1, r);
        if (code == kEnd) break;
        if (code != kRead) return fail_code(kStreamFailed, code, ier);
        k = test_row(s, r, flag, valid, position, ier);
        if (k == Scan::failed) return host::kFailed;
        if (k == Scan::test_failed) return *ier = 0, host::kFailed;
    }
    if (const int c = s.close(); c != 0) return fail_code(kStreamFailed, c, ier);
    return host::succeed(ier);
}

}  // namespace

extern "C" {

int dmbida(const unsigned char* area, const int* start, const int* length, const char* table, const char* column,
           char* environment, std::int16_t* type, std::int16_t* collen, std::int16_t* indicator, char* value,
           int* ier, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t) {
    static Block b = host::dmtrace::block("DMBIDA");
    const Traced t(b);
    std::memset(value, ' ', 256);
    std::memset(environment, ' ', 8);
    *ier = 0;
    StreamArea s(area, *start, *length);
    return t.exit(identify(s, table, column, environment, type, collen, indicator, value, ier), ier);
}

}  // extern "C"

extern "C" {

int dmbima(const unsigned char* area, const int* start, const int* length, int* flag, int* valid, int* position,
           int* ier) {
    static Block b = host::dmtrace::block("DMBIMA");
    const Traced t(b);
    *ier = 0;
    *flag = 0;
    *valid = 1;
    *position = 0;
    return t.exit(test_texts(area, *start, *length, flag, valid, position, ier), ier);
}

int dmbada(const char* table, const char* column, int* textlen, char* text, int* ier, std::size_t, std::size_t,
           std::size_t) {
    static Block b = host::dmtrace::block("DMBADA");
    const Traced t(b);
    if (t.level() >= 3) {
        t.text("\"CATAB\"", table, 18);
        t.text("\"CACOL\"", column, 18);
    }
    *ier = 0;
    *textlen = 0;
    std::memset(text, ' ', 256);
    static char environment[8], value[256];
    static std::int16_t type, len, indicator;
    const Dmcada& a = dmcada();
    const int one = 1;
    const unsigned char* words = a.handle == 0 ? a.base : host::table_at<const unsigned char>(a.base, a.index, 8);
    if (dmbida(words, &one, &a.size, table, column, environment, &type, &len, &indicator, value, ier, 18, 18, 8,
               256, 256))
        return t.exit(host::kFailed, ier);
    const int mode = 0;
    if (dbfojj(&mode, &type, &len, &indicator, value, textlen, text, ier, 256)) return t.exit(host::kFailed, ier);
    if (indicator < 0) {
        std::memset(text, ' ', 256);
        *textlen = 0;
    }
    return t.exit(host::kOk, ier);
}

}  // extern "C"
