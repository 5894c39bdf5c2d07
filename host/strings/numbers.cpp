// Integers as texts and the ordinal dates of the host.
#include "host/strings/numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/endian.h"
#include "host/journal/journal.h"

namespace {

// Converts numbers to and from fixed-width texts, and calendar dates to and from numbers of the
// form year.day. The formatters bcnv and crccal share number_form, and crccal goes through bcnv,
// so its call passes two journal points. The parsers crcent and crcflt accept a text only when
// nothing but blanks surrounds the number. dateqt works in both directions from the leap-year rule
// and the month lengths, and does not consult the journal. In the other entry points a nonzero
// answer from the journal takes the failure path before any conversion.
bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month indexes the table directly, so it must already be 1 to 12. dateqt checks the month or
// the day of the year before it calls this.
int days_in(int month, int year) {
    static const int d[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leap(year) ? 29 : d[month - 1];
}

// The form of a number for bcnv, without padding; empty for a kind that has none.
std::string number_form(const void* value, int kind, int decimals) {
    // Sized for the longest fixed form: below 1e300 there are at most 300 digits, and a sign, a
    // point and 60 decimals make 362 characters plus the terminator.
    char buf[400];
    const int d = std::clamp(decimals, 0, 60);
    if (kind == 103) {
        std::snprintf(buf, sizeof buf, "%d", int(std::int32_t(host::load_be32(value))));
        return buf;
    }
    const double v = host::load_be_f64(value);
    if (!std::isfinite(v)) return {};
    if (kind == 104) {
        // The limit keeps the cast to long long in range; a larger double would make the
        // conversion undefined.
        if (std::fabs(v) >= 1e18) return {};
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(std::trunc(v)));
    } else if (kind == 101) {
        // Mantissa below 1: 0.ddddE+ee, the point first.
        int e = v == 0 ? 0 : int(std::floor(std::log10(std::fabs(v)))) + 1;
        // Dividing by 10 to the e brings the mantissa into 0.1 up to 1: 1234.5 gives e = 4 and m =
        // 0.12345, printed with 3 decimals as 0.123E+04. Zero is handled apart because its
        // logarithm is infinite.
        double m = v == 0 ? 0 : v / std::pow(10.0, e);
        std::snprintf(buf, sizeof buf, "%.*f", d, m);
        // Rounding to d decimals can lift the mantissa to 1: 9.996 with 3 decimals prints as
        // 1.000, so the exponent goes from 1 to 2 and the text becomes 0.100E+02.
        if (std::fabs(std::atof(buf)) >= 1) {
            ++e;
            std::snprintf(buf, sizeof buf, "%.*f", d, m / 10);
        }
        char exp[16];
        std::snprintf(exp, sizeof exp, "E%c%02d", e < 0 ? '-' : '+', e < 0 ? -e : e);
        return std::string(buf) + exp;
    } else if (kind == 102 || kind == 105) {
        if (std::fabs(v) >= 1e300) return {};
        std::snprintf(buf, sizeof buf, "%.*f", d, v);
    } else {
        return {};
    }
    return buf;
}

}  // namespace

