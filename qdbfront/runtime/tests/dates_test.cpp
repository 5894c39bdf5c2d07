// Dates: days of the year as calendar dates, and the current time stamp.
#include <ctime>

#include "host/strings/strings.h"
#include "qdbfront/runtime/tests/fixture.h"

using namespace qdbtest;

TEST(Dates, DayOfYearToCalendarDate) {
    struct Case {
        const char* in;
        const char* want;
        int result;
    };
    // Day 60 is 31 + 29 in the leap year 08, thus February 29, but March 1 in 07. Day 366 is
    // accepted for 08 and refused for 07. Rejected input must leave the output as it was; "08-060"
    // does so too, yet with result 0.
    for (const Case& c : {Case{"08.060", "08/02/29", 0}, Case{"07.060", "07/03/01", 0}, Case{"00.060", "00/02/29", 0},
                          Case{"08.001", "08/01/01", 0}, Case{"08.366", "08/12/31", 0}, Case{"07.365", "07/12/31", 0},
                          Case{"07.366", "########", 1}, Case{"08.000", "########", 1}, Case{"07.031", "07/01/31", 0},
                          Case{"07.032", "07/02/01", 0}, Case{"0A.100", "########", 1}, Case{"08-060", "########", 0}}) {
        std::string out(8, '#');
        EXPECT_EQ(datjou(c.in, out.data(), 6, 8), c.result) << c.in;
        EXPECT_EQ(out, c.want) << c.in;
    }
}

TEST(Dates, CurrentTimeStamp) {
    // The stamp has two digits for the year, so 1900, 2000 and 2100 all begin with 00 and differ
    // by their leap days alone.
    for (auto [y, m, d, want] : {std::tuple{2008, 2, 29, "080229.140509"}, {2007, 12, 31, "071231.140509"},
                                 {2010, 1, 1, "100101.140509"},
                                 // century years: only those divisible by 400 are leap years
                                 {2000, 2, 29, "000229.140509"}, {2000, 12, 31, "001231.140509"},
                                 {2100, 3, 1, "000301.140509"}, {2100, 12, 31, "001231.140509"},
                                 {1900, 3, 1, "000301.140509"}}) {
        std::tm tm{};
        tm.tm_year = y - 1900;
        tm.tm_mon = m - 1;
        tm.tm_mday = d;
        tm.tm_hour = 14;
        tm.tm_min = 5;
        tm.tm_sec = 9;
        // With -1 mktime itself decides on daylight saving time, so the local time is 14:05:09 on
        // each date.
        tm.tm_isdst = -1;
        const std::time_t t = std::mktime(&tm);
        auto prev = host::set_clock([t] { return t; });
        std::string stamp(13, '#');
        dater1(stamp.data(), 13);
        // The previous clock is put back before the comparison, so the fixed time does not leak
        // into other tests.
        host::set_clock(prev);
        EXPECT_EQ(stamp, want);
    }
}
