#pragma once
// Values between descriptor areas and the backend, and outcomes into the communication area.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host/endian.h"
#include "host/dbdriver/dbca.h"
#include "host/dbdriver/backend.h"
#include "host/dbdriver/sqlda.h"

namespace qdb::drv {

// Driver numbers callers test.
inline constexpr int kRefused = 410;
inline constexpr int kNoMoreRows = 430;
inline constexpr int kWarning = 440;
inline constexpr int kLongFieldEnd = 155;
// The front end's own number for a token that does not fit its syntax: a statement or function
// outside the dialect.
inline constexpr int kOutsideDialect = 311;

// What a statement keeps of the SQLDA it last read or filled: the type, length and addresses of
// each entry as they were, resolved into a conversion plan, made again only when the caller
// changes an entry. A plan serves one statement.
struct DaPlan {
    // How an entry takes or gives its value: the usual pairs have a way of their own.
    enum Op : std::uint8_t { kOpChar, kOpFloat8, kOpInteger, kOpOther };
    struct Col {
        std::int16_t type;  // without the nullable bit
        std::int16_t len;
        bool nullable;
        bool as_text;  // the value is wanted as text
        Op op;
        unsigned char* data;
        unsigned char* ind;
    };
    static constexpr std::size_t kKey = 16;  // SQLTYPE, SQLLEN, SQLDATA, SQLIND and the name's first 4 bytes
    std::vector<unsigned char> image;
    std::vector<Col> cols;
    int ncols = -1;  // result columns of the statement, once asked
    // Brings the plan up to the first n entries of da: a compare of each entry's first bytes with
    // their image, and the plan made again when one differs.
    void refresh(const Sqlda* da, int n) {
        if (image.size() == std::size_t(n) * kKey && same(da, n)) return;
        rebuild(da, n);
    }

private:
    bool same(const Sqlda* da, int n) const {
        using V = unsigned char __attribute__((vector_size(16)));
        static_assert(kKey == sizeof(V) && kKey <= kSqlvarSize);
        V diff{};
        const unsigned char* im = image.data();
        const auto* var = reinterpret_cast<const unsigned char*>(da->var);
        for (int i = 0; i < n; ++i, im += kKey, var += kSqlvarSize) {
            V a, b;
            std::memcpy(&a, im, kKey);
            std::memcpy(&b, var, kKey);
            diff |= a ^ b;
        }
        std::uint64_t w[2];
        std::memcpy(w, &diff, sizeof w);
        return (w[0] | w[1]) == 0;
    }
    void rebuild(const Sqlda* da, int n);
};

namespace detail {
void set_error(DbError& err, int code, const char* state, std::string_view what);
// The name of entry i, for messages.
std::string entry_name(const Sqlda* da, int i);
// Packed decimal p,s at b into text appended to out; false when the bytes are no packed decimal.
bool unpack(const unsigned char* b, int p, int s, std::string& out);
}  // namespace detail

// The input values of the first SQLD entries of an SQLDA, as its types say, handed one by one to
// put(i, value) (which answers false to stop, err set). Text views point into the caller's data or
// into `scratch` (reserved so that it never moves while values are built).
template <class Put>
bool read_sqlda_with(const Sqlda* da, DaPlan& plan, std::string& scratch, DbError& err, Put put) {
    const int n = da->sqld;
    if (n < 0 || n > da->sqln) {
        detail::set_error(err, -822, "51004", "SQLD");
        return false;
    }
    plan.refresh(da, n);
    scratch.clear();
    scratch.reserve(std::size_t(n) * 48);
    const DaPlan::Col* c = plan.cols.data();
    for (int i = 0; i < n; ++i, ++c) {
        const auto* p = reinterpret_cast<const char*>(c->data);
        const int len = c->len;
        Value o;
        if (c->nullable && c->ind && std::int16_t(host::load_be16(c->ind)) < 0) {
            o = Value::null();
        } else if (!p) {
            detail::set_error(err, -822, "51004", "SQLDATA");
            return false;
        } else if (c->op == DaPlan::kOpChar) {
            o = Value::text({p, std::size_t(len)});
        } else if (c->op == DaPlan::kOpFloat8) {
            o = Value::of(host::load_be_f64(p));
        } else if (c->op == DaPlan::kOpInteger) {
            o = Value::of(std::int64_t(std::int32_t(host::load_be32(p))));
        } else {
            switch (c->type) {
            case kChar:
            case kDate:
            case kTime:
            case kTimestamp: o = Value::text({p, std::size_t(len > 0 ? len : 0)}); break;
            case kVarchar:
            case kLongVarchar: {
                // The length must lie inside the entry's area: SQLLEN bytes after the length field.
                int l = std::int16_t(host::load_be16(p));
                if (l < 0 || l > len) {
                    detail::set_error(err, -302, "22001", detail::entry_name(da, i));
                    return false;
                }
                std::string_view s{p + 2, std::size_t(l)};
                o = c->type == kLongVarchar ? Value::bytes(s) : Value::text(s);
                break;
            }
            case kFloat:
                o = Value::of(len == 4 ? double(std::bit_cast<float>(host::load_be32(p))) : host::load_be_f64(p));
                break;
            case kInteger: o = Value::of(std::int64_t(std::int32_t(host::load_be32(p)))); break;
            case kSmallint: o = Value::of(std::int64_t(std::int16_t(host::load_be16(p)))); break;
            case kDecimal: {
                int prec = (len >> 8) & 0xFF, scale = len & 0xFF;
                std::size_t at = scratch.size();
                if (prec < 1 || prec > 31 || scale > prec ||
                    !detail::unpack(reinterpret_cast<const unsigned char*>(p), prec, scale, scratch)) {
                    detail::set_error(err, -304, "22003", "DECIMAL");
                    return false;
                }
                o = Value::text(std::string_view(scratch).substr(at));
                break;
            }
            default:
                detail::set_error(err, -804, "07002", "SQLTYPE " + std::to_string(da->var[i].sqltype));
                return false;
            }
        }
        if (!put(i, o)) return false;
    }
    return true;
}

// read_sqlda_with into a vector (no SQLDA: no values).
bool read_sqlda(const Sqlda* da, DaPlan& plan, std::vector<Value>& out, std::string& scratch, DbError& err);

namespace detail {
// One value into entry col (1-based, for the message) as the entry's type and length say.
bool put_value(const DaPlan::Col& c, int col, const Value& v, bool& truncated, DbError& err);
}  // namespace detail

// Copies t to p: the short texts of keys and names in line, by two moves that may overlap.
inline void copy_short(unsigned char* p, std::string_view t) {
    const std::size_t n = t.size();
    const char* s = t.data();
    if (n >= 8 && n <= 16) {
        std::uint64_t a, b;
        std::memcpy(&a, s, 8), std::memcpy(&b, s + n - 8, 8);
        std::memcpy(p, &a, 8), std::memcpy(p + n - 8, &b, 8);
    } else if (n > 16 && n <= 32) {
        unsigned char a[16], b[16];
        std::memcpy(a, s, 16), std::memcpy(b, s + n - 16, 16);
        std::memcpy(p, a, 16), std::memcpy(p + n - 16, b, 16);
    } else if (n) {
        std::memcpy(p, s, n);
    }
}

// Writes the first ncols columns of the current row into the first SQLD entries, converted,
// blank-padded or cut as each entry's type and length say, through a backend's reader of the row.
// Sets `truncated` when a value was cut (the indicator then holds its length). The usual pairs are
// done in line, asked of the reader in the form they need; each answers false where the column is
// not of that form, and the value then takes the general way:
//   bool text(int i, std::string_view& t)   column i as text (not null; text, not a number)
//   bool real(int i, double& d)             column i as a double
//   bool integer(int i, std::int64_t& x)    column i as an integer
//   Value value(int i, bool as_text)        column i, as text where the entry wants text
template <class Reader>
[[gnu::always_inline]] inline bool write_row_with(Sqlda* da, DaPlan& plan, int ncols, bool& truncated, DbError& err, Reader&& rd) {
    truncated = false;
    // Entries past SQLN are not the caller's: their addresses would be whatever follows the area.
    if (da->sqld < 0 || da->sqld > da->sqln) {
        detail::set_error(err, -822, "51004", "SQLD");
        return false;
    }
    const int n = std::min<int>(da->sqld, ncols);
    plan.refresh(da, n);
    const DaPlan::Col* c = plan.cols.data();
    for (int i = 0; i < n; ++i, ++c) {
        unsigned char* p = c->data;
        switch (c->op) {
        case DaPlan::kOpChar: {
            std::string_view t;
            const auto len = std::size_t(c->len);
            if (!rd.text(i, t) || t.size() > len) break;
            copy_short(p, t);
            if (len > t.size()) std::memset(p + t.size(), ' ', len - t.size());
            if (c->ind) host::store_be16(c->ind, 0);
            continue;
        }
        case DaPlan::kOpFloat8: {
            double d;
            if (!rd.real(i, d)) break;
            host::store_be_f64(p, d);
            if (c->ind) host::store_be16(c->ind, 0);
            continue;
        }
        case DaPlan::kOpInteger: {
            std::int64_t x;
            if (!rd.integer(i, x) || x < INT32_MIN || x > INT32_MAX) break;
            host::store_be32(p, std::uint32_t(x));
            if (c->ind) host::store_be16(c->ind, 0);
            continue;
        }
        case DaPlan::kOpOther: break;
        }
        if (!detail::put_value(*c, i + 1, rd.value(i, c->as_text), truncated, err)) return false;
    }
    return true;
}

// The reader write_row_with wants over a function cell(i, as_text) that gives a column as a Value:
// the value a form was asked of is kept for the general way.
template <class Cell>
struct CellReader {
    Cell cell;
    Value last{};
    bool have = false;
    bool text(int i, std::string_view& t) { return keep(i, true, Kind::Text) && (t = last.s, true); }
    bool real(int i, double& d) { return keep(i, false, Kind::Real) && (d = last.d, true); }
    bool integer(int i, std::int64_t& x) { return keep(i, false, Kind::Int) && (x = last.i, true); }
    Value value(int i, bool as_text) {
        if (have) return have = false, last;
        return cell(i, as_text);
    }

private:
    bool keep(int i, bool as_text, Kind k) {
        last = cell(i, as_text);
        have = last.k != k;
        return !have;
    }
};
template <class Cell>
CellReader(Cell) -> CellReader<Cell>;

// write_row_with through the statement's own writer; the statement's columns are counted once.
inline bool write_row(Stmt& st, Sqlda* da, DaPlan& plan, bool& truncated, DbError& err) {
    if (plan.ncols < 0) plan.ncols = int(st.columns().size());
    return st.write_into(da, plan, plan.ncols, truncated, err);
}

// Stmt::fetch_into over a statement's fetch and a writer of its row, write(ncols) (write_row_with
// over the statement's reader).
template <class S, class Write>
[[gnu::always_inline]] inline Rc fetch_and_write(S& st, DaPlan& plan, bool& refused, DbError& err, Write write) {
    Rc rc = st.fetch(err);
    if (rc != Rc::Ok) return rc;
    if (plan.ncols < 0) plan.ncols = int(st.columns().size());
    if (write(plan.ncols)) return Rc::Ok;
    refused = true;
    return Rc::Error;
}

// Fills SQLD and the entries from the statement's result columns.
void describe_into(const std::vector<ColMeta>& cols, Sqlda* da);

// The driver's number and its SQLCA in a DBCA. Other fields are the caller's.
void report(Dbca* dbca, int number, const DbError* err, std::string_view product, bool truncated = false);
inline void report_ok(Dbca* dbca, std::string_view product) { report(dbca, 0, nullptr, product); }
// The SQLCA report_ok writes for a product.
const Sqlca& ok_sqlca(std::string_view product);

}  // namespace qdb::drv
