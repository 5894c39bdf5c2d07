// Dates of the host: a day of the year as a calendar date.
#include <cstring>
#include <string>

#include "host/strings/strings.h"

namespace host {

bool decimal_digits(const char* p, int n, int& v) {
    v = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9') return false;
        v = v * 10 + (p[i] - '0');
    }
    return true;
}

namespace {
std::string two(int v) { return std::string(1, static_cast<char>('0' + v / 10)) + static_cast<char>('0' + v % 10); }
}  // namespace

bool calendar_date(const char* yday, bool leap, char* date) {
    int d = 0;
    if (!decimal_digits(yday + 3, 3, d)) return false;
    int months[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (leap) months[1] = 29;
    if (d < 1 || d > 337 + months[1]) return false;
    int m = 0;
    while (d > months[m]) d -= months[m++];
    const std::string out = std::string(yday, 2) + "/" + two(m + 1) + "/" + two(d);
    std::memcpy(date, out.data(), 8);
    return true;
}

}  // namespace host

extern "C" {

int datjou(const char* yday, char* date, std::size_t, std::size_t) {
    if (yday[2] != '.') return 0;
    int y = 0;
    if (!host::decimal_digits(yday, 2, y)) return 1;
    return host::calendar_date(yday, y % 4 == 0, date) ? 0 : 1;
}

}  // extern "C"