extern "C" {

int bcnv(const void* value, const int* kind, const int* width, const int* decimals, char* text,
         std::size_t text_len) {
    std::memset(text, ' ', text_len);
    const std::size_t w = std::size_t(std::clamp<long long>(*width, 0, (long long)text_len));
    std::string s = host::journal::enter("BCNV") ? std::string() : number_form(value, *kind, *decimals);
    // "0.25" in three places: the zero before the point goes first.
    if (s.size() > w && s.size() == w + 1) {
        // Dropping the zero gains just one character, which is why only a text one too long is
        // tried. With width 4, "-0.25" becomes "-.25".
        if (s.compare(0, 2, "0.") == 0) s.erase(0, 1);
        else if (s.compare(0, 3, "-0.") == 0) s.erase(1, 1);
    }
    // An empty form stands for a journal failure, an unknown kind or a value out of range. The
    // return value is 0 here too, so the asterisks are the only sign of failure.
    if (s.empty() || s.size() > w) {
        std::memset(text, '*', w);
        return 0;
    }
    std::memcpy(text + (w - s.size()), s.data(), s.size());
    return 0;
}

int crcent(const int* n, const char* text, int* value, int* ier, std::size_t) {
    *value = 0;
    if (int e = host::journal::enter("CRCENT")) return *ier = e, 1;
    const int len = *n > 0 ? *n : 0;
    int i = 0;
    while (i < len && text[i] == ' ') ++i;
    bool negative = false;
    if (i < len && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const int first = i;
    long long v = 0;
    for (; i < len && text[i] >= '0' && text[i] <= '9'; ++i) {
        v = v * 10 + (text[i] - '0');
        // Checking after each digit keeps v far from overflow however long the text is. The bound
        // is one above the largest positive int because -2147483648 is valid; the test after the
        // loop refuses it without the minus sign.
        if (v > 2147483648LL) return *ier = 1, 1;
    }
    const int last = i;
    while (i < len && text[i] == ' ') ++i;
    // Equal first and last mean no digit was found, as in "+" or a blank text; stopping before len
    // means something else follows, as in "12 3".
    if (first == last || i != len || (!negative && v > 2147483647LL)) return *ier = 1, 1;
    *value = int(negative ? -v : v);
    *ier = 0;
    return 0;
}

int crcflt(const int* n, const char* text, double* value, int* ier, std::size_t) {
    *value = 0.0;
    if (int e = host::journal::enter("CRCFLT")) return *ier = e, 1;
    // At most 80 characters are looked at, whatever n says.
    const int len = std::clamp(*n, 0, 80);
    int first = 0, last = len;
    while (first < len && text[first] == ' ') ++first;
    while (last > first && text[last - 1] == ' ') --last;
    if (first == last) return *ier = 1, 1;
    // strtod needs a terminated string, which the caller's field is not.
    const std::string s(text + first, text + last);
    char* end = nullptr;
    // end must reach the end of the copy, so "12 3" is refused; "1E999" overflows to infinity and
    // is refused as well.
    const double v = std::strtod(s.c_str(), &end);
    // Only a plain decimal number: no hexadecimal form, no infinity or NaN words.
    if (end != s.c_str() + s.size() || !std::isfinite(v) || s.find_first_of("xXnNiI") != std::string::npos)
        return *ier = 1, 1;
    *value = v;
    *ier = 0;
    return 0;
}

int crccal(const double* value, const int* kind, const int* decimals, const int* n, char* text, int* ier,
           std::size_t) {
    if (int e = host::journal::enter("CRCCAL")) return *ier = e, 1;
    const int len = *n > 0 ? *n : 0;
    if (*kind != 101 && *kind != 102 && *kind != 105) {
        std::memset(text, '*', std::size_t(len));
        return *ier = 1, 1;
    }
    unsigned char field[8];  // bcnv reads its value as a host word
    host::store_be_f64(field, *value);
    bcnv(field, kind, &len, decimals, text, std::size_t(len));
    // bcnv reports no error, so a failed conversion is recognised by its asterisks, which no
    // number form contains.
    const bool stars = len > 0 && std::all_of(text, text + len, [](char c) { return c == '*'; });
    *ier = stars ? 1 : 0;
    return *ier;
}

int crccar(const int* value, const int* n, char* text, int* ier, std::size_t) {
    const int len = *n > 0 ? *n : 0;
    if (int e = host::journal::enter("CRCCAR")) return *ier = e, 1;
    const std::string s = std::to_string(*value);
    // The sign counts as a character: -12345 needs 6, so a field of 5 is filled with asterisks.
    if (int(s.size()) > len) {
        std::memset(text, '*', std::size_t(len));
        return *ier = 1, 1;
    }
    std::memset(text, ' ', std::size_t(len - int(s.size())));
    std::memcpy(text + len - int(s.size()), s.data(), s.size());
    *ier = 0;
    return 0;
}

int dateqt(const int* mode, int* day, int* month, int* year, double* number) {
    if (*mode == 1) {
        *number = 0;
        // The day is tested last because days_in needs a valid month.
        if (*year < 1 || *year > 9999 || *month < 1 || *month > 12 || *day < 1 || *day > days_in(*month, *year))
            return 0;
        int yday = *day;
        // Adds the full months before the date: 1 March 2000 gives 1 + 31 + 29 = 61, so the number
        // is 2000.061.
        for (int m = 1; m < *month; ++m) yday += days_in(m, *year);
        *number = *year + yday / 1000.0;
        return 0;
    }
    *day = *month = *year = 0;
    // Three decimals carry the day: rounding takes back what the binary fraction lost.
    const long long scaled = std::llround(*number * 1000.0);
    const int y = int(scaled / 1000), yday = int(scaled % 1000);
    // The limit on yday also ends the month loop below by December, so days_in never sees month
    // 13.
    if (*mode != 2 || y < 1 || y > 9999 || yday < 1 || yday > (leap(y) ? 366 : 365)) return 0;
    // Takes off whole months until the rest fits: day 61 of 2000 becomes 30 in February, then 1 in
    // March.
    int m = 1, d = yday;
    while (d > days_in(m, y)) d -= days_in(m++, y);
    *day = d, *month = m, *year = y;
    return 0;
}

}  // extern "C"
