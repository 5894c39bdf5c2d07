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

}  // namespace

extern "C" {

int datjou(const char* yday, char* date, size_t, size_t) {
    if (yday[2] != '.') return 0;
    int y = 0, d = 0;
    // A day outside the year, or a text that is no date, is refused: the output stays.
    if (!digits(yday, 2, y) || !digits(yday + 3, 3, d)) return 1;
    int months[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y % 4 == 0) months[1] = 29;
    if (d < 1 || d > 337 + months[1]) return 1;
    int m = 0;
    while (d > months[m]) d -= months[m++];
    const std::string out = std::string(yday, 2) + "/" + two(m + 1) + "/" + two(d);
    std::memcpy(date, out.data(), 8);
    return 0;
}

int dater1(char* stamp, size_t) {
    char date[8], time[8], cal[8];
    dater0(date, time, 8, 8);
    std::memset(cal, ' ', 8);
    datjou(date + 2, cal, 6, 8);
    const std::string out = std::string(cal, 2) + std::string(cal + 3, 2) + std::string(cal + 6, 2) + "." +
                            std::string(time, 2) + std::string(time + 3, 2) + std::string(time + 6, 2);
    std::memcpy(stamp, out.data(), 13);
    return 0;
}

}  // extern "C"
