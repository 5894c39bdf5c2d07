// The current date and time as one text.
#include <cstring>
#include <string>

#include "host/strings/strings.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"

extern "C" {

int dater1(char* stamp, size_t) {
    char date[8], time[8], cal[8];
    dater0(date, time, 8, 8);
    std::memset(cal, ' ', 8);
    // The clock gives the century in front of the day-of-year date: the current date knows its
    // full year, so 2100 is no leap year here although its two digits are divisible by 4.
    int century = 0, y = 0;
    if (host::decimal_digits(date, 2, century) && host::decimal_digits(date + 2, 2, y)) {
        const int year = century * 100 + y;
        host::calendar_date(date + 2, (year % 4 == 0 && year % 100 != 0) || year % 400 == 0, cal);
    } else {
        datjou(date + 2, cal, 6, 8);
    }
    const std::string out = std::string(cal, 2) + std::string(cal + 3, 2) + std::string(cal + 6, 2) + "." +
                            std::string(time, 2) + std::string(time + 3, 2) + std::string(time + 6, 2);
    std::memcpy(stamp, out.data(), 13);
    return 0;
}

}  // extern "C"
