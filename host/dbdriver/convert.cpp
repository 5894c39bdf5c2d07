/*
 * Turns descriptor entries into values the backend can bind, fetched values back into descriptor
 * entries, and a call's outcome into the caller's DBCA. Both directions go through a DaPlan:
 * rebuild resolves each entry's type, length and addresses once, and the readers and writers then
 * work from the plan's columns. On the way out the templates in convert.h do the common pairs in
 * line and leave nulls, cut values and other types to put_value. The Stmt defaults here tie this
 * to a backend that offers only execute, fetch and column. Error details gather in a DbError,
 * which report lays out as an SQLCA.
 */
#include "host/dbdriver/convert.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <cstring>

#include "host/arena/arena.h"
#include "host/callconv.h"
#include "host/endian.h"

namespace qdb::drv {
namespace detail {

// Packed decimal of precision p (digits, sign nibble C or D) into text with the scale's point.
bool unpack(const unsigned char* b, int p, int s, std::string& out) {
    // Two digits a byte, with the sign in the last low nibble: p=5 takes 3 bytes, and X'12345C' at
    // scale 2 gives "123.45". An even p also takes an odd number of digits, so its leading pad
    // digit stays in the text: X'01234C' as 4,2 gives "012.34".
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
    // Nothing is appended before this point, so a refused value leaves out as it was.
    if (sign == '-') out += '-';
    // Needs s no larger than the digit count, or the unsigned subtraction wraps; read_sqlda_with
    // checks scale against precision first.
    std::size_t intlen = digits.size() - std::size_t(s);
    out.append(digits, 0, intlen);
    if (s > 0) {
        out += '.';
        out.append(digits, intlen, std::string::npos);
    }
    return true;
}

// For failures found by the conversion itself: the same text serves as token and as message.
void set_error(DbError& err, int code, const char* state, std::string_view what) {
    err.sqlcode = code;
    err.sqlstate = state;
    err.tokens = std::string(what);
    err.message = std::string(what);
}

std::string entry_name(const Sqlda* da, int i) {
    // The length is the caller's field, so it is held to 0..30 before it sizes a string.
    return std::string(da->var[i].name, std::size_t(std::clamp<int>(da->var[i].namelen, 0, 30)));
}

}  // namespace detail

namespace {

using detail::set_error;

// The low bit of SQLTYPE only says nullable; clearing it lets one constant match both forms.
int base_type(const SqlVar& v) { return v.sqltype & ~1; }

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
    // Empty text and a lone "." or sign are no number, while "5." and ".5" pass. An exponent form
    // such as "1e+20" fails the digit check below.
    if (ip.empty() && fp.empty()) return false;
    for (char c : ip + fp)
        if (c < '0' || c > '9') return false;
    while (ip.size() > 1 && ip[0] == '0') ip.erase(0, 1);
    // A zero integer part needs no digit position, so "0.25" fits DECIMAL(2,2), where p - s is 0.
    if (ip == "0") ip.clear();
    if (int(ip.size()) > p - s) return false;
    fp.resize(std::size_t(s), '0');  // extra fraction digits are cut, as DB2 does
    // Traced for "-12.345" as 5,2: the fraction is cut to "34", the integer part padded to "012",
    // giving "01234" and the bytes X'01234D'.
    std::string digits = std::string(std::size_t(p - s) - ip.size(), '0') + ip + fp;
    // An even precision gets a leading zero, so that digits plus sign fill whole bytes.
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
// The view may point into buf, so buf must outlive its use; text and bytes pass through uncopied.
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
        // Shortest form that reads back as the same double, which may carry an exponent.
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
    // strtod needs a terminated string, which a view does not promise. A null value has an empty
    // view and so ends as false.
    std::string t(v.s);
    char* end = nullptr;
    d = std::strtod(t.c_str(), &end);
    while (end && *end == ' ') ++end;
    return !t.empty() && end && *end == 0;
}

bool as_int(const Value& v, std::int64_t& i) {
    if (v.k == Kind::Int) { i = v.i; return true; }
    double d;
    // The bound lies just under 2^63 (about 9.22e18), since converting a double outside the
    // target's range is undefined. Infinities and NaN, which strtod can yield from text, are
    // refused here too.
    if (!as_double(v, d) || !std::isfinite(d) || std::fabs(d) > 9.2e18) return false;
    i = std::int64_t(d);  // the fraction is cut, as DB2 assigns a decimal to an integer
    return true;
}

}  // namespace

