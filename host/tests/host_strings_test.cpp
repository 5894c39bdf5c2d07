// Host string routines: blank suppression, searches, substitution and the call chain.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "host/globals/globals.h"
#include "host/endian.h"
#include "host/strings/case.h"
#include "host/strings/numbers.h"
#include "host/strings/strings.h"
#include "host/strings/trim.h"

TEST(HostStrings, BlankSuppression) {
    struct Case {
        int mode;
        std::string in;
        int cap;
        std::string want;
        int err;
    };
    // Mode 1 drops every blank and pads the field to its capacity, mode 2 drops the trailing
    // blanks, mode 3 those at both ends. ABCDEF with a capacity of 3 is cut to ABC without an
    // error, while mode 4 gives error 2 and length 0.
    for (const Case& c : {Case{1, " A B ", 6, "AB    ", 0}, Case{2, " A B ", 9, " A B", 0}, Case{3, " A B ", 9, "A B", 0},
                          Case{2, "ABCDEF", 3, "ABC", 0}, Case{4, "X", 5, "", 2}}) {
        std::string out(10, '#');
        // len goes in as the capacity of the output and comes back as the length of the result.
        int len = c.cap, err = -1;
        const int n = static_cast<int>(c.in.size());
        crksup(&c.mode, c.in.data(), &n, out.data(), &len, &err, c.in.size(), out.size());
        EXPECT_EQ(err, c.err);
        EXPECT_EQ(out.substr(0, c.mode == 1 ? static_cast<std::size_t>(c.cap) : static_cast<std::size_t>(len)), c.want);
    }
}

TEST(HostStrings, SearchesAndSubstitution) {
    const std::string t = "A.B.C";
    const int n = 5, one = 1;
    char before[8], after[8];
    int bl = 0, al = 0, found = 0, err = 0, pos = 0;
    // crksrc splits at the first match and crksoc at the last, so A.B.C gives A and B.C here, A.B
    // and C below.
    crksrc(t.data(), &n, ".", &one, before, &bl, after, &al, &found, &err, 5, 1, 8, 8);
    EXPECT_EQ(std::string(before, static_cast<std::size_t>(bl)) + "|" + std::string(after, static_cast<std::size_t>(al)), "A|B.C");
    crksoc(t.data(), &n, ".", &one, before, &bl, after, &al, &found, &err, 5, 1, 8, 8);
    EXPECT_EQ(std::string(before, static_cast<std::size_t>(bl)) + "|" + std::string(after, static_cast<std::size_t>(al)), "A.B|C");
    // pos is both input and output: the search goes on behind the position passed in, so 0 finds
    // 2, 2 finds 4, and 4 finds nothing. The three calls depend on it being carried from one to
    // the next.
    crksrb(t.data(), &n, ".", &one, &pos, &found, &err, 5, 1);
    EXPECT_EQ(pos, 2);
    crksrb(t.data(), &n, ".", &one, &pos, &found, &err, 5, 1);
    EXPECT_EQ(pos, 4);
    crksrb(t.data(), &n, ".", &one, &pos, &found, &err, 5, 1);
    EXPECT_EQ(found, 0);
    const int mode = 0, two = 2;
    char out[6];
    int ol = 0;
    // Both dots are replaced, so the result has 5 - 2 + 4 = 7 characters.
    crksbs(&mode, t.data(), &n, ".", &one, "::", &two, out, &ol, nullptr, &err, 5, 1, 2, sizeof out);
    EXPECT_EQ(err, 7);  // seven characters do not fit six
    char big[16];
    crksbs(&mode, t.data(), &n, ".", &one, "::", &two, big, &ol, nullptr, &err, 5, 1, 2, sizeof big);
    EXPECT_EQ(std::string(big, static_cast<std::size_t>(ol)), "A::B::C");
}

TEST(HostStrings, NameTest) {
    struct Case {
        std::string text;
        int err, sig;
    };
    // sig counts the characters before the trailing blanks, 9 for E1.T_$#@9, and is 0 in the error
    // cases. Error 2 stands for a blank or empty text, 3 for a semicolon, an apostrophe or a blank
    // between other characters.
    for (const Case& c : {Case{"E1      ", 0, 2}, Case{"E1.T_$#@9   ", 0, 9}, Case{"        ", 2, 0}, Case{"", 2, 0},
                          Case{"E 1     ", 3, 0}, Case{"E1;DROP ", 3, 0}, Case{"E'1", 3, 0}}) {
        const int n = int(c.text.size());
        int cls = 0, sig = -1, err = -1;
        EXPECT_EQ(crktst(c.text.data(), &n, &cls, &sig, &err, c.text.size()), c.err ? 1 : 0) << c.text;
        EXPECT_EQ(err, c.err) << c.text;
        EXPECT_EQ(sig, c.sig) << c.text;
    }
}

