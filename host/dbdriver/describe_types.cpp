/*
 * Turns a column's declared type or, without one, an expression's leading function into the type
 * code and length of a ColMeta, matching upper-cased text by prefix.
 */
#include "host/dbdriver/describe_types.h"

#include <charconv>

#include "host/callconv.h"
#include "host/dbdriver/sqlda.h"

namespace qdb::drv {
namespace {

// The numbers inside "(n)" or "(p,s)".
void lengths(std::string_view d, int& a, int& b) {
    // -1 means no number was given; a failed parse leaves it too, so the caller's "> 0" tests then
    // choose the default.
    a = b = -1;
    auto open = d.find('(');
    if (open == std::string_view::npos) return;
    const char* p = d.data() + open + 1;
    const char* e = d.data() + d.size();
    auto r = std::from_chars(p, e, a);
    if (r.ptr < e && *r.ptr == ',') std::from_chars(r.ptr + 1, e, b);
}

}  // namespace

void describe_declared(std::string_view decl, std::string_view expr, ColMeta& m) {
    std::string d = host::upper(decl);
    auto starts = [&](std::string_view w) { return d.rfind(w, 0) == 0; };
    int a, b;
    lengths(d, a, b);
    std::int16_t type = kVarchar, len = 254;
    if (d.empty()) {
        std::string x;
        // Dropping blanks and raising case lets "count (*)" match "COUNT(".
        for (char c : expr)
            if (c != ' ') x += host::to_upper(c);
        if (x.rfind("COUNT(", 0) == 0) type = kInteger, len = 4;
        else if (x.rfind("MIN(", 0) == 0 || x.rfind("MAX(", 0) == 0 || x.rfind("SUM(", 0) == 0 ||
                 x.rfind("AVG(", 0) == 0)
            type = kFloat, len = 8;
    } else if (starts("LONG")) {
        type = kLongVarchar, len = 32767;
    } else if (starts("VARCHAR")) {
        type = kVarchar, len = std::int16_t(a > 0 ? a : 254);
    } else if (starts("CHAR")) {
        type = kChar, len = std::int16_t(a > 0 ? a : 1);
    } else if (starts("SMALLINT")) {
        type = kSmallint, len = 2;
    } else if (starts("INT")) {
        type = kInteger, len = 4;
    } else if (starts("FLOAT") || starts("DOUBLE") || starts("REAL")) {
        type = kFloat, len = 8;
    } else if (starts("DECIMAL") || starts("NUMERIC")) {
        int p = a > 0 ? a : 5, s = b > 0 ? b : 0;
        // Precision goes in the high byte, scale in the low: DECIMAL(10,2) gives 10 * 256 + 2 =
        // 2562, a bare DECIMAL 5 * 256 = 1280.
        type = kDecimal, len = std::int16_t(p << 8 | s);
    } else if (starts("TIMESTAMP")) {
        // This test must precede TIME, whose prefix also matches TIMESTAMP and would give length
        // 8.
        type = kTimestamp, len = 26;
    } else if (starts("DATE")) {
        type = kDate, len = 10;
    } else if (starts("TIME")) {
        type = kTime, len = 8;
    }
    m.sqltype = std::int16_t(type + 1);
    m.sqllen = len;
}

}  // namespace qdb::drv
