// Numbers written with the format texts of the type table and of the session.
#include "pdsqlcor/number_formats.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace pdsql {

namespace {

// Turns a number into right-aligned text of a fixed width under a parenthesised format. The two
// public functions parse the format anew on each call, write the value in the descriptor's own w
// positions and pad that on the left to the caller's width. Failures come back as asterisks, not
// as an error code. No state is kept between calls.
struct Descriptor {
    char kind = 0;  // 'I', 'E', 'F'
    int w = 0, d = 0;
};

// The first number-writing descriptor of the format, if it can be read.
std::optional<Descriptor> first_descriptor(std::string_view f) {
    while (!f.empty() && f.front() == ' ') f.remove_prefix(1);
    while (!f.empty() && f.back() == ' ') f.remove_suffix(1);
    if (f.size() < 2 || f.front() != '(' || f.back() != ')') return std::nullopt;
    f = f.substr(1, f.size() - 2);
    // The first number descriptor ends the scan, so list items after it are not checked: (SS,I5,?)
    // reads as I5.
    while (!f.empty()) {
        const std::size_t comma = f.find(',');
        std::string_view item = f.substr(0, comma);
        f = comma == std::string_view::npos ? std::string_view{} : f.substr(comma + 1);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        if (item.empty()) return std::nullopt;
        const char k = char(std::toupper(static_cast<unsigned char>(item[0])));
        if (k == 'S') {
            if (item.size() > 2 || (item.size() == 2 && std::toupper(static_cast<unsigned char>(item[1])) != 'S'))
                return std::nullopt;
            continue;
        }
        if (k != 'I' && k != 'E' && k != 'F') return std::nullopt;
        Descriptor d{k};
        std::size_t i = 1;
        const auto number = [&](int& out) {
            const std::size_t from = i;
            out = 0;
            // Stopping once out reaches 1000 prevents overflow; I12345 reads as 1234, which the
            // range check then refuses.
            while (i < item.size() && std::isdigit(static_cast<unsigned char>(item[i])) && out < 1000)
                out = out * 10 + (item[i++] - '0');
            return i > from;
        };
        if (!number(d.w) || d.w < 1 || d.w > 255) return std::nullopt;
        if (k != 'I') {
            if (i >= item.size() || item[i] != '.') return std::nullopt;
            ++i;
            // Ew.0 would show no digit of the value.
            if (!number(d.d) || d.d > 60 || (k == 'E' && d.d < 1)) return std::nullopt;
        }
        if (i != item.size()) return std::nullopt;
        return d;
    }
    return std::nullopt;
}

std::string stars(int width) { return std::string(std::size_t(std::max(width, 0)), '*'); }

// The text of the descriptor alone, in its own w positions.
std::string write(const Descriptor& d, double v, bool integer, long long iv) {
    std::string t;
    if (d.kind == 'I') {
        if (!integer) {
            // The bound lies just under 2^63, about 9.22e18, so the cast below, which drops the
            // fraction, stays defined.
            if (!std::isfinite(v) || std::fabs(v) >= 9.2e18) return stars(d.w);
            iv = (long long)v;
        }
        t = std::to_string(iv);
    } else if (d.kind == 'F') {
        if (!std::isfinite(v)) return stars(d.w);
        // Room for the longest case: a sign, 309 integer digits, the point and 60 decimals.
        char b[400];
        std::snprintf(b, sizeof b, "%.*f", d.d, v);
        t = b;
    } else {
        if (!std::isfinite(v)) return stars(d.w);
        std::string digits(std::size_t(d.d), '0');
        int exp = 0;
        if (v != 0) {
            char b[128];
            std::snprintf(b, sizeof b, "%.*e", d.d - 1, std::fabs(v));
            const std::string s = b;
            const std::size_t e = s.find('e');
            // The point moves one place left, hence the exponent plus 1: 1234.5 under E10.3 prints
            // as 1.23e+03, giving digits 123, exponent 4 and the text 0.123E+04 after one blank.
            digits = s.substr(0, 1) + (d.d > 1 ? s.substr(2, e - 2) : "");
            exp = std::atoi(s.c_str() + e + 1) + 1;
        }
        // Just two exponent digits are written, so 1e99, whose exponent becomes 100 in this form,
        // gives asterisks.
        if (std::abs(exp) > 99) return stars(d.w);
        char x[8];
        std::snprintf(x, sizeof x, "%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
        t = std::string(v < 0 ? "-" : "") + "0." + digits + "E" + x;
    }
    if (int(t.size()) > d.w) return stars(d.w);
    return std::string(std::size_t(d.w) - t.size(), ' ') + t;
}

std::string place(const std::optional<Descriptor>& d, double v, bool integer, long long iv, int width) {
    // This fills the whole width, while a value too long for its descriptor stars only w
    // positions: 1234 under I3 in width 6 gives three blanks and three asterisks.
    if (!d || d->w > width) return stars(width);
    const std::string t = write(*d, v, integer, iv);
    return std::string(std::size_t(width) - t.size(), ' ') + t;
}

}  // namespace

std::string format_integer(std::string_view format, long long value, int width) {
    return place(first_descriptor(format), double(value), true, value, width);
}

std::string format_real(std::string_view format, double value, int width) {
    return place(first_descriptor(format), value, false, 0, width);
}

}  // namespace pdsql
