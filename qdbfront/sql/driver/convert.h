#pragma once
// Values between descriptor areas and the backend, and outcomes into the communication area.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host/endian.h"
#include "qdbfront/dbca.h"
#include "qdbfront/sql/driver/backend.h"
#include "qdbfront/sql/driver/sqlda.h"

namespace qdb::drv {

// Driver numbers callers test.
inline constexpr int kRefused = 410;
inline constexpr int kNoMoreRows = 430;
inline constexpr int kWarning = 440;
inline constexpr int kLongFieldEnd = 155;

// What a statement keeps of the SQLDA it last read or filled: the type, length and addresses of
// each entry as they were, resolved into a conversion plan, made again only when the caller
// changes an entry. A plan serves one statement.
struct DaPlan {
    struct Col {
        std::int16_t type;  // without the nullable bit
        std::int16_t len;
        bool nullable;
        unsigned char* data;
        unsigned char* ind;
    };
    static constexpr std::size_t kKey = 12;  // SQLTYPE, SQLLEN, SQLDATA, SQLIND of an entry
    std::vector<unsigned char> image;
    std::vector<Col> cols;
    std::vector<std::uint8_t> as_text;  // per entry: the value is wanted as text
    int ncols = -1;                      // result columns of the statement, once asked
    // Brings the plan up to the first n entries of da.
    void refresh(const Sqlda* da, int n);
};

// The input values of the first SQLD entries of an SQLDA, as its types say. Text views point into
// the caller's data or into `scratch` (reserved so that it never moves while values are built).
bool read_sqlda(const Sqlda* da, DaPlan& plan, std::vector<Value>& out, std::string& scratch, DbError& err);

// Writes the current row into the first SQLD entries: converted, blank-padded or cut as each entry's
// type and length say. Sets `truncated` when a value was cut (the indicator then holds its length).
bool write_row(Stmt& st, Sqlda* da, DaPlan& plan, bool& truncated, DbError& err);

namespace detail {
// Whether SQLD is outside 0..SQLN (err set).
bool bad_sqld(const Sqlda* da, DbError& err);
// One value into entry col (1-based, for the message) as the entry's type and length say.
bool put_value(const DaPlan::Col& c, int col, const Value& v, bool& truncated, DbError& err);
}  // namespace detail

// write_row over a backend's own reader of the current row: cell(i, as_text) gives column i. The
// usual pairs (text into CHAR, a double into FLOAT, an integer into INTEGER) are done in line.
template <class Cell>
bool write_row_with(Sqlda* da, DaPlan& plan, int ncols, bool& truncated, DbError& err, Cell cell) {
    truncated = false;
    if (detail::bad_sqld(da, err)) return false;
    const int n = std::min<int>(da->sqld, ncols);
    plan.refresh(da, n);
    const DaPlan::Col* c = plan.cols.data();
    for (int i = 0; i < n; ++i, ++c) {
        const Value v = cell(i, plan.as_text[std::size_t(i)] != 0);
        unsigned char* p = c->data;
        if (p && v.k == Kind::Text && c->type == kChar && c->len >= 0 && v.s.size() <= std::size_t(c->len)) {
            if (!v.s.empty()) std::memcpy(p, v.s.data(), v.s.size());
            if (std::size_t(c->len) > v.s.size()) std::memset(p + v.s.size(), ' ', std::size_t(c->len) - v.s.size());
        } else if (p && v.k == Kind::Real && c->type == kFloat && c->len == 8) {
            host::store_be_f64(p, v.d);
        } else if (p && v.k == Kind::Int && c->type == kInteger && v.i >= INT32_MIN && v.i <= INT32_MAX) {
            host::store_be32(p, std::uint32_t(v.i));
        } else {
            if (!detail::put_value(*c, i + 1, v, truncated, err)) return false;
            continue;
        }
        if (c->ind) host::store_be16(c->ind, 0);
    }
    return true;
}

// Fills SQLD and the entries from the statement's result columns.
void describe_into(const std::vector<ColMeta>& cols, Sqlda* da);

// The driver's number and its SQLCA in a DBCA. Other fields are the caller's.
void report(Dbca* dbca, int number, const DbError* err, std::string_view product, bool truncated = false);
inline void report_ok(Dbca* dbca, std::string_view product) { report(dbca, 0, nullptr, product); }

}  // namespace qdb::drv
