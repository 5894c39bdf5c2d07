// Dates: a day of the year as a calendar date, and the current date and time as one text.
#include <cstring>
#include <string>

#include "host/strings/strings.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"

namespace {

bool digits(const char* p, int n, int& v) {
    v = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9') return false;
        v = v * 10 + (p[i] - '0');
    }
    return true;
}

std::string two(int v) { return std::string(1, static_cast<char>('0' + v / 10)) + static_cast<char>('0' + v % 10); }

// The calendar date of a day-of-year date, February of 29 days in a leap year; false (the output
// untouched) for a day outside the year or a text that is no date.
bool calendar(const char* yday, bool leap, char* date) {
    int d = 0;
    if (!digits(yday + 3, 3, d)) return false;
    int months[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (leap) months[1] = 29;
    if (d < 1 || d > 337 + months[1]) return false;
    int m = 0;
    while (d > months[m]) d -= months[m++];
    const std::string out = std::string(yday, 2) + "/" + two(m + 1) + "/" + two(d);
    std::memcpy(date, out.data(), 8);
    return true;
}

}  // namespace

extern "C" {

int datjou(const char* yday, char* date, size_t, size_t) {
    if (yday[2] != '.') return 0;
    int y = 0;
    if (!digits(yday, 2, y)) return 1;
    return calendar(yday, y % 4 == 0, date) ? 0 : 1;
}

int dater1(char* stamp, size_t) {
    char date[8], time[8], cal[8];
    dater0(date, time, 8, 8);
    std::memset(cal, ' ', 8);
    // The clock gives the century in front of the day-of-year date: the current date knows its
    // full year, so 2100 is no leap year here although its two digits are divisible by 4.
    int century = 0, y = 0;
    if (digits(date, 2, century) && digits(date + 2, 2, y)) {
        const int year = century * 100 + y;
        calendar(date + 2, (year % 4 == 0 && year % 100 != 0) || year % 400 == 0, cal);
    } else {
        datjou(date + 2, cal, 6, 8);
    }
    const std::string out = std::string(cal, 2) + std::string(cal + 3, 2) + std::string(cal + 6, 2) + "." +
                            std::string(time, 2) + std::string(time + 3, 2) + std::string(time + 6, 2);
    std::memcpy(stamp, out.data(), 13);
    return 0;
}

}  // extern "C"
