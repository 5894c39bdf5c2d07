#include "kit/tags.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <bit>
#include <limits>

#include "kit/drawing.h"

namespace kit {

namespace {
constexpr VType typeOfCode(int c) noexcept {
    if (c >= 0 && c <= 9) return c == 5 ? VType::Handle : VType::Text;
    if (c >= 10 && c <= 59) return VType::Real;
    if (c >= 60 && c <= 79) return VType::Int16;
    if (c >= 90 && c <= 99) return VType::Int32;
    if (c == 105) return VType::Handle;
    if (c >= 110 && c <= 149) return VType::Real;
    if (c >= 160 && c <= 169) return VType::Int64;
    if (c >= 170 && c <= 179) return VType::Int16;
    if (c >= 210 && c <= 239) return VType::Real;
    if (c >= 270 && c <= 289) return VType::Int16;
    if (c >= 290 && c <= 299) return VType::Bool;
    if (c >= 310 && c <= 319) return VType::Bytes;
    if (c >= 320 && c <= 369) return VType::Handle;
    if (c >= 370 && c <= 389) return VType::Int16;
    if (c >= 390 && c <= 399) return VType::Handle;
    if (c >= 400 && c <= 409) return VType::Int16;
    if (c >= 420 && c <= 429) return VType::Int32;
    if (c >= 440 && c <= 459) return VType::Int32;
    if (c >= 460 && c <= 469) return VType::Real;
    if (c >= 480 && c <= 481) return VType::Handle;
    if (c == 1004) return VType::Bytes;
    if (c == 1005) return VType::Handle;
    if (c >= 1010 && c <= 1059) return VType::Real;
    if (c >= 1060 && c <= 1070) return VType::Int16;
    if (c == 1071) return VType::Int32;
    return VType::Text;
}
}  // namespace

VType valueType(int c) noexcept { return typeOfCode(c); }

bool isPointCode(int c) noexcept {
    return (c >= 10 && c <= 18) || (c >= 110 && c <= 112) || c == 210 || (c >= 1010 && c <= 1013);
}

bool isHandleCode(int c) noexcept {
    return valueType(c) == VType::Handle;
}

bool validCode(int c) noexcept {
    return (c >= -5 && c <= 1071);
}

char* handleDigits(char* at, std::uint64_t h) noexcept {
    const int digits = h == 0 ? 1 : (67 - __builtin_clzll(h)) / 4;
    for (int k = digits - 1; k >= 0; --k, h >>= 4) at[k] = "0123456789ABCDEF"[h & 15];
    return at + digits;
}

std::string handleText(std::uint64_t h) {
    char buf[16];
    return std::string(buf, handleDigits(buf, h));
}

bool parseHandle(std::string_view s, std::uint64_t& h) {
    // The usual form: hexadecimal digits alone.
    if (!s.empty() && s.size() <= 16) {
        std::uint64_t v = 0;
        bool plain = true;
        for (char ch : s) {
            const unsigned d = unsigned(ch - '0') < 10       ? unsigned(ch - '0')
                               : unsigned((ch | 0x20) - 'a') < 6 ? unsigned((ch | 0x20) - 'a') + 10
                                                                 : 16u;
            if (d == 16) {
                plain = false;
                break;
            }
            v = v * 16 + d;
        }
        if (plain) {
            h = v;
            return true;
        }
    }
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    h = 0;
    if (s.empty() || s.size() > 16) return s.empty();
    auto r = std::from_chars(s.data(), s.data() + s.size(), h, 16);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

namespace {

bool blank(char ch) { return ch == ' ' || ch == '\t'; }
bool lineEnd(char ch) { return ch == '\n' || ch == '\r'; }

static_assert(std::endian::native == std::endian::little, "bytes are found from the lowest up");
// The bytes of w equal to b, as the high bit of each byte; the lowest one set is exact.
std::uint64_t bytesEqual(std::uint64_t w, char b) {
    const std::uint64_t x = w ^ (0x0101010101010101ull * static_cast<unsigned char>(b));
    return (x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull;
}

// The first LF, or with cr the first LF or CR, from p on; end when there is none. Eight bytes at
// a time, lines being short.
template <bool cr>
const char* findLineEnd(const char* p, const char* end) {
    while (end - p >= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        std::uint64_t hits = bytesEqual(w, '\n');
        if constexpr (cr) hits |= bytesEqual(w, '\r');
        if (hits != 0) return p + (__builtin_ctzll(hits) >> 3);
        p += 8;
    }
    while (p < end && *p != '\n' && !(cr && *p == '\r')) ++p;
    return p;
}
// findLineEnd<true> for a text value, which ends at its first NUL byte: whether one comes before
// the line's end is seen in the same pass, so that the usual text is looked at once.
const char* findTextEnd(const char* p, const char* end, bool& nul) {
    std::uint64_t zeros = 0;
    while (end - p >= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        const std::uint64_t hits = bytesEqual(w, '\n') | bytesEqual(w, '\r');
        // A false mark of a zero lies above a true one, so a mark below the line's end is one.
        const std::uint64_t z = bytesEqual(w, '\0');
        if (hits != 0) {
            const int at = __builtin_ctzll(hits);
            nul = (zeros | (z & ((std::uint64_t(1) << at) - 1))) != 0;
            return p + (at >> 3);
        }
        zeros |= z;
        p += 8;
    }
    for (; p < end && *p != '\n' && *p != '\r'; ++p) zeros |= *p == '\0';
    nul = zeros != 0;
    return p;
}
// Past the line end at p (CR, LF, CR LF or LF CR), as line() takes it.
const char* pastLineEnd(const char* p, const char* end) {
    if (p < end) {
        const char e = *p++;
        if (p < end && *p == (e == '\r' ? '\n' : '\r')) ++p;
    }
    return p;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Plain decimals of up to 15 significant digits, at most 19 digits in all, are read in one
// division of two numbers that are both exact: the nearest double, as the full conversion gives
// it. Any other form is left to that conversion. Past 19 digits the number could overflow, so
// the digits are gathered without a check and their count and value looked at once at the end.
constexpr double kShortTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19};
bool shortDecimal(std::string_view s, double& v) {
    const char* p = s.data();
    const char* const end = p + s.size();
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    std::uint64_t digits = 0;
    const char* const wholeStart = p;
    for (unsigned d; p < end && (d = unsigned(*p - '0')) < 10; ++p) digits = digits * 10 + d;
    const std::ptrdiff_t whole = p - wholeStart;
    if (whole == 0) return false;
    std::ptrdiff_t decimals = 0;
    if (p < end && *p == '.') {
        const char* const decimalStart = ++p;
        for (unsigned d; p < end && (d = unsigned(*p - '0')) < 10; ++p) digits = digits * 10 + d;
        decimals = p - decimalStart;
        if (decimals == 0) return false;
    }
    // Without overflow, the digits past the leading zeros are those of the number gathered.
    if (p != end || whole + decimals > 19 || digits >= 1000000000000000u) return false;
    const double value = double(digits) / kShortTens[decimals];
    v = negative ? -value : value;
    return true;
}

bool toReal(std::string_view s, double& v) {
    s = trimmed(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (shortDecimal(s, v)) return true;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // Reals of a drawing are finite: "nan" and "inf" are not values of the format.
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v);
}

// A group code of at most four digits, the form of every valid one but -1 to -5.
bool shortCode(std::string_view s, std::int64_t& code) {
    if (s.empty() || s.size() > 4) return false;
    std::int64_t value = 0;
    for (char ch : s) {
        if (ch < '0' || ch > '9') return false;
        value = value * 10 + (ch - '0');
    }
    if (!validCode(int(value))) return false;
    code = value;
    return true;
}

bool toInt(std::string_view s, std::int64_t& v) {
    s = trimmed(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec == std::errc() && r.ptr == s.data() + s.size()) return true;
    // Some writers put reals where integers belong.
    double d;
    if (toReal(s, d) && d >= -9.2e18 && d <= 9.2e18) {
        v = std::int64_t(d);
        return true;
    }
    return false;
}

}  // namespace

TagReader::TagReader(std::string_view data, bool binary) : data_(data), binary_(binary) {
    if (binary_) {
        pos_ = kBinarySentinel.size();
        // The first tag is 0/SECTION: a 2-byte code shows as two zero bytes.
        twoByteCodes_ = data_.size() > pos_ + 1 && data_[pos_] == 0 && data_[pos_ + 1] == 0;
    }
}

bool TagReader::fail(int err, std::string_view what) {
    failed_ = true;
    if (quiet_) return false;
    std::string detail(what);
    if (!binary_)
        detail += " at line " + std::to_string(line_);
    else
        detail += " at byte " + std::to_string(pos_);
    setError(Error(err), detail);
    return false;
}

// A real that cannot be read is a fault of its item alone, most often of an object that nothing
// uses: it is taken as 0 and noted, and the drawing goes on.
void TagReader::unreadReal(Tag& t, std::string_view text) {
    t.r = 0;
    if (itemUnreadCode_ == 0 && t.code < 1000) {
        itemUnreadCode_ = t.code;
        itemUnreadText_.assign(trimmed(text).substr(0, 40));
    }
    if (unread_++ > 0) return;
    firstUnread_ = "\"" + std::string(trimmed(text).substr(0, 40)) + "\" (group " + std::to_string(t.code) +
                   ") in " + (item_.empty() ? std::string("the file") : std::string(item_.substr(0, 40)));
    if (!itemHandle_.empty()) firstUnread_ += " " + std::string(itemHandle_.substr(0, 16));
    firstUnread_ += binary_ ? " at byte " + std::to_string(pos_) : " at line " + std::to_string(line_);
}

void TagReader::fromUtf8(Tag& t) {
    const std::string_view in = t.s;
    std::size_t i = 0;
    while (i < in.size() && static_cast<unsigned char>(in[i]) < 0x80) ++i;
    if (i == in.size()) return;  // ASCII, the usual text, is the same either way
    utf8Text_.assign(in.substr(0, i));
    while (i < in.size()) {
        const auto b = static_cast<unsigned char>(in[i]);
        const int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        std::uint32_t cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = n > 0 && i + std::size_t(n) <= in.size();
        for (int k = 1; ok && k < n; ++k) {
            const auto c = static_cast<unsigned char>(in[i + std::size_t(k)]);
            ok = (c >> 6) == 2;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are no characters.
        ok = ok && !(n == 2 && cp < 0x80) && !(n == 3 && cp < 0x800) && !(n == 4 && cp < 0x10000) &&
             !(cp >= 0xD800 && cp <= 0xDFFF) && cp <= 0x10FFFF;
        if (!ok) {
            // A byte that is not UTF-8 is taken as the ISO 8859-1 character it would be.
            utf8Text_.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        i += std::size_t(n);
        if (cp <= 0xFF) {
            utf8Text_.push_back(static_cast<char>(cp));
        } else {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\U+%04X", cp <= 0xFFFF ? unsigned(cp) : 0xFFFDu);
            utf8Text_ += esc;
        }
    }
    t.s = utf8Text_;
}

bool TagReader::line(std::string_view& out) {
    const char* d = data_.data();
    const std::size_t n = data_.size();
    if (pos_ >= n) return false;
    std::size_t i = pos_;
    while (i < n && d[i] != '\n' && d[i] != '\r') ++i;
    out = data_.substr(pos_, i - pos_);
    // CR, LF, CR LF and LF CR each end one line.
    if (i < n) {
        char end = d[i++];
        if (i < n && d[i] == (end == '\r' ? '\n' : '\r')) ++i;
    }
    pos_ = i;
    ++line_;
    return true;
}

namespace {
// Value types of the codes a text tag of four digits can have, made with the program, so that a
// reader used while the program starts finds them too.
constexpr std::array<VType, 1072> kCodeTypes = [] {
    std::array<VType, 1072> types{};
    for (int c = 0; c < int(types.size()); ++c) types[std::size_t(c)] = typeOfCode(c);
    return types;
}();
}  // namespace

// The usual tag of a text file, a code of up to four digits and a value that reads, taken in
// one pass over its two lines. Anything else, and any fault, is left to the full reading, which
// then starts from the same place: nothing is taken here unless the tag is.
namespace {
// A number of the usual form read as its line is found, in one pass: an integer of at most 18
// digits, blanks before it, or a real as shortDecimal takes it, then LF. p comes back past the
// line's end. Any other form is left to the general reading, which gives the same value.
bool quickNumber(Tag& t, VType type, const char*& p, const char* const end) {
    const char* q = p;
    const bool real = type == VType::Real;
    if (!real)
        while (q < end && blank(*q)) ++q;
    const bool negative = q < end && *q == '-';
    if (negative) ++q;
    std::uint64_t digits = 0;
    const char* const wholeStart = q;
    for (unsigned d; q < end && (d = unsigned(*q - '0')) < 10; ++q) digits = digits * 10 + d;
    const std::ptrdiff_t whole = q - wholeStart;
    if (whole == 0 || whole > 18) return false;
    if (real) {
        std::ptrdiff_t decimals = 0;
        if (q < end && *q == '.') {
            const char* const decimalStart = ++q;
            for (unsigned d; q < end && (d = unsigned(*q - '0')) < 10; ++q)
                digits = digits * 10 + d;
            decimals = q - decimalStart;
            if (decimals == 0) return false;
        }
        if (q >= end || *q != '\n' || whole + decimals > 19 || digits >= 1000000000000000u)
            return false;
        const double value = double(digits) / kShortTens[decimals];
        t.r = negative ? -value : value;
    } else {
        if (q >= end || *q != '\n') return false;
        t.i = negative ? -std::int64_t(digits) : std::int64_t(digits);
    }
    p = pastLineEnd(q, end);
    return true;
}

// A number that quickNumber left, read as nextText would read it; false leaves it to nextText,
// as it does hex bytes. Out of line: the usual tag needs none of it.
[[gnu::noinline]] bool otherNumber(Tag& t, VType type, std::string_view value) {
    switch (type) {
        case VType::Real:
            // A value with nothing around its digits needs no trimming.
            if (value.empty() || blank(value.front()) || blank(value.back()) ||
                value.front() == '+' || !shortDecimal(value, t.r)) {
                // nextText reads it again, and takes an unreadable one.
                if (!toReal(value, t.r)) return false;
            }
            return true;
        case VType::Int16:
        case VType::Int32:
        case VType::Int64:
        case VType::Bool:
            return toInt(value, t.i);
        default:
            return false;
    }
}
}  // namespace

bool TagReader::quickText(Tag& t) {
    const char* const end = data_.data() + data_.size();
    const char* p = data_.data() + pos_;
    auto digit = [](char ch) { return unsigned(ch - '0') < 10; };
    int code = 0;
    bool laidOut = false;
    if (end - p >= 8 && p[3] == '\n' && p[4] != '\r') {
        // The code right-aligned in three columns by spaces and a line ended by LF alone, as
        // most writers put it: the value's line starts right after, before the data's end.
        const unsigned d0 = unsigned(p[0] - '0'), d1 = unsigned(p[1] - '0'),
                       d2 = unsigned(p[2] - '0');
        if (d2 < 10 && (d1 < 10 ? d0 < 10 || p[0] == ' ' : p[1] == ' ' && p[0] == ' ')) {
            code = int((d0 < 10 ? d0 * 100 : 0) + (d1 < 10 ? d1 * 10 : 0) + d2);
            p += 4;
            laidOut = true;
        }
    }
    if (!laidOut) {
        if (end - p >= 4 && lineEnd(p[3]) && digit(p[2]) &&
            (digit(p[1]) ? digit(p[0]) || blank(p[0]) : blank(p[1]) && blank(p[0]))) {
            // The code right-aligned in three columns, as writers put it.
            code = (digit(p[0]) ? (p[0] - '0') * 100 : 0) +
                   (digit(p[1]) ? (p[1] - '0') * 10 : 0) + (p[2] - '0');
            p += 3;
        } else {
            while (p < end && blank(*p)) ++p;
            int digits = 0;
            for (; p < end && digit(*p); ++p) {
                if (++digits > 4) return false;
                code = code * 10 + (*p - '0');
            }
            if (digits == 0) return false;
            while (p < end && blank(*p)) ++p;
            if (p >= end || !lineEnd(*p)) return false;
        }
        if (code >= int(kCodeTypes.size())) return false;
        p = pastLineEnd(p, end);
        if (p >= end) return false;
    }
    const char* const v = p;
    const VType type = kCodeTypes[std::size_t(code)];
    if (type != VType::Text && type != VType::Handle && type != VType::Bytes &&
        quickNumber(t, type, p, end)) {
        t.code = code;
        t.type = type;
        t.line = line_ + 1;
        line_ += 2;
        pos_ = std::size_t(p - data_.data());
        return true;
    }
    if (type == VType::Text || type == VType::Handle) {
        bool nul = false;
        p = findTextEnd(p, end, nul);
        const std::string_view value(v, std::size_t(p - v));
        t.s = nul ? value.substr(0, std::size_t(static_cast<const char*>(
                                                    std::memchr(v, 0, value.size())) - v))
                  : value;
    } else {
        p = findLineEnd<true>(p, end);
        if (!otherNumber(t, type, std::string_view(v, std::size_t(p - v)))) return false;
    }
    t.code = code;
    t.type = type;
    t.line = line_ + 1;
    line_ += 2;
    pos_ = std::size_t(pastLineEnd(p, end) - data_.data());
    return true;
}

bool TagReader::nextText(Tag& t) {
    std::string_view c, v;
    // Blank lines at the very end are tolerated.
    if (!line(c)) return false;
    auto tc = trimmed(c);
    if (tc.empty() && pos_ >= data_.size()) return false;
    std::int64_t code;
    if (!shortCode(tc, code)) {
        auto r = std::from_chars(tc.data(), tc.data() + tc.size(), code);
        // Held to the range of int before narrowing, which would take 4294967306 for 10.
        const auto narrowed = int(std::clamp<std::int64_t>(
            code, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        if (r.ec != std::errc() || r.ptr != tc.data() + tc.size() || !validCode(narrowed))
            return fail(kErrGroupCode,
                        "invalid group code \"" + std::string(c.substr(0, 40)) + "\"");
    }
    t.line = line_;
    if (!line(v)) return fail(kErrTruncated, "unexpected end of file");
    t.code = int(code);
    t.type = valueType(t.code);
    switch (t.type) {
        case VType::Real:
            if (!toReal(v, t.r)) unreadReal(t, v);
            break;
        case VType::Int16:
        case VType::Int32:
        case VType::Int64:
        case VType::Bool:
            if (!toInt(v, t.i))
                return fail(kErrBadValue,
                            "invalid integer \"" + std::string(v.substr(0, 40)) + "\"");
            break;
        case VType::Bytes: {
            // Hex text in a text file: kept as raw bytes.
            scratch_.clear();
            auto h = trimmed(v);
            for (std::size_t k = 0; k + 1 < h.size(); k += 2) {
                unsigned byte = 0;
                auto rr = std::from_chars(h.data() + k, h.data() + k + 2, byte, 16);
                if (rr.ec != std::errc()) return fail(kErrBadValue, "invalid binary chunk");
                scratch_.push_back(char(byte));
            }
            t.s = scratch_;
            break;
        }
        case VType::Handle:
        case VType::Text:
            // A value ends at a NUL byte, as it does in a binary file.
            t.s = v.substr(0, v.find('\0'));
            break;
    }
    return true;
}

bool TagReader::nextBinary(Tag& t) {
    auto need = [&](std::size_t n) { return pos_ + n <= data_.size(); };
    auto u8 = [&](std::size_t at) { return static_cast<unsigned char>(data_[at]); };
    if (pos_ >= data_.size()) return false;
    int code;
    if (twoByteCodes_) {
        if (!need(2)) return fail(kErrTruncated, "unexpected end of file");
        code = std::int16_t(u8(pos_) | (u8(pos_ + 1) << 8));
        pos_ += 2;
    } else {
        code = u8(pos_++);
        if (code == 255) {
            if (!need(2)) return fail(kErrTruncated, "unexpected end of file");
            code = std::int16_t(u8(pos_) | (u8(pos_ + 1) << 8));
            pos_ += 2;
        }
    }
    if (!validCode(code)) return fail(kErrGroupCode, "invalid group code " + std::to_string(code));
    t.code = code;
    t.type = valueType(code);
    auto fixed = [&](std::size_t n, auto& dst) {
        if (!need(n)) return fail(kErrTruncated, "unexpected end of file");
        std::memcpy(&dst, data_.data() + pos_, n);
        pos_ += n;
        return true;
    };
    switch (t.type) {
        case VType::Real:
            if (!fixed(8, t.r)) return false;
            if (!std::isfinite(t.r)) unreadReal(t, std::isnan(t.r) ? "nan" : t.r > 0 ? "inf" : "-inf");
            return true;
        case VType::Int16: {
            std::int16_t v = 0;
            if (!fixed(2, v)) return false;
            t.i = v;
            return true;
        }
        case VType::Int32: {
            std::int32_t v = 0;
            if (!fixed(4, v)) return false;
            t.i = v;
            return true;
        }
        case VType::Int64:
            return fixed(8, t.i);
        case VType::Bool:
            if (!need(1)) return fail(kErrTruncated, "unexpected end of file");
            t.i = u8(pos_++);
            return true;
        case VType::Bytes: {
            if (!need(1)) return fail(kErrTruncated, "unexpected end of file");
            std::size_t n = u8(pos_++);
            if (!need(n)) return fail(kErrTruncated, "unexpected end of file");
            t.s = data_.substr(pos_, n);
            pos_ += n;
            return true;
        }
        case VType::Text:
        case VType::Handle: {
            const void* z = std::memchr(data_.data() + pos_, 0, data_.size() - pos_);
            if (!z) return fail(kErrTruncated, "unexpected end of file");
            std::size_t end = std::size_t(static_cast<const char*>(z) - data_.data());
            t.s = data_.substr(pos_, end - pos_);
            pos_ = end + 1;
            return true;
        }
    }
    return true;
}

// ---- writing

TagWriter::TagWriter(bool binary, bool twoByteCodes, int decimals, bool zeroz, bool negzero)
    : binary_(binary), two_(twoByteCodes), decimals_(decimals), zeroz_(zeroz), negzero_(negzero) {
    out_.reserve(1 << 20);
    if (binary_) out_.append(kBinarySentinel);
}

namespace {
constexpr std::array<std::uint64_t, 10> kTens = {1,         10,         100,         1000,
                                                 10000,     100000,     1000000,     10000000,
                                                 100000000, 1000000000};
constexpr std::array<std::uint64_t, 20> kTens19 = [] {
    std::array<std::uint64_t, 20> t{};
    std::uint64_t p = 1;
    for (auto& x : t) {
        x = p;
        p *= 10;
    }
    return t;
}();
}  // namespace

// The value is m * 2^e exactly; m * 10^decimals stays below 2^83, and the scaled value below 1e24,
// so the digits come from integers alone.
namespace {
// The value times 10^decimals rounded to the nearest integer, ties to even: m * 2^e exactly, with
// m * 10^decimals below 2^83 and the scaled value below 1e24, so worked out in integers alone.
unsigned __int128 scaled(std::uint64_t bits, std::uint64_t ten) {
    const int biased = int((bits >> 52) & 0x7ff);
    std::uint64_t m = bits & ((std::uint64_t(1) << 52) - 1);
    int e = -1074;
    if (biased != 0) {
        m |= std::uint64_t(1) << 52;
        e = biased - 1075;
    }
    using u128 = unsigned __int128;
    const u128 n = u128(m) * ten;
    u128 q = 0;
    if (e >= 0) {
        q = n << e;
    } else if (e > -128) {
        const int shift = -e;
        q = n >> shift;
        const u128 rest = n - (q << shift), half = u128(1) << (shift - 1);
        if (rest > half || (rest == half && (q & 1) != 0)) ++q;
    }  // else below half of the last place: 0
    return q;
}

// The sign, the whole part and the point of a fixed form; the decimals' digits are left in *part.
char* wholeAndPoint(char* at, double v, int decimals, std::uint64_t* part) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    const std::uint64_t ten = kTens[std::size_t(decimals)];
    const unsigned __int128 q = scaled(bits, ten);
    if (bits >> 63) *at++ = '-';
    std::uint64_t whole = 0;
    if (q >> 64 == 0) {
        whole = std::uint64_t(q) / ten;
        *part = std::uint64_t(q) % ten;
    } else {
        whole = std::uint64_t(q / ten);
        *part = std::uint64_t(q % ten);
    }
    at = std::to_chars(at, at + 20, whole).ptr;
    *at++ = '.';
    return at;
}
}  // namespace

char* fixedReal(char* at, double v, int decimals) {
    std::uint64_t part = 0;
    at = wholeAndPoint(at, v, decimals, &part);
    for (int i = decimals - 1; i >= 0; --i) {
        at[i] = char('0' + part % 10);
        part /= 10;
    }
    return at + decimals;
}

char* fixedRealTrimmed(char* at, double v, int decimals) {
    std::uint64_t part = 0;
    at = wholeAndPoint(at, v, decimals, &part);
    if (part == 0) {
        *at++ = '0';
        return at;
    }
    while (part % 10 == 0) {
        part /= 10;
        --decimals;
    }
    for (int i = decimals - 1; i >= 0; --i) {
        at[i] = char('0' + part % 10);
        part /= 10;
    }
    return at + decimals;
}

namespace {
// The shortest text that reads back as v, when v has at most four decimals and lies between 1e-3
// and 1e11 in magnitude, as drawn coordinates mostly do; null otherwise. There a double's
// spacing is below 1e-4, so a number of four decimals that reads back as v is the only one, and
// its trailing zeros dropped give the shortest text, which the general conversion would give in
// fixed notation too (an exponent is never shorter there). Worked out in integers: the general
// conversion takes ten times as long.
char* fewDecimals(char* at, double v) {
    const double a = std::fabs(v);
    if (!(a >= 1e-3 && a < 1e11)) return nullptr;
    constexpr std::uint64_t kScale = 10000;
    const auto m = static_cast<std::uint64_t>(a * double(kScale) + 0.5);
    if (double(m) / double(kScale) != a) return nullptr;
    std::uint64_t part = m % kScale;
    if (part == 0) return nullptr;  // a whole number, which has its own form
    if (v < 0) *at++ = '-';
    at = std::to_chars(at, at + 20, m / kScale).ptr;
    *at++ = '.';
    int digits = 4;
    while (part % 10 == 0) {
        part /= 10;
        --digits;
    }
    for (int i = digits - 1; i >= 0; --i) {
        at[i] = char('0' + part % 10);
        part /= 10;
    }
    return at + digits;
}

// The shortest text that reads back as v, for a v of magnitude from 1e-3 to 1e11 of more than
// four decimals, as values with round-off are (-4579.999999999999); null outside that range.
// There the fixed form is always the shorter, so its digits are the fewest decimals k at which an
// integer lies between the bounds of the values read as v, times 10^k, the nearest such, ties to
// even: the general conversion's choice. With v = m / 2^t (t from 16 to 64), the bounds are taken at 17
// significant digits, which always read back, and digits are dropped while an integer stays
// between them. A bound is never an integer there (that takes 10^k divisible by 2^(t+1), and k
// stays below t), so which way a bound itself would read does not matter.
char* shortestFixed(char* at, double v) {
    const double a = std::fabs(v);
    if (!(a >= 1e-3 && a < 1e11)) return nullptr;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &a, sizeof bits);
    const std::uint64_t fraction = bits & ((std::uint64_t(1) << 52) - 1);
    const std::uint64_t m = fraction | (std::uint64_t(1) << 52);
    const int t = 1075 - int(bits >> 52);
    int k = 19;
    if (a >= 1) {
        const auto whole = std::uint64_t(a);
        int digits = 1;
        while (digits < 11 && whole >= kTens19[std::size_t(digits)]) ++digits;
        k = 17 - digits;
    } else if (a >= 0.1) {
        k = 17;
    } else if (a >= 0.01) {
        k = 18;
    }
    using u128 = unsigned __int128;
    // The bounds in units of 2^-(t + 2); the lower one is nearer at a power of two.
    const std::uint64_t lo4 = 4 * m - (fraction == 0 ? 1 : 2), hi4 = 4 * m + 2;
    const int s = t + 2;
    auto low = std::uint64_t((u128(lo4) * kTens19[std::size_t(k)]) >> s) + 1;
    auto high = std::uint64_t((u128(hi4) * kTens19[std::size_t(k)]) >> s);
    if (low > high) return nullptr;
    while (k > 1 && high / 10 >= (low + 9) / 10) {
        high /= 10;
        low = (low + 9) / 10;
        --k;
    }
    const std::uint64_t ten = kTens19[std::size_t(k)];
    const u128 n = u128(m) * ten;
    auto d = std::uint64_t(n >> t);
    const u128 rest = n - (u128(d) << t), half = u128(1) << (t - 1);
    if (rest > half || (rest == half && (d & 1) != 0)) ++d;
    d = std::clamp(d, low, high);
    if (v < 0) *at++ = '-';
    at = std::to_chars(at, at + 20, d / ten).ptr;
    *at++ = '.';
    std::uint64_t part = d % ten;
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    int i = k;
    for (; i >= 2; i -= 2) {
        std::memcpy(at + i - 2, kPairs + 2 * (part % 100), 2);
        part /= 100;
    }
    if (i == 1) at[0] = char('0' + part);
    return at + k;
}

// A group code of a text file as written: right-aligned in three columns, then a line end. The
// common codes are made ahead, with the program.
struct CodeText {
    char s[8];
    std::uint8_t n;
};
constexpr int kCodeTexts = 1072;  // up to the extended-data codes
constexpr std::array<CodeText, kCodeTexts> kCodeTable = [] {
    std::array<CodeText, kCodeTexts> t{};
    for (int c = 0; c < kCodeTexts; ++c) {
        char digits[4] = {};
        int n = 0;
        for (int v = c; n == 0 || v > 0; v /= 10) digits[n++] = char('0' + v % 10);
        char* at = t[std::size_t(c)].s;
        for (int pad = n; pad < 3; ++pad) *at++ = ' ';
        while (n > 0) *at++ = digits[--n];
        *at++ = '\n';
        t[std::size_t(c)].n = static_cast<std::uint8_t>(at - t[std::size_t(c)].s);
    }
    return t;
}();
const std::array<CodeText, kCodeTexts>& codeTexts() { return kCodeTable; }
}  // namespace

void TagWriter::code(int c) {
    if (!binary_) {
        if (c >= 0 && c < kCodeTexts) {
            const CodeText& t = codeTexts()[std::size_t(c)];
            put(t.s, t.n);
            return;
        }
        char buf[8];
        auto r = std::to_chars(buf, buf + sizeof buf, c);
        std::size_t n = std::size_t(r.ptr - buf);
        if (n < 3) direct().append(3 - n, ' ');
        direct().append(buf, n);
        direct().push_back('\n');
        return;
    }
    if (two_) {
        direct().push_back(char(c & 0xff));
        direct().push_back(char((c >> 8) & 0xff));
    } else if (c >= 0 && c < 255) {
        direct().push_back(char(c));
    } else {
        direct().push_back(char(255));
        direct().push_back(char(c & 0xff));
        direct().push_back(char((c >> 8) & 0xff));
    }
}

namespace {
// The lines of a text tag of a text file, for a code of the table and a value of at most 120
// bytes, made at `line` (room for 8 + 120 + 1); gives their end.
char* textLines(char* line, int c, std::string_view v) {
    const CodeText& t = codeTexts()[std::size_t(c)];
    std::memcpy(line, t.s, sizeof t.s);
    char* at = line + t.n;
    for (char ch : v) *at++ = ch == '\n' || ch == '\r' ? ' ' : ch;
    *at++ = '\n';
    return at;
}
}  // namespace

void TagWriter::text(int c, std::string_view v) {
    if (!binary_ && c >= 0 && c < kCodeTexts && v.size() <= 120) {
        // The common case: the code's line and the value's made in place and added at once.
        taken(textLines(room(8 + 120 + 1), c, v));
        return;
    }
    code(c);
    if (binary_) {
        direct().append(v.substr(0, v.find('\0')));
        direct().push_back('\0');
    } else {
        // A line end inside a value would break the file: it cannot be kept.
        std::string& out = direct();
        const std::size_t from = out.size();
        out.append(v);
        for (std::size_t i = 0; i < v.size(); ++i)
            if (v[i] == '\n' || v[i] == '\r') out[from + i] = ' ';
        out.push_back('\n');
    }
}

void TagWriter::sameText(int c, std::string_view v, std::string& made) {
    if (!made.empty()) {
        put(made.data(), made.size());
        return;
    }
    text(c, v);
    // Kept where text() makes the lines in place; any other tag is written afresh each time.
    if (!binary_ && c >= 0 && c < kCodeTexts && v.size() <= 120) {
        char lines[8 + 120 + 1];
        made.assign(lines, textLines(lines, c, v));
    }
}

void TagWriter::real(int c, double v) {
    // No file can hold it and no reader would take it back: the save fails rather than write a
    // value of its own in its place.
    if (!std::isfinite(v)) {
        if (nonFinite_ < 0) nonFinite_ = c;
        v = 0;
    }
    if (binary_) {
        code(c);
        char b[8];
        std::memcpy(b, &v, 8);
        direct().append(b, 8);
        return;
    }
    if (v == 0 && !negzero_) v = 0;  // "-0.0" only when asked for
    if (decimals_ == 0 && c >= 0 && c < kCodeTexts) {
        // The shortest text that reads back as the same double, made in place.
        const CodeText& t = codeTexts()[std::size_t(c)];
        char* const line = room(64);
        std::memcpy(line, t.s, sizeof t.s);
        char* const value = line + t.n;
        char* end = nullptr;
        // Converted only within range: a larger value has no integer of its own.
        const bool inRange = v <= 1e15 && v >= -1e15;
        if (const auto whole = inRange ? std::int64_t(v) : 0;
            inRange && double(whole) == v && (v != 0 || !std::signbit(v))) {
            end = std::to_chars(value, value + 20, whole).ptr;
            *end++ = '.';
            *end++ = '0';
        } else if (char* const few = fewDecimals(value, v); few != nullptr) {
            end = few;
        } else if (char* const fixed = shortestFixed(value, v); fixed != nullptr) {
            end = fixed;
        } else {
            end = std::to_chars(value, value + 32, v).ptr;
            // A whole number beyond 1e15 comes without a point or an exponent: it must read as
            // a real.
            if (std::find_if(value, end, [](char ch) { return ch == '.' || ch == 'e'; }) == end) {
                *end++ = '.';
                *end++ = '0';
            }
        }
        *end++ = '\n';
        taken(end);
        return;
    }
    if (decimals_ > 0 && decimals_ <= 9 && v <= 1e15 && v >= -1e15 && c >= 0 && c < kCodeTexts) {
        // The common case: the code's line and the value's made in place and added at once.
        const CodeText& t = codeTexts()[std::size_t(c)];
        char* const line = room(64);
        std::memcpy(line, t.s, sizeof t.s);
        char* const value = line + t.n;
        char* end = nullptr;
        if (const auto whole = std::int64_t(v); double(whole) == v && (v != 0 || !std::signbit(v))) {
            // A whole number, as most coordinates are: its digits and one decimal.
            end = std::to_chars(value, value + 20, whole).ptr;
            *end++ = '.';
            *end++ = '0';
        } else {
            end = fixedRealTrimmed(value, v, decimals_);
        }
        if (!negzero_ && end - value == 4 && std::memcmp(value, "-0.0", 4) == 0) {
            std::memcpy(value, "0.0", 3);
            --end;
        }
        *end++ = '\n';
        taken(end);
        return;
    }
    code(c);
    char buf[400];
    std::to_chars_result r{};
    // Fixed decimals always give a point and never an exponent.
    const bool fixed = decimals_ > 0 && v <= 1e15 && v >= -1e15;
    if (fixed && decimals_ <= 9)
        r.ptr = fixedReal(buf, v, decimals_);
    else if (fixed)
        r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals_);
    else
        r = std::to_chars(buf, buf + sizeof buf, v);
    std::string_view s(buf, std::size_t(r.ptr - buf));
    // Trailing zeros carry nothing; one decimal stays so that the value reads as a real.
    if (fixed || s.find_first_of("eE") == std::string_view::npos) {
        if (!fixed && s.find('.') == std::string_view::npos) {
            direct().append(s);
            direct().append(".0");
        } else {
            while (s.size() > 2 && s.back() == '0' && s[s.size() - 2] != '.') s.remove_suffix(1);
            if (s == "-0.0" && !negzero_) s = "0.0";
            direct().append(s);
        }
    } else {
        direct().append(s);
    }
    direct().push_back('\n');
}

void TagWriter::point(int c, const AdPoint& p, bool withZ) {
    real(c, p.x);
    real(c + 10, p.y);
    if (withZ && (zeroz_ || p.z != 0)) real(c + 20, p.z);
}

void TagWriter::integer(int c, std::int64_t v) {
    if (!binary_ && c >= 0 && c < kCodeTexts) {
        // The code's line and the value's made in place and added at once.
        const CodeText& t = codeTexts()[std::size_t(c)];
        char* const line = room(8 + 6 + 24 + 1);
        std::memcpy(line, t.s, sizeof t.s);
        char* at = line + t.n;
        char digits[24];
        const std::size_t n = std::size_t(std::to_chars(digits, digits + sizeof digits, v).ptr - digits);
        if (c >= 60 && c <= 79 && n < 6) {  // the customary right alignment
            std::memset(at, ' ', 6 - n);
            at += 6 - n;
        }
        std::memcpy(at, digits, n);
        at += n;
        *at++ = '\n';
        taken(at);
        return;
    }
    if (!binary_) {
        code(c);
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        std::size_t n = std::size_t(r.ptr - buf);
        if (c >= 60 && c <= 79 && n < 6) direct().append(6 - n, ' ');  // the customary right alignment
        direct().append(buf, n);
        direct().push_back('\n');
        return;
    }
    code(c);
    switch (valueType(c)) {
        case VType::Int16: {
            auto x = std::int16_t(v);
            direct().append(reinterpret_cast<const char*>(&x), 2);
            break;
        }
        case VType::Int32: {
            auto x = std::int32_t(v);
            direct().append(reinterpret_cast<const char*>(&x), 4);
            break;
        }
        case VType::Bool:
            direct().push_back(char(v));
            break;
        default:
            direct().append(reinterpret_cast<const char*>(&v), 8);
            break;
    }
}

void TagWriter::handle(int c, std::uint64_t h) {
    if (!binary_ && c >= 0 && c < kCodeTexts) {
        // The code's line and the handle's upper-case hexadecimal made in place.
        const CodeText& t = codeTexts()[std::size_t(c)];
        char* const line = room(8 + 16 + 1);
        std::memcpy(line, t.s, sizeof t.s);
        char* const digits = line + t.n;
        char* end = handleDigits(digits, h);
        *end++ = '\n';
        taken(end);
        return;
    }
    text(c, handleText(h));
}

void TagWriter::bytes(int c, std::string_view raw) {
    // Chunks of at most 127 bytes, as the format's readers expect.
    do {
        auto part = raw.substr(0, 127);
        raw.remove_prefix(part.size());
        code(c);
        if (binary_) {
            direct().push_back(char(part.size()));
            direct().append(part);
        } else {
            static constexpr char hex[] = "0123456789ABCDEF";
            for (unsigned char b : part) {
                direct().push_back(hex[b >> 4]);
                direct().push_back(hex[b & 15]);
            }
            direct().push_back('\n');
        }
    } while (!raw.empty());
}

void TagWriter::prop(const AdProp& p) {
    switch (p.type) {
        case AdProp::Real:
            real(p.code, p.p.x);
            break;
        case AdProp::Point:
            point(p.code, p.p, p.dims == 3);
            break;
        case AdProp::Int:
            integer(p.code, p.i);
            break;
        case AdProp::Text:
            text(p.code, p.s);
            break;
        case AdProp::Handle:
            handle(p.code, std::uint64_t(p.i));
            break;
        case AdProp::Bytes:
            bytes(p.code, p.s);
            break;
    }
}

}  // namespace kit
