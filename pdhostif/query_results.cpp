// The parts of a query result that the host's panel module keeps: their number, their labels,
// the tables and row counts of a part and one value of a row.
#include <algorithm>
#include <string_view>

#include "host/callconv.h"
#include "host/panel/panel.h"
#include "pdhostif/frame.h"
#include "pdhostif/pdhostif.h"

namespace {

constexpr std::size_t kLabel = 19, kTable = 18;

bool blank(const char* p, std::size_t n) { return host::rtrim(std::string_view(p, n)).empty(); }

std::string_view label_of(const char* p) { return {p, kLabel}; }

bool format_ok(int f) { return f >= 0 && f <= 26 && f % 10 <= 6; }

}  // namespace

extern "C" {

int gdenip(const char* result, int* count, int* ier, std::size_t) {
    pdhostif::HostCall r("GDENIP", "%GDENIP", ier);
    r.in(label_of(result));
    if (blank(result, kLabel)) return r.refuse("DATA RESULT LABEL");
    const int mode = 0;
    if (dqqnip(&mode, result, count, ier, kLabel)) return r.fail();
    r.out(*count);
    return r.ok();
}

int gdeoip(const char* result, const int* part, char* label, int* ier, std::size_t, std::size_t) {
    pdhostif::HostCall r("GDEOIP", "%GDEOIP", ier);
    r.in(label_of(result));
    r.in(*part);
    if (blank(result, kLabel)) return r.refuse("DATA RESULT LABEL");
    if (*part < 0) return r.refuse("CURRENT NUMBER");
    if (dqqoip(result, part, label, ier, kLabel, kLabel)) return r.fail();
    r.out(label_of(label));
    return r.ok();
}

int gdenva(const char* part, const int* capacity, int* count, char* tables, int* rows, int* ier, std::size_t,
           std::size_t) {
    pdhostif::HostCall r("GDENVA", "%GDENVA", ier);
    r.in(label_of(part));
    r.in(*capacity);
    if (blank(part, kLabel)) return r.refuse("DATA RESULT LABEL");
    if (dqqnva(part, capacity, count, tables, rows, ier, kLabel, kTable)) return r.fail();
    r.out(*count);
    const int n = std::min(*count, *capacity);
    for (int i = 0; i < n; ++i) {
        r.out(std::string_view(tables + std::size_t(i) * kTable, kTable));
        r.out(rows[i]);
    }
    return r.ok();
}

int gderva(const char* part, const int* format, const int* items, const int* width, const char* table,
           const int* row, int* written, const char* column, char* flag, int* length, int* reserved, void* value,
           int* ier, std::size_t, std::size_t, std::size_t, std::size_t) {
    pdhostif::HostCall r("GDERVA", "%GDERVA", ier);
    r.in(label_of(part));
    r.in(*format);
    r.in(*items);
    r.in(*width);
    r.in(std::string_view(table, kTable));
    r.in(*row);
    if (blank(part, kLabel)) return r.refuse("DATA PART LABEL");
    if (!format_ok(*format)) return r.refuse("FORMAT");
    if (dqqrva(part, format, items, width, table, row, written, column, flag, length, reserved, value, ier, kLabel,
               kTable, kTable, 1))
        return r.fail();
    r.out(*written);
    return r.ok();
}

}  // extern "C"
