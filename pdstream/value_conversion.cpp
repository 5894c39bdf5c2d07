// One value written as text turned into the stored form of its SQL type.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "host/callconv.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/strings/strings.h"
#include "pdstream/pdstream.h"
#include "pdstream/trace.h"

namespace {

using namespace pdstream;

constexpr int kMaxWidth = 9999;  // the widest field a 4-digit edit width can name
constexpr int kMaxDecimal = 512;

// The text with its blanks taken out, as the blank-null edits read it.
std::string without_blanks(std::string_view t) {
    std::string s;
    for (char c : t)
        if (c != ' ') s += c;
    return s;
}

bool digits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// An integer edit: a sign, then digits; no digit at all reads as 0.
bool read_integer(std::string_view text, std::int64_t lo, std::int64_t hi, std::int64_t& v) {
    std::string s = without_blanks(text);
    bool neg = false;
    std::string_view d = s;
    if (!d.empty() && (d[0] == '+' || d[0] == '-')) neg = d[0] == '-', d.remove_prefix(1);
    if (!digits(d)) return false;
    v = 0;
    for (char c : d) {
        v = v * 10 + (c - '0');
        if (v > hi + 1) return false;  // past the range either way; stops before it can overflow
    }
    if (neg) v = -v;
    return v >= lo && v <= hi;
}

// A floating-point edit with two implied decimal places: a text without a point is read as
// hundredths. An exponent is E or D and a signed number, or just a signed number.
bool read_float(std::string_view text, double& v) {
    std::string s = without_blanks(text);
    std::string_view d = s;
    std::string sign;
    if (!d.empty() && (d[0] == '+' || d[0] == '-')) sign = d.substr(0, 1), d.remove_prefix(1);
    std::size_t m = 0;
    while (m < d.size() && ((d[m] >= '0' && d[m] <= '9') || d[m] == '.')) ++m;
    std::string_view mant = d.substr(0, m), rest = d.substr(m);
    const std::size_t point = mant.find('.');
    if (mant.find('.', point == std::string_view::npos ? mant.size() : point + 1) != std::string_view::npos)
        return false;
    if (mant.empty() && !rest.empty()) return false;
    std::int64_t exp = 0;
    if (!rest.empty()) {
        std::string_view e = rest;
        if (std::strchr("EeDd", e[0]) != nullptr) e.remove_prefix(1);
        else if (e[0] != '+' && e[0] != '-') return false;
        const std::string_view unsigned_part = !e.empty() && (e[0] == '+' || e[0] == '-') ? e.substr(1) : e;
        if (unsigned_part.empty() || unsigned_part.size() > 5 || !read_integer(e, -99999, 99999, exp)) return false;
    }
    if (mant.empty() || mant == ".") {
        v = 0;
        return rest.empty();
    }
    if (point == std::string_view::npos) exp -= 2;
    const std::string num = sign + std::string(mant) + "e" + std::to_string(exp);
    v = std::strtod(num.c_str(), nullptr);
    return std::isfinite(v);
}

constexpr int kPacked = 8;

// Packed decimal into 8 bytes, left-aligned, blanks after it. A text without a sign gets "+" in
// front: the caller's text and length change.
int pack_decimal(char* carte, int* length, std::size_t carte_len, unsigned char* out, int* ier) {
    std::string t(carte, std::size_t(*length));
    if (t.empty() || (t[0] != '+' && t[0] != '-')) {
        t.insert(t.begin(), '+');
        if (t.size() > std::size_t(kMaxDecimal)) t.resize(kMaxDecimal);
        // The caller's text keeps the sign as far as it has room; its length never passes it.
        const std::size_t kept = std::min(carte_len, t.size());
        host::copy_out(t, carte, kept);
        *length = int(kept);
    }
    const char sign = t[0] == '-' ? 'D' : 'C';
    const std::string_view body = std::string_view(t).substr(1);
    const int len = int(body.size()), plen = 1;
    std::string before(std::max<std::size_t>(body.size(), 1), ' '), after(before.size(), ' ');
    int beflen = 0, aftlen = 0, found = 0, err = 0;
    crksrc(body.data(), &len, ".", &plen, before.data(), &beflen, after.data(), &aftlen, &found, &err, body.size(), 1,
           before.size(), after.size());
    if (err != 0) return host::fail(ier, err);
    if (!found) return host::fail(ier, kDecimalNoPoint);
    std::string d = before.substr(0, std::size_t(beflen)) + after.substr(0, std::size_t(aftlen));
    // The nibbles of stored decimals are decimal digits: any other character is no number.
    if (!digits(d) || d.size() + 1 > 2 * kPacked) return host::fail(ier, host::err::kUnreadableNumber);
    d += sign;
    if (d.size() % 2) d.insert(d.begin(), '0');
    std::memset(out, ' ', kPacked);
    auto nib = [](char c) { return c <= '9' ? c - '0' : c - 'A' + 10; };
    for (std::size_t i = 0; i < d.size(); i += 2) out[i / 2] = static_cast<unsigned char>(nib(d[i]) << 4 | nib(d[i + 1]));
    return 0;
}

// The bytes a conversion of the type writes.
int stored_size(int type, int length) {
    switch (type) {
    case 496: case 497: return 4;
    case 500: case 501: return 2;
    case 480: case 481: case 484: case 485: return 8;
    default: return length;
    }
}

int convert(char* carte, const int* type, int* length, void* result, int* ier, std::size_t carte_len) {
    *ier = 0;
    const int t = *type;
    const bool number = t == 496 || t == 497 || t == 500 || t == 501 || t == 480 || t == 481;
    const bool decimal = t == 484 || t == 485;
    // The length says how much of the text is read: never past it, nor wider than an edit.
    if (*length < 0 || std::size_t(*length) > carte_len || (number && (*length < 1 || *length > kMaxWidth)) ||
        (decimal && *length > kMaxDecimal))
        return host::fail(ier, host::err::kPastText);
    const std::string_view text(carte, std::size_t(*length));
    auto* out = static_cast<unsigned char*>(result);
    if (t == 496 || t == 497 || t == 500 || t == 501) {
        const bool small = t >= 500;
        std::int64_t v = 0;
        if (!read_integer(text, small ? INT16_MIN : INT32_MIN, small ? INT16_MAX : INT32_MAX, v))
            return host::fail(ier, host::err::kUnreadableNumber);
        small ? host::store_be16(out, std::uint16_t(v)) : host::store_be32(out, std::uint32_t(v));
        return 0;
    }
    if (t == 480 || t == 481) {
        double v = 0;
        if (!read_float(text, v)) return host::fail(ier, host::err::kUnreadableNumber);
        host::store_be_f64(out, v);
        return 0;
    }
    if (decimal) return pack_decimal(carte, length, carte_len, out, ier);
    std::memcpy(out, carte, std::size_t(*length));
    return 0;
}

}  // namespace