TEST(HostStrings, AppendToLengthPrefixedText) {
    struct Case {
        std::string target;  // its text; the field has room for 6 characters
        std::string source;  // as passed, length field included
        int ier;
        std::string want;
    };
    // The sizes 5 and 4 are passed because the first text begins with a zero byte, where a plain C
    // string would end. The second literal is split since a and b are hex digits and would be read
    // as part of the escape.
    const std::string three("\0\3abc", 5), neg("\xff\xff" "ab", 4);
    // E1. and TAB fill the six characters exactly, while E1.T and abc would need seven and are
    // refused with the target unchanged. The first two bytes of 0 TAB read as a length of 0x3020,
    // far beyond the field, and the three characters it holds are appended. A length of 0xffff is
    // refused with error 1.
    for (const Case& c : {Case{"E1", std::string("\0\1.", 3), 0, "E1."}, Case{"E1.", "0 TAB", 0, "E1.TAB"},
                          Case{"", three, 0, "abc"}, Case{"E1.T", three, 7, "E1.T"}, Case{"E1", neg, 1, "E1"}}) {
        char t[8];
        std::memset(t, '#', sizeof t);
        host::store_be16(t, std::uint16_t(c.target.size()));
        std::memcpy(t + 2, c.target.data(), c.target.size());
        int ier = -1;
        EXPECT_EQ(dbc2ae(t, c.source.data(), &ier, sizeof t, c.source.size()), c.ier ? 1 : 0);
        EXPECT_EQ(ier, c.ier);
        EXPECT_EQ(std::string(t + 2, host::load_be16(t)), c.want);
    }
}

TEST(HostStrings, UpperCaseInPlace) {
    std::string t = "abc@1xYz";
    const int n = 6;
    int out = -1, ier = -1;
    EXPECT_EQ(kjmaju(t.data(), &n, t.data(), &out, &ier, t.size(), t.size()), 0);
    EXPECT_EQ(t, "ABC@1XYz");
    EXPECT_EQ(out, 6);
    const int neg = -1;
    EXPECT_EQ(kjmaju(t.data(), &neg, t.data(), &out, &ier, t.size(), t.size()), 1);
    EXPECT_EQ(ier, 1);
    // A count past the fields converts what they hold and nothing behind them.
    std::string field = "ab##cd";
    const int past = 40;
    // The source is the first four characters and the output the last two. Of the 40 asked for,
    // the smaller field lets through 2, so cd becomes AB and the ## between stays.
    EXPECT_EQ(kjmaju(field.data(), &past, field.data() + 4, &out, &ier, 4, 2), 0);
    EXPECT_EQ(field, "ab##AB");
    EXPECT_EQ(out, 2);
}

TEST(HostStrings, CallChain) {
    host::set_gmacer_name("MYROUTIN");
    char names[24];
    std::memset(names, ' ', sizeof names);
    const int max = 3;
    int count = 0;
    incal(nullptr, nullptr, names, &max, &count, 0, sizeof names);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(std::string(names, 24), "INCAL   MYROUTIN        ");
}

TEST(HostStrings, PositionOfATextInAText) {
    struct Case {
        std::string text;
        int len;
        std::string pat;
        int pos;
    };
    // Positions count from 1 and 0 means not found. Only the first len characters are searched: E
    // is fifth in AB.CE+05, so a length of 4 misses it.
    for (const Case& c : {Case{"AB.CE+05", 8, "E", 5}, Case{"AB.CE+05", 4, "E", 0}, Case{"AAAB", 4, "AB", 3},
                          Case{"ABC", 0, "A", 0}, Case{"A", 1, "AB", 0}}) {
        SCOPED_TRACE(c.text + "/" + c.pat);
        const int pl = int(c.pat.size());
        int pos = -1;
        crcind(c.text.data(), &c.len, c.pat.data(), &pl, &pos, c.text.size(), c.pat.size());
        EXPECT_EQ(pos, c.pos);
    }
}

