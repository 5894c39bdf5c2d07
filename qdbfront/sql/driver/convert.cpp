/*
 * Converts values between the big-endian data areas an SQLDA points to and the backend's Value,
 * and turns outcomes into an SQLCA. On input read_sqlda checks SQLD, refreshes the DaPlan and
 * builds one Value per entry; on output write_row goes through Stmt::write_into to write_row_with,
 * which hands what it does not store in line to put_value. A failing step fills a DbError and
 * returns false, and report copies such an error into the caller's DBCA. The plan carries over
 * from row to row, while the success SQLCA is one image shared by the process.
 */
#include "qdbfront/sql/driver/convert.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <cstring>

#include "host/arena/arena.h"
#include "host/endian.h"

namespace qdb::drv {
namespace {

int base_type(const SqlVar& v) { return v.sqltype & ~1; }

// Packed decimal of precision p (digits, sign nibble C or D) into text with the scale's point.
bool unpack(const unsigned char* b, int p, int s, std::string& out) {
    // Precisions 4 and 5 both take 3 bytes, the even one with a spare leading digit. X'01234D' at
    // precision 4, scale 2 comes out as -012.34: leading zeros stay in the text.
    int nbytes = p / 2 + 1;
    // A sign nibble is A to F (B and D negative); a digit there means the value is no packed decimal.
    const int sn = b[nbytes - 1] & 0x0F;
    if (sn < 0x0A) return false;
    char sign = sn == 0x0D || sn == 0x0B ? '-' : '+';
    std::string digits;
    for (int i = 0; i < nbytes; ++i) {
        int hi = b[i] >> 4, lo = b[i] & 0x0F;
        if (hi > 9) return false;
        digits += char('0' + hi);
        if (i < nbytes - 1) {
            if (lo > 9) return false;
            digits += char('0' + lo);
        }
    }
    if (sign == '-') out += '-';
    std::size_t intlen = digits.size() - std::size_t(s);
    out.append(digits, 0, intlen);
    if (s > 0) {
        out += '.';
        out.append(digits, intlen, std::string::npos);
    }
    return true;
}

// A number's text into packed decimal p,s; false on overflow or when it is no number.
bool pack(std::string_view txt, int p, int s, unsigned char* b) {
    while (!txt.empty() && txt.front() == ' ') txt.remove_prefix(1);
    while (!txt.empty() && txt.back() == ' ') txt.remove_suffix(1);
    bool neg = false;
    if (!txt.empty() && (txt[0] == '-' || txt[0] == '+')) {
        neg = txt[0] == '-';
        txt.remove_prefix(1);
    }
    std::string ip, fp;
    auto dot = txt.find('.');
    ip = std::string(txt.substr(0, dot));
    if (dot != std::string_view::npos) fp = std::string(txt.substr(dot + 1));
    // An empty text, a lone sign or a lone point is no number, though "5." and ".5" are both
    // taken.
    if (ip.empty() && fp.empty()) return false;
    for (char c : ip + fp)
        if (c < '0' || c > '9') return false;
    while (ip.size() > 1 && ip[0] == '0') ip.erase(0, 1);
    // A lone zero takes no integer place. Without this, 0.5 would overflow DECIMAL(2,2), which has
    // p - s = 0 integer digits.
    if (ip == "0") ip.clear();
    if (int(ip.size()) > p - s) return false;
    fp.resize(std::size_t(s), '0');  // extra fraction digits are cut, as DB2 does
    // -12.345 at precision 5, scale 2 gives 0, 12 and 34, packed as X'01234D'.
    std::string digits = std::string(std::size_t(p - s) - ip.size(), '0') + ip + fp;
    // Digits and sign must fill whole bytes, so an even precision needs one more leading zero: 50
    // at precision 2 becomes 050, then X'050C'.
    if (p % 2 == 0) digits.insert(0, 1, '0');
    int nbytes = p / 2 + 1;
    for (int i = 0; i < nbytes; ++i) {
        int hi = digits[std::size_t(2 * i)] - '0';
        int lo = i < nbytes - 1 ? digits[std::size_t(2 * i + 1)] - '0' : (neg ? 0x0D : 0x0C);
        b[i] = static_cast<unsigned char>(hi << 4 | lo);
    }
    return true;
}

// The text of a value, for character targets and for numbers held as text.
std::string_view number_text(const Value& v, char* buf, std::size_t cap);
inline std::string_view as_text(const Value& v, char* buf, std::size_t cap) {
    return v.k == Kind::Text || v.k == Kind::Bytes ? v.s : number_text(v, buf, cap);
}
std::string_view number_text(const Value& v, char* buf, std::size_t cap) {
    switch (v.k) {
    case Kind::Text:
    case Kind::Bytes: return v.s;
    case Kind::Int: {
        auto r = std::to_chars(buf, buf + cap, v.i);
        return {buf, std::size_t(r.ptr - buf)};
    }
    case Kind::Real: {
        // Gives the shortest text that reads back as the same double. It may carry an exponent,
        // which pack refuses, so put_value formats a Real for a decimal target itself.
        auto r = std::to_chars(buf, buf + cap, v.d);
        return {buf, std::size_t(r.ptr - buf)};
    }
    case Kind::Null: break;
    }
    return {};
}

bool as_double(const Value& v, double& d) {
    if (v.k == Kind::Real) { d = v.d; return true; }
    if (v.k == Kind::Int) { d = double(v.i); return true; }
    std::string t(v.s);
    char* end = nullptr;
    d = std::strtod(t.c_str(), &end);
    while (end && *end == ' ') ++end;
    return !t.empty() && end && *end == 0;
}

bool as_int(const Value& v, std::int64_t& i) {
    if (v.k == Kind::Int) { i = v.i; return true; }
    double d;
    // The bound lies just under 2 to the 63rd, about 9.22e18, beyond which the cast below would be
    // undefined. Numbers held as text pass through double too, so "-7.9" gives -7.
    if (!as_double(v, d) || !std::isfinite(d) || std::fabs(d) > 9.2e18) return false;
    i = std::int64_t(d);  // the fraction is cut, as DB2 assigns a decimal to an integer
    return true;
}

void set_error(DbError& err, int code, const char* state, std::string_view what) {
    err.sqlcode = code;
    err.sqlstate = state;
    err.tokens = std::string(what);
    err.message = std::string(what);
}

}  // namespace

// The comparison covers the first 12 bytes of an entry, so the four fields of the key must stay at
// its front. A changed column name alone does not remake the plan.
void DaPlan::refresh(const Sqlda* da, int n) {
    const auto key = [da](int i) { return reinterpret_cast<const unsigned char*>(&da->var[i]); };
    if (image.size() == std::size_t(n) * kKey) {
        // Eight and four bytes at a time: the plan is asked once per row.
        static_assert(kKey == 12);
        std::uint64_t diff = 0;
        const unsigned char* im = image.data();
        for (int i = 0; i < n; ++i, im += kKey) {
            std::uint64_t a8, b8;
            std::uint32_t a4, b4;
            std::memcpy(&a8, im, 8), std::memcpy(&b8, key(i), 8);
            std::memcpy(&a4, im + 8, 4), std::memcpy(&b4, key(i) + 8, 4);
            diff |= (a8 ^ b8) | (a4 ^ b4);
        }
        if (diff == 0) return;
    }
    image.resize(std::size_t(n) * kKey);
    cols.resize(std::size_t(n));
    as_text.resize(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        std::memcpy(&image[std::size_t(i) * kKey], key(i), kKey);
        const SqlVar& v = da->var[i];
        const int t = base_type(v);
        cols[std::size_t(i)] = {std::int16_t(t), v.sqllen, (v.sqltype & 1) != 0, host::ptr_as<unsigned char>(v.sqldata),
                                host::ptr_as<unsigned char>(v.sqlind)};
        as_text[std::size_t(i)] = t == kChar || t == kVarchar || t == kDate || t == kTime || t == kTimestamp;
    }
}

bool read_sqlda(const Sqlda* da, DaPlan& plan, std::vector<Value>& out, std::string& scratch, DbError& err) {
    if (!da) {
        out.clear();
        return true;
    }
    int n = da->sqld;
    if (n < 0 || n > da->sqln) {
        set_error(err, -822, "51004", "SQLD");
        return false;
    }
    plan.refresh(da, n);
    out.resize(std::size_t(n));
    scratch.clear();
    // A decimal needs at most 33 characters (sign, 31 digits, point), so 48 per entry is enough,
    // and the appends below do not move text that earlier Values point to.
    scratch.reserve(std::size_t(n) * 48);
    for (int i = 0; i < n; ++i) {
        const DaPlan::Col& c = plan.cols[std::size_t(i)];
        const int len = c.len;
        Value& o = out[std::size_t(i)];
        // This comes before the address test, so a null input may leave SQLDATA unset. A zero or
        // positive indicator means that the data counts.
        if (c.nullable && c.ind && std::int16_t(host::load_be16(c.ind)) < 0) {
            o = Value::null();
            continue;
        }
        const auto* p = reinterpret_cast<const char*>(c.data);
        if (!p) {
            set_error(err, -822, "51004", "SQLDATA");
            return false;
        }
        switch (c.type) {
        case kChar:
        case kDate:
        case kTime:
        case kTimestamp:
            o = Value::text({p, std::size_t(len > 0 ? len : 0)});
            break;
        case kVarchar:
        case kLongVarchar: {
            // The length must lie inside the entry's area: SQLLEN bytes after the length field.
            int l = std::int16_t(host::load_be16(p));
            if (l < 0 || l > len) {
                set_error(err, -302, "22001", std::string(da->var[i].name, std::size_t(std::clamp<int>(da->var[i].namelen, 0, 30))));
                return false;
            }
            std::string_view s{p + 2, std::size_t(l)};
            o = c.type == kLongVarchar ? Value::bytes(s) : Value::text(s);
            break;
        }
        case kFloat:
            o = Value::of(len == 4 ? double(std::bit_cast<float>(host::load_be32(p))) : host::load_be_f64(p));
            break;
        case kInteger: o = Value::of(std::int64_t(std::int32_t(host::load_be32(p)))); break;
        case kSmallint: o = Value::of(std::int64_t(std::int16_t(host::load_be16(p)))); break;
        case kDecimal: {
            // For a decimal, SQLLEN holds two bytes, precision then scale: DECIMAL(7,2) is
            // X'0702', or 1794.
            int prec = (len >> 8) & 0xFF, scale = len & 0xFF;
            std::size_t at = scratch.size();
            if (prec < 1 || prec > 31 || scale > prec ||
                !unpack(reinterpret_cast<const unsigned char*>(p), prec, scale, scratch)) {
                set_error(err, -304, "22003", "DECIMAL");
                return false;
            }
            o = Value::text(std::string_view(scratch).substr(at));
            break;
        }
        default:
            set_error(err, -804, "07002", "SQLTYPE " + std::to_string(da->var[i].sqltype));
            return false;
        }
    }
    return true;
}

namespace detail {

bool bad_sqld(const Sqlda* da, DbError& err) {
    // Entries past SQLN are not the caller's: their addresses would be whatever follows the area.
    if (da && da->sqld >= 0 && da->sqld <= da->sqln) return false;
    set_error(err, -822, "51004", "SQLD");
    return true;
}

// Takes what write_row_with does not store in line: nulls, cuts, other conversions and errors. It
// sets truncated but does not clear it, so one cut column marks the whole row. On failure the
// columns before this one are already written.
bool put_value(const DaPlan::Col& c, int col, const Value& val, bool& truncated, DbError& err) {
    char buf[64];
    const int type = c.type;
    unsigned char* ind = c.ind;
    if (val.k == Kind::Null) {
        // A null can be told only through an indicator, so an entry without one gives -305 and its
        // data area is left as it was.
        if (!ind) {
            set_error(err, -305, "22002", std::to_string(col));
            return false;
        }
        host::store_be16(ind, std::uint16_t(-1));
        return true;
    }
    unsigned char* p = c.data;
    if (!p) {
        set_error(err, -822, "51004", "SQLDATA");
        return false;
    }
    const int len = c.len;
    std::int16_t indv = 0;
    switch (type) {
    case kChar:
    case kDate:
    case kTime:
    case kTimestamp: {
        std::string_view s = as_text(val, buf, sizeof buf);
        std::size_t cap = std::size_t(len > 0 ? len : 0);
        if (s.size() > cap) {
            // Only blanks cut off are no loss.
            if (s.find_first_not_of(' ', cap) != std::string_view::npos) {
                truncated = true;
                // The indicator tells the full length: ABCD into CHAR(3) stores ABC with indicator
                // 4. It is a signed halfword, so longer values are reported as 32767.
                indv = std::int16_t(std::min<std::size_t>(s.size(), 32767));
            }
            s = s.substr(0, cap);
        }
        if (!s.empty()) std::memcpy(p, s.data(), s.size());
        if (cap > s.size()) std::memset(p + s.size(), ' ', cap - s.size());
        break;
    }
    case kVarchar:
    case kLongVarchar: {
        std::string_view s = as_text(val, buf, sizeof buf);
        std::size_t cap = std::size_t(len > 0 ? len : 0);
        if (s.size() > cap) {
            // Unlike CHAR, cut blanks count as a loss here: ABC with two trailing blanks into
            // VARCHAR(3) gives indicator 5.
            truncated = true;
            indv = std::int16_t(std::min<std::size_t>(s.size(), 32767));
            s = s.substr(0, cap);
        }
        // The stored length is the one after cutting. Bytes behind the text are not blanked, so a
        // reader must go by the length.
        host::store_be16(p, std::uint16_t(s.size()));
        if (!s.empty()) std::memcpy(p + 2, s.data(), s.size());
        break;
    }
    case kFloat: {
        double d;
        if (!as_double(val, d)) {
            set_error(err, -420, "22018", std::to_string(col));
            return false;
        }
        if (len == 4) host::store_be32(p, std::bit_cast<std::uint32_t>(float(d)));
        else host::store_be_f64(p, d);
        break;
    }
    case kInteger:
    case kSmallint: {
        std::int64_t x;
        bool small = type == kSmallint;
        if (!as_int(val, x)) {
            set_error(err, -420, "22018", std::to_string(col));
            return false;
        }
        // The range is checked on 64 bits before narrowing: 40000 suits INTEGER but gives -406 for
        // SMALLINT, where the cast would make it -25536.
        if (small ? (x < INT16_MIN || x > INT16_MAX) : (x < INT32_MIN || x > INT32_MAX)) {
            set_error(err, -406, "22003", std::to_string(col));
            return false;
        }
        if (small) host::store_be16(p, std::uint16_t(x));
        else host::store_be32(p, std::uint32_t(x));
        break;
    }
    case kDecimal: {
        int prec = (len >> 8) & 0xFF, scale = len & 0xFF;
        std::string txt;
        if (val.k == Kind::Real) {
            char fb[80];
            // Fixed notation keeps exponents away from pack. It rounds where pack cuts: the double
            // 0.126 at scale 2 becomes 0.13, the text 0.126 becomes 0.12. A number too long for fb
            // is cut, but at a scale up to 31 it still has more than 31 integer digits, so pack
            // refuses it.
            std::snprintf(fb, sizeof fb, "%.*f", scale, val.d);
            txt = fb;
        } else {
            txt = std::string(as_text(val, buf, sizeof buf));
        }
        if (prec < 1 || prec > 31 || scale > prec || !pack(txt, prec, scale, p)) {
            set_error(err, -406, "22003", std::to_string(col));
            return false;
        }
        break;
    }
    default:
        set_error(err, -804, "07002", "SQLTYPE " + std::to_string(type | (c.nullable ? 1 : 0)));
        return false;
    }
    // Reached after a successful store, so a failed entry keeps its old indicator.
    if (ind) host::store_be16(ind, std::uint16_t(indv));
    return true;
}

}  // namespace detail

bool Stmt::write_into(Sqlda* da, DaPlan& plan, int ncols, bool& truncated, DbError& err) {
    return write_row_with(da, plan, ncols, truncated, err,
                          [this](int i, bool text) { return text ? text_column(i) : column(i); });
}

bool write_row(Stmt& st, Sqlda* da, DaPlan& plan, bool& truncated, DbError& err) {
    // The count is asked once and then stays in the plan, so a plan used for a second statement
    // would carry the first one's count.
    if (plan.ncols < 0) plan.ncols = int(st.columns().size());
    return st.write_into(da, plan, plan.ncols, truncated, err);
}

void describe_into(const std::vector<ColMeta>& cols, Sqlda* da) {
    // SQLD tells the full column count even when the area is smaller: 12 columns with SQLN 10 give
    // SQLD 12 and ten filled entries. write_row refuses such an area until SQLN covers SQLD.
    // SQLDATA and SQLIND are left to the caller.
    da->sqld = std::int16_t(cols.size());
    int n = std::min<int>(da->sqln, int(cols.size()));
    for (int i = 0; i < n; ++i) {
        SqlVar& v = da->var[i];
        const ColMeta& m = cols[std::size_t(i)];
        v.sqltype = m.sqltype;
        v.sqllen = m.sqllen;
        std::size_t l = std::min(m.name.size(), kSqlNameLen);
        v.namelen = std::int16_t(l);
        std::memset(v.name, ' ', kSqlNameLen);
        std::memcpy(v.name, m.name.data(), l);
    }
}

namespace {
// The SQLCA of a success, built once per product.
struct OkImage {
    std::string product;
    Sqlca ca{};
    bool made = false;
};
OkImage ok_image;

const Sqlca& ok_sqlca(std::string_view product) {
    if (ok_image.made && product == ok_image.product) return ok_image.ca;
    Dbca scratch;
    // Number 1 keeps report off its success branch, which would call back here without end. With
    // no error it still yields SQLCODE 0 and state 00000. Only the SQLCA is taken from scratch, so
    // the 1 goes no further.
    report(&scratch, 1, nullptr, product, false);
    ok_image.product = std::string(product);
    ok_image.ca = scratch.sqlca;
    ok_image.made = true;
    return ok_image.ca;
}
}  // namespace

void report(Dbca* dbca, int number, const DbError* err, std::string_view product, bool truncated) {
    if (!dbca) return;
    if (number == 0 && !err && !truncated) {
        dbca->dbcod = 0;
        dbca->sqlca = ok_sqlca(product);
        return;
    }
    dbca->dbcod = number;
    Sqlca& ca = dbca->sqlca;
    std::memcpy(ca.sqlcaid, "SQLCA   ", 8);
    ca.sqlcabc = std::int32_t(kSqlcaSize);
    int code = err ? err->sqlcode : 0;
    // End of data overrides the error's own code, and its state 02000 wins below too. A cut value
    // shows as 445 only when nothing else set a code.
    if (number == kNoMoreRows) code = 100;
    if (truncated && code == 0) code = 445;
    ca.sqlcode = code;
    std::string_view tok = err ? std::string_view(err->tokens) : std::string_view();
    // One byte is kept free for the X'FF' that ends the token: "SQLD" is stored as five bytes, and
    // SQLERRML is 5.
    std::size_t tl = std::min<std::size_t>(tok.size(), sizeof ca.sqlerrmc - 1);
    std::memset(ca.sqlerrmc, ' ', sizeof ca.sqlerrmc);
    if (tl) std::memcpy(ca.sqlerrmc, tok.data(), tl);
    if (tl) ca.sqlerrmc[tl++] = '\xFF';
    ca.sqlerrml = std::int16_t(tl);
    std::memset(ca.sqlerrp, ' ', sizeof ca.sqlerrp);
    if (!product.empty()) std::memcpy(ca.sqlerrp, product.data(), std::min<std::size_t>(product.size(), 8));
    for (auto& d : ca.sqlerrd) d = 0;
    std::memset(ca.sqlwarn, ' ', sizeof ca.sqlwarn);
    if (truncated) ca.sqlwarn[0] = ca.sqlwarn[1] = 'W';
    const char* state = number == kNoMoreRows ? "02000" : truncated && !err ? "01004" : nullptr;
    std::string_view st = state ? std::string_view(state) : err ? std::string_view(err->sqlstate) : "00000";
    std::memset(ca.sqlext, '0', sizeof ca.sqlext);
    std::memcpy(ca.sqlext, st.data(), std::min<std::size_t>(st.size(), 5));
}

}  // namespace qdb::drv
