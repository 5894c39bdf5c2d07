// The parts of a query result that the host's panel module keeps: their number, their labels,
// the tables and row counts of a part and one value of a row.
#include <algorithm>
#include <string_view>

#include "host/callconv.h"
#include "host/panel/panel.h"
#include "pdhostif/frame.h"
#include "pdhostif/pdhostif.h"
#include "pdsqlcor/field_widths.h"

namespace {

// The field width for result and part labels; it is also the length handed to the host services
// behind each label argument.
constexpr std::size_t kLabelQueryResults = 19;
using pdsql::width::kTable;
using Label = pdhostif::In<kLabelQueryResults>;

// True for a zero-length label as well as for one made of blanks, since trailing blanks are
// removed first.
bool blank(std::string_view s) { return host::rtrim(s).empty(); }

// Accepts a units digit of 0 to 6 under a tens digit of 0 to 2: 16 and 20 pass, while 17 is
// refused because 17 % 10 is 7. The test for negatives is needed because -3 % 10 is -3, which
// would pass the last test.
bool format_ok(int f) { return f >= 0 && f <= 26 && f % 10 <= 6; }

}  // namespace

extern "C" {

int gdenip(const char* result, int* count, int* ier, std::size_t result_len) {
    pdhostif::HostCall r("GDENIP", "%GDENIP", ier);
    const Label label(result, result_len);
    r.in(label.raw());
    if (blank(label.raw())) return r.refuse("DATA RESULT LABEL");
    const int mode = 0;
    if (dqqnip(&mode, label.data(), count, ier, kLabelQueryResults)) return r.fail();
    r.out(*count);
    return r.ok();
}

int gdeoip(const char* result, const int* part, char* label, int* ier, std::size_t result_len,
           std::size_t label_len) {
    pdhostif::HostCall r("GDEOIP", "%GDEOIP", ier);
    const Label in(result, result_len);
    pdhostif::Out<kLabelQueryResults> out(label, label_len);
    r.in(in.raw());
    r.in(*part);
    if (blank(in.raw())) return r.refuse("DATA RESULT LABEL");
    // Part 0 is let through to the service; only negative numbers are refused here.
    if (*part < 0) return r.refuse("CURRENT NUMBER");
    if (dqqoip(in.data(), part, out.data(), ier, kLabelQueryResults, kLabelQueryResults))
        return r.fail();
    r.out(out.raw());
    return r.ok();
}

// The caller must supply capacity entries of kTable characters in tables and as many integers in
// rows. The length passed for tables is ignored, so entries are spaced kTable apart whatever the
// caller declares.
int gdenva(const char* part, const int* capacity, int* count, char* tables, int* rows, int* ier,
           std::size_t part_len, std::size_t) {
    pdhostif::HostCall r("GDENVA", "%GDENVA", ier);
    const Label label(part, part_len);
    r.in(label.raw());
    r.in(*capacity);
    if (blank(label.raw())) return r.refuse("DATA RESULT LABEL");
    if (dqqnva(label.data(), capacity, count, tables, rows, ier, kLabelQueryResults, kTable))
        return r.fail();
    r.out(*count);
    // The full count is recorded above, but only entries that have room are read back: a count of
    // 12 with a capacity of 10 records 10 pairs. A count of 0 or less records none.
    const int n = std::min(*count, *capacity);
    for (int i = 0; i < n; ++i) {
        r.out(std::string_view(tables + std::size_t(i) * kTable, kTable));
        r.out(rows[i]);
    }
    return r.ok();
}

int gderva(const char* part, const int* format, const int* items, const int* width, const char* table,
           const int* row, int* written, const char* column, char* flag, int* length, int* reserved, void* value,
           int* ier, std::size_t part_len, std::size_t table_len, std::size_t column_len, std::size_t flag_len) {
    pdhostif::HostCall r("GDERVA", "%GDERVA", ier);
    const Label label(part, part_len);
    const pdhostif::In<kTable> tab(table, table_len), col(column, column_len);
    pdhostif::Out<1> mark(flag, flag_len);
    r.in(label.raw());
    r.in(*format);
    r.in(*items);
    r.in(*width);
    r.in(tab.raw());
    r.in(*row);
    // The label is checked before the format, so a call with both wrong is refused for its label.
    if (blank(label.raw())) return r.refuse("DATA PART LABEL");
    if (!format_ok(*format)) return r.refuse("FORMAT");
    if (dqqrva(label.data(), format, items, width, tab.data(), row, written, col.data(),
               mark.data(), length, reserved, value, ier, kLabelQueryResults, kTable, kTable, 1))
        return r.fail();
    // Only the number written goes into the exit record; the value, its length and the flag are
    // not recorded.
    r.out(*written);
    return r.ok();
}

}  // extern "C"