TEST(HostStrings, NumbersInTheFormsOfTheirKinds) {
    struct Case {
        double value;  // the integer kind takes its integer part
        int kind, width, decimals;
        std::string text;
    };
    // Numbers stand at the right of their width, and one that does not fit turns into stars, as
    // does kind 99. The zero before the point is given up when room is short: 0.25 becomes .25 in
    // width 3, but two stars in width 2. Kind 104 cuts towards zero, -3.7 to -3.
    for (const Case& c : {Case{42, 103, 6, 0, "    42"}, Case{-1234567, 103, 8, 0, "-1234567"},
                          Case{1234567, 103, 4, 0, "****"}, Case{2.5, 102, 6, 2, "  2.50"},
                          Case{0.25, 102, 3, 2, ".25"}, Case{-0.25, 102, 4, 2, "-.25"}, Case{0.25, 102, 2, 2, "**"},
                          Case{-3.7, 104, 4, 0, "  -3"}, Case{1.5e12, 101, 8, 3, ".150E+13"},
                          Case{-0.00123, 101, 10, 2, " -0.12E-02"}, Case{0.004, 105, 6, 2, "  0.00"},
                          Case{1, 99, 4, 0, "****"}}) {
        SCOPED_TRACE(std::to_string(c.value) + " kind " + std::to_string(c.kind));
        unsigned char field[8] = {};
        // Kind 103 is passed as a four-byte integer, the others as an eight-byte real, both
        // big-endian.
        if (c.kind == 103) host::store_be32(field, std::uint32_t(std::int32_t(c.value)));
        else host::store_be_f64(field, c.value);
        char text[12];
        bcnv(field, &c.kind, &c.width, &c.decimals, text, sizeof text);
        EXPECT_EQ(std::string(text, sizeof text), (c.text + std::string(12, ' ')).substr(0, 12));
    }
}

// The date in each host format, and the time, from a fixed setting and from the clock.
TEST(HostStrings, DateInEachHostFormat) {
    struct Case {
        const char* setting;
        int format;
        std::string date;
    };
    const Case cases[] = {
        {"2026-07-14 10:20:30", 0, "20260714"},
        {"2026-07-14 10:20:30", 1, "14 JUILLET 2026"},
        {"2026-07-14 10:20:30", 2, "JULY 14, 2026"},
        {"2026-07-14 10:20:30", 4, "TUESDAY 14 JULY 2026"},
        {"2000-02-29 10:20:30", 4, "TUESDAY 29 FEBRUARY 2000"},
        {"2026-09-30 10:20:30", 4, "WEDNESDAY 30 SEPTEMBER 2026"},  // the longest, 27 characters
        {"2026-07-14 10:20:30", 3, "20260714"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + " format " + std::to_string(c.format));
        ::setenv("VELKA_DATE", c.setting, 1);
        char date[28], time[8];
        dater(date, time, &c.format, sizeof date, sizeof time);
        // The date is padded with blanks to 28 characters; a longer expected date would make this
        // subtraction wrap around.
        EXPECT_EQ(std::string(date, 28), c.date + std::string(28 - c.date.size(), ' '));
        EXPECT_EQ(std::string(time, 8), "10:20:30");
    }
    // Without the setting, or with one that is no date, the clock's local date and time.
    static constexpr std::time_t at = 1'000'000'000;
    // The lambda can read at without a capture because at is static. The previous clock is kept so
    // that it can be put back at the end.
    const host::Clock before = host::set_clock([] { return at; });
    std::tm tm{};
    // Local time depends on the machine's zone, so the expected text is computed rather than
    // written out.
    localtime_r(&at, &tm);
    char want[64];
    std::snprintf(want, sizeof want, "%04d%02d%02d%02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    for (const char* setting : {static_cast<const char*>(nullptr), "2026-13-01 10:20:30", "99999999999999999999",
                                "2026-07-14 25:00:00", "0000-01-01 00:00:00"}) {
        SCOPED_TRACE(setting ? setting : "no setting");
        if (setting) ::setenv("VELKA_DATE", setting, 1);
        else ::unsetenv("VELKA_DATE");
        const int format = 0;
        char date[8], time[8];
        dater(date, time, &format, sizeof date, sizeof time);
        EXPECT_EQ(std::string(date, 8) + std::string(time, 8), want);
    }
    host::set_clock(before);
    ::unsetenv("VELKA_DATE");
}