extern "C" {

int dmtkcv(char* carte, const int* type, int* length, const void*, void* result, int* ier, std::size_t carte_len) {
    static host::dmtrace::Block b = host::dmtrace::block("DMTKCV");
    const Traced t(b);
    int unit = 0, in = 0, out = 0, loc = 0, dump = 0;
    dmtrqe(&unit, &in, &out, &loc, &dump);
    if (t.items()) {
        t.text("CARTE=", carte, std::min<std::size_t>(carte_len, std::size_t(std::max(0, *length))));
        t.value("TYPE_CONV=", *type);
    }
    const int r = convert(carte, type, length, result, ier, carte_len);
    if (r != 0) {
        if (t.level() > 0 && out > 0) t.value("SORTIE SUR ERREUR IER=", *ier);
        const int none = 0, one = 1, n = int(std::min<std::size_t>(carte_len, 80));
        guepar(ier, &none, nullptr, &none, nullptr, &one, &n, carte, carte_len);
    } else if (t.level() > 0 && out > 0) {
        t.comment("******* ARGUMENTS DE SORTIE *******");
        dmtwhx(result, "RESULTAT=", std::size_t(std::min(stored_size(*type, *length), 8)), 9);
        t.comment("*** FIN DES ARGUMEMTS DE SORTIE ***");
    }
    return t.exit(r, ier);
}

}  // extern "C"