void DaPlan::rebuild(const Sqlda* da, int n) {
    image.resize(std::size_t(n) * kKey);
    cols.resize(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        // The image is what refresh compares next time, so it must be taken from the same entries
        // the columns are resolved from.
        std::memcpy(&image[std::size_t(i) * kKey], &da->var[i], kKey);
        const SqlVar& v = da->var[i];
        const int t = base_type(v);
        const std::int16_t len = v.sqllen;
        auto* data = host::ptr_as<unsigned char>(v.sqldata);
        // An entry without a data address must become kOpOther: the in-line writers store through
        // the address unchecked, while put_value tests it. A negative CHAR length goes there too,
        // as the in-line way casts it to an unsigned size.
        Op op = !data                          ? kOpOther
                : t == kChar && len >= 0       ? kOpChar
                : t == kFloat && len == 8      ? kOpFloat8
                : t == kInteger                ? kOpInteger
                                               : kOpOther;
        bool text = t == kChar || t == kVarchar || t == kDate || t == kTime || t == kTimestamp;
        cols[std::size_t(i)] = {std::int16_t(t), len, (v.sqltype & 1) != 0, text, op, data,
                                host::ptr_as<unsigned char>(v.sqlind)};
    }
}

// The values view the caller's data and scratch, so both must stay unchanged until the statement
// has run. On failure out may hold the entries read before the bad one.
bool read_sqlda(const Sqlda* da, DaPlan& plan, std::vector<Value>& out, std::string& scratch, DbError& err) {
    out.clear();
    if (!da) return true;
    return read_sqlda_with(da, plan, scratch, err, [&out](int, const Value& v) {
        out.push_back(v);
        return true;
    });
}

namespace detail {

bool put_value(const DaPlan::Col& c, int col, const Value& val, bool& truncated, DbError& err) {
    char buf[64];
    const int type = c.type;
    unsigned char* ind = c.ind;
    // Null is settled before the data address is looked at: only the indicator is written, and the
    // data area keeps its old bytes. Without an indicator there is no way to tell the caller,
    // hence -305.
    if (val.k == Kind::Null) {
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
                // The indicator is a signed halfword where negative means null, so the original
                // length is capped at 32767. "ABCD" into CHAR(3) stores "ABC" and indicator 4;
                // "ABC " stores the same with indicator 0.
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
            // Unlike CHAR, cut blanks count as a loss here, because the length field makes
            // trailing blanks part of the value.
            truncated = true;
            indv = std::int16_t(std::min<std::size_t>(s.size(), 32767));
            s = s.substr(0, cap);
        }
        // The halfword length comes first and the text follows at p + 2; bytes past the text are
        // left alone.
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
        // Checked on the 64-bit value, before the narrowing stores below could drop high bits.
        if (small ? (x < INT16_MIN || x > INT16_MAX) : (x < INT32_MIN || x > INT32_MAX)) {
            set_error(err, -406, "22003", std::to_string(col));
            return false;
        }
        if (small) host::store_be16(p, std::uint16_t(x));
        else host::store_be32(p, std::uint32_t(x));
        break;
    }
    case kDecimal: {
        // Precision is the high byte of SQLLEN and scale the low one: X'0902' is DECIMAL(9,2).
        int prec = (len >> 8) & 0xFF, scale = len & 0xFF;
        std::string txt;
        if (val.k == Kind::Real) {
            char fb[80];
            // A double is rounded to the scale, so 2.346 at scale 2 gives "2.35", where the text
            // "2.346" is cut to 2.34. A huge double is cut at the buffer's end, but still shows
            // more integer digits than 31 and is refused by pack.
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
        // The nullable bit is put back so that the message shows the type as the caller coded it.
        set_error(err, -804, "07002", "SQLTYPE " + std::to_string(type | (c.nullable ? 1 : 0)));
        return false;
    }
    if (ind) host::store_be16(ind, std::uint16_t(indv));
    return true;
}

}  // namespace detail

