// Text conversions of the piping services: lengths and reals written by a fixed-point format.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/piping/piping.h"

namespace {

// w and d of a format "(Fw.d)"; false for any other form.
bool fixed_format(std::string_view f, int* w, int* d) {
    f = host::trim(f);
    // Six characters is the shortest valid form, as in "(F8.3)". Testing the size first keeps
    // front, back and f[1] in range. A small f is accepted.
    if (f.size() < 6 || f.front() != '(' || f.back() != ')' || host::to_upper(f[1]) != 'F') return false;
    // Drops "(F" and ")": from the 7 characters of "(F16.4)" the 4 from index 2 remain, "16.4".
    f = f.substr(2, f.size() - 3);
    const std::size_t dot = f.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == f.size()) return false;
    const auto number = [](std::string_view s, int* out) {
        // At most three digits keeps the value below 1000, so v cannot overflow and pu6r2c's
        // buffer is large enough. A sign, a blank or a second point fails the digit test.
        if (s.size() > 3) return false;
        int v = 0;
        for (char c : s) {
            if (c < '0' || c > '9') return false;
            v = v * 10 + (c - '0');
        }
        *out = v;
        return true;
    };
    // w and d are compared only after both have been read. They may have been changed even when
    // the result is false.
    return number(f.substr(0, dot), w) && number(f.substr(dot + 1), d) && *w > 0 && *d < *w;
}

}  // namespace

extern "C" {

int pu6lch(const char* text, int* length, int* ier, std::size_t text_len) {
    *length = 0;
    if (int e = host::journal::enter("PU6LCH")) return host::fail(ier, e);
    *length = static_cast<int>(host::CharArg(text, text_len).text().size());
    return host::succeed(ier);
}

int pu6r2c(const double* value, const char* format, char* text, int* ier, std::size_t format_len,
           std::size_t text_len) {
    const host::CharArg f(format, format_len);
    if (int e = host::journal::enter("PU6R2C", f.str())) return host::fail(ier, e);
    int w = 0, d = 0;
    if (!fixed_format(f.raw(), &w, &d) || std::size_t(w) > text_len)
        return host::fail(ier, host::post_error(host::piping::kBadFormat, {f.text()}));
    // The longest case is a sign, 309 digits before the point, the point and 998 decimals, 1309
    // characters in all.
    char buf[2048];  // w below 1000 and any double fit
    // snprintf pads on the left up to w, so n equals w when the number fits and exceeds it when it
    // does not. Exactly w characters are then copied, without a terminator, and the rest of text
    // is left alone.
    const int n = std::snprintf(buf, sizeof buf, "%*.*f", w, d, *value);
    if (n < 0 || n > w) std::memset(text, '*', std::size_t(w));
    else std::memcpy(text, buf, std::size_t(w));
    return host::succeed(ier);
}

// A blank text reads as 0.0 and succeeds. A refused text also leaves 0.0, so the return value
// tells them apart.
int pu6c2r(const char* text, double* value, int* ier, std::size_t text_len) {
    *value = 0.0;
    const host::CharArg t(text, text_len);
    if (int e = host::journal::enter("PU6C2R", t.str())) return host::fail(ier, e);
    const std::string s(host::trim(t.raw()));
    if (s.empty()) return host::succeed(ier);
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // strtod must use up the whole text, so "1.5X" is refused. The finite test turns away "inf",
    // "nan" and overflows such as "1e999", which strtod itself accepts.
    if (end != s.c_str() + s.size() || !std::isfinite(v))
        return host::fail(ier, host::post_error(host::piping::kBadNumber, {t.text()}));
    *value = v;
    return host::succeed(ier);
}

}  // extern "C"