Rc Stmt::execute_with(const Sqlda* da, DaPlan& plan, std::vector<Value>& values, std::string& scratch, DbError& err) {
    if (!read_sqlda(da, plan, values, scratch, err)) return Rc::Error;
    return execute(values, err);
}

Rc Stmt::fetch_into(Sqlda* da, DaPlan& plan, bool& truncated, bool& refused, DbError& err) {
    // fetch_and_write sets refused only when the fetch succeeded and the write did not, which
    // separates a bad area from a failed fetch.
    return fetch_and_write(*this, plan, refused, err,
                           [&](int ncols) { return write_into(da, plan, ncols, truncated, err); });
}

bool Stmt::write_into(Sqlda* da, DaPlan& plan, int ncols, bool& truncated, DbError& err) {
    // CellReader keeps a value that did not fit the in-line form, so that the general way need not
    // ask the backend for the column again.
    return write_row_with(da, plan, ncols, truncated, err,
                          CellReader{[this](int i, bool text) { return text ? text_column(i) : column(i); }});
}

void describe_into(const std::vector<ColMeta>& cols, Sqlda* da) {
    // SQLD gets the full column count even when fewer entries exist, so a caller can see how many
    // it needs. With 5 columns and SQLN 3, three entries are filled, and the area is refused with
    // -822 if used while SQLD exceeds SQLN.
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
// Holds one product at a time; asking for another overwrites it, and references handed out earlier
// then show the new one.
OkImage ok_image;
}  // namespace

const Sqlca& ok_sqlca(std::string_view product) {
    if (ok_image.made && product == ok_image.product) return ok_image.ca;
    Dbca scratch;
    // The number must not be 0: report would take its short way and call back here without end.
    // With no DbError the SQLCODE is still 0, and the 1 stays in scratch, since only its SQLCA is
    // kept.
    report(&scratch, 1, nullptr, product, false);
    ok_image.product = std::string(product);
    ok_image.ca = scratch.sqlca;
    ok_image.made = true;
    return ok_image.ca;
}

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
    // End of data overrides whatever code err carries; the truncation code 445 gives way to any
    // other nonzero code.
    if (number == kNoMoreRows) code = 100;
    if (truncated && code == 0) code = 445;
    ca.sqlcode = code;
    // The tokens, then the database's own words on what went wrong as the last one, as far as
    // they go: the reason is what the user is told.
    std::string tok = err ? err->tokens : std::string();
    // Room is needed for a separator, at least one character of the message and the closing X'FF'.
    // Tokens "T1" with message "no such table" become T1, X'FF', no such table, X'FF'.
    if (err && !err->message.empty() && tok.size() + 2 < sizeof ca.sqlerrmc) {
        if (!tok.empty()) tok += '\xFF';
        std::string_view m = host::trim(std::string_view(err->message).substr(0, err->message.find('\n')));
        tok += m.substr(0, sizeof ca.sqlerrmc - 1 - tok.size());
    }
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
    // SQLSTATE follows the same precedence: end of data, then truncation without an error, then
    // the error's own state, else "00000".
    const char* state = number == kNoMoreRows ? "02000" : truncated && !err ? "01004" : nullptr;
    std::string_view st = state ? std::string_view(state) : err ? std::string_view(err->sqlstate) : "00000";
    std::memset(ca.sqlext, '0', sizeof ca.sqlext);
    std::memcpy(ca.sqlext, st.data(), std::min<std::size_t>(st.size(), 5));
}

}  // namespace qdb::drv
