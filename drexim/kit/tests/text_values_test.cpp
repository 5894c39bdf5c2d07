// Values of a text file read as the full conversions read them: every real the nearest double
// to its decimal text, every group code in each of its forms, and what is no value refused.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "kit/drawing.h"
#include "kit/tags.h"

namespace {

// The real read from a file of one tag 10 with `value` on its value line; false when refused.
bool readReal(const std::string& value, double& out) {
    const std::string data = " 10\n" + value + "\n";
    kit::TagReader in(data, false);
    kit::Tag t;
    // One that cannot be read is taken as 0 and counted.
    if (!in.next(t) || in.unreadReals() > 0) return false;
    out = t.r;
    return true;
}

double fullConversion(std::string s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.erase(0, 1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    if (!s.empty() && s.front() == '+') s.erase(0, 1);
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

TEST(TextValues, RealsAreTheNearestDoubleToTheirText) {
    std::vector<std::string> texts = {"0",
                                      "-0",
                                      "0.0",
                                      "-0.0",
                                      "1",
                                      "7.5",
                                      "-2.5",
                                      "+3.25",
                                      "  12.125 ",
                                      "0.1",
                                      "0.3",
                                      "123456789012345",
                                      "999999999999999",
                                      "1234567890123456",
                                      "12345678901234567890",
                                      "0.000000000000000000001",
                                      "0.0000000000000000000001",
                                      "0.00000000000000000000001",
                                      "1.7976931348623157",
                                      "2.2250738585072014",
                                      "4503599627370497",
                                      "9007199254740993",
                                      "0.1000000000000000055511151231257827",
                                      "1e5",
                                      "1E-3",
                                      "5.",
                                      ".5",
                                      "-.5",
                                      "00012.50",
                                      "3.14159265358979",
                                      "3.141592653589793",
                                      "2.718281828459045"};
    std::mt19937_64 random(20261219);
    char buf[64];
    for (int k = 0; k < 20000; ++k) {
        const int decimals = int(random() % 24);
        const double x = double(random() % 2000000000000ULL) / std::pow(10.0, random() % 12);
        std::snprintf(buf, sizeof buf, "%s%.*f", k % 3 == 0 ? "-" : "", decimals, x);
        texts.push_back(buf);
        std::snprintf(buf, sizeof buf, "%.17g", x);
        texts.push_back(buf);
    }
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        double got = 0;
        ASSERT_TRUE(readReal(text, got));
        const double want = fullConversion(text);
        EXPECT_EQ(std::signbit(got), std::signbit(want));
        EXPECT_EQ(got, want);
    }
}

// What the full conversion alone made of a value line: the same refusals and the same bits.
bool fullConversionAccepts(std::string s, double& v) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.erase(0, 1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    if (!s.empty() && s.front() == '+') s.erase(0, 1);
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v);
}

TEST(TextValues, HostileRealsAreReadOrRefusedAsTheFullConversionDoes) {
    using namespace std::string_literals;
    const std::string texts[] = {
        " 1", "1 ", "\t-2.5\t", "+", "+-1", "-+1", "++1", "+0", "-0", "-0.", "-0.0000", "0.",
        ".5", "5.", "-5.", "+.5", "1e5", "1E+5", "1e-5", "1.5e", "1.5e+", "0x10", "1_0",
        "123456789012345", "1234567890123456", "-999999999999999", "-9999999999999999",
        "12345678901234.5", "1234567890123.45", "123456789012345.0", "1234567890123450",
        "0.1234567890123456789012", "0.12345678901234567890123", "0.0000000000000000000001",
        "0.00000000000000000000001", "0.000000000000000000000010", "9.999999999999999999999",
        "000000000000000000000000000000001.25", "0000000000000000.0000000000000000000000001",
        "100000000000000000000000", "0.000000000000001000000", "999999999999999.9",
        "1\0"s, "1\0.5"s, "\0"s, "1.\0"s, "1.5 x", "1 .5", "1. 5", "1,5", "١",
        "1.5\x80", "\xff", "9007199254740993", "900719925474099.3", "0.9007199254740993"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(testing::PrintToString(text));
        double got = 0, want = 0;
        const bool read = readReal(text, got);
        ASSERT_EQ(read, fullConversionAccepts(text, want));
        if (read) {
            EXPECT_EQ(std::signbit(got), std::signbit(want));
            EXPECT_EQ(got, want);
        }
    }
}

TEST(TextValues, WhatIsNoRealIsRefused) {
    for (const char* text :
         {"", "-", ".", "1.2.3", "12a", "1-2", "- 1", "nan", "inf", "--1", "1e400"}) {
        SCOPED_TRACE(text);
        double got = 0;
        EXPECT_FALSE(readReal(text, got));
    }
}

// What the full conversion makes of an integer's value line: the integer, or a real where one
// stands, taken to its whole part; false when refused.
bool fullIntegerConversion(std::string s, std::int64_t& v) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.erase(0, 1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    if (!s.empty() && s.front() == '+') s.erase(0, 1);
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec == std::errc() && r.ptr == s.data() + s.size()) return true;
    double d = 0;
    auto rd = std::from_chars(s.data(), s.data() + s.size(), d);
    if (rd.ec != std::errc() || rd.ptr != s.data() + s.size() || !std::isfinite(d) ||
        d < -9.2e18 || d > 9.2e18)
        return false;
    v = std::int64_t(d);
    return true;
}

TEST(TextValues, IntegersAreReadAsTheFullConversionReadsThem) {
    using namespace std::string_literals;
    const std::string texts[] = {
        "0", "-0", "1", "-1", "     1", "    -1", "\t7", " 7 ", "7 ", "+5", "-+5", "--5", "-",
        "", " ", "12a", "1.0", "1.5", "-2.5", "1e3", "123456789012345678",
        "-123456789012345678", "1234567890123456789", "9223372036854775807",
        "-9223372036854775808", "9223372036854775808", "000000000000000000000042", "1\0"s,
        "\0"s, "\xff", "٣"};
    for (const int code : {70, 90, 160, 290}) {
        for (const std::string& text : texts) {
            SCOPED_TRACE(testing::PrintToString(text) + " in group " + std::to_string(code));
            const std::string data = std::to_string(code) + "\n" + text + "\n";
            kit::TagReader in(data, false);
            kit::Tag t;
            std::int64_t want = 0;
            const bool read = in.next(t);
            ASSERT_EQ(read, fullIntegerConversion(text, want));
            if (read) {
                EXPECT_EQ(t.code, code);
                EXPECT_EQ(t.i, want);
            }
        }
    }
}

// What a reading of one value line gives: every field the tag and the reader keep, the real by
// its bits, and the tag after it.
struct ValueReading {
    bool read = false, failed = false;
    int code = 0;
    std::uint64_t realBits = 0;
    std::int64_t integer = 0;
    std::string text;
    std::size_t line = 0, unread = 0, nextLine = 0;
    bool next = false;
    std::string nextText;
    bool operator==(const ValueReading&) const = default;
};

ValueReading readValue(const std::string& codeLine, const std::string& value,
                       const std::string& end) {
    const std::string data = codeLine + end + value + (end.empty() ? "" : end + "  0" + end + "EOF");
    kit::TagReader in(data, false);
    kit::Tag t;
    ValueReading r;
    r.read = in.next(t);
    r.failed = in.failed();
    if (r.read) {
        r.code = t.code;
        r.realBits = std::bit_cast<std::uint64_t>(t.r);
        r.integer = t.i;
        r.text = std::string(t.s);
        r.line = t.line;
        r.unread = in.unreadReals();
        r.next = in.next(t);
        if (r.next) {
            r.nextText = std::string(t.s);
            r.nextLine = t.line;
        }
    }
    return r;
}

std::string printed(const ValueReading& r) {
    return "read " + std::to_string(r.read) + " failed " + std::to_string(r.failed) + " code " +
           std::to_string(r.code) + " bits " + std::to_string(r.realBits) + " int " +
           std::to_string(r.integer) + " text " + testing::PrintToString(r.text) + " line " + std::to_string(r.line) + " unread " +
           std::to_string(r.unread) + " next " + std::to_string(r.next) + " " + r.nextText + " " +
           std::to_string(r.nextLine);
}

// A code of five digits is never the usual tag, so that its value goes the general way: every
// number text, in every line-end form and at the file's end, reads the same in both, in groups
// of numbers and in those of a handle or of bytes, whose digits are no number.
TEST(TextValues, NumbersReadTheSameTheQuickAndTheGeneralWay) {
    using namespace std::string_literals;
    std::vector<std::string> texts = {"0", "-0", "-0.0", "+0", "0.", ".5", "-.5", "5.", "-5.",
                                      "1e5", "1E-5", "-1e+5", "1e400", "1e-400", "4.9e-324",
                                      "2.2250738585072011e-308", "1.7976931348623157e308",
                                      "123456789012345678", "-123456789012345678",
                                      "999999999999999999", "1000000000000000000",
                                      "9223372036854775807", "-9223372036854775808",
                                      "9223372036854775808", "18446744073709551616",
                                      "32767", "32768", "-32769", "2147483648", "4294967296",
                                      "1\0"s, "1\0\n"s, "1.5\0"s, "\0"s, "-", "", " ", "\t",
                                      "1 ", " 1", "\t-1", "- 1", "--1", "+-1", "1-", "0x10",
                                      "1.5.5", "1..5", "\x80", "١"};
    // Every digit count about the limits, the point at every place; 2^64 and past it, which
    // gathered in 64 bits come back as small numbers.
    std::vector<std::string> digitRuns = {"18446744073709551616", "18446744073709552616",
                                          "184467440737095516160", "18446744073709551616123"};
    for (int n = 1; n <= 22; ++n) {
        digitRuns.push_back("1" + std::string(std::size_t(n - 1), '0'));
        digitRuns.push_back(std::string(std::size_t(n), '9'));
        digitRuns.push_back(std::string(std::size_t(n), '0'));
    }
    for (const std::string& digits : digitRuns) {
        for (std::size_t point = 0; point <= digits.size(); ++point) {
            const std::string t = point == digits.size()
                                      ? digits
                                      : digits.substr(0, point) + "." + digits.substr(point);
            texts.push_back(t);
            texts.push_back("-" + t);
            texts.push_back("00" + t);
        }
    }
    std::mt19937_64 random(20261231);
    const char* const before[] = {"", "", "", "", " ", "  ", "\t", " \t"};
    const char* const signs[] = {"", "", "", "-", "-", "+"};
    const std::string after[] = {"", "", "", "", "", " ", "\t", "x", "e", "e5", "E-2", "\0"s};
    for (int k = 0; k < 10000; ++k) {
        std::string t = before[random() % std::size(before)];
        t += signs[random() % std::size(signs)];
        for (int z = int(random() % 4); z > 0 && random() % 2 == 0; --z) t += '0';
        for (int d = int(random() % 21); d > 0; --d) t += char('0' + random() % 10);
        if (random() % 3 != 0) {
            t += '.';
            for (int d = int(random() % 23); d > 0; --d) t += char('0' + random() % 10);
        }
        t += after[random() % std::size(after)];
        if (random() % 8 == 0) t += before[random() % std::size(before)];
        texts.push_back(t);
    }
    for (const int code : {10, 1042, 70, 1071, 5, 310, 1004}) {
        const std::string quick = std::to_string(code), general = "0000" + quick;
        for (const std::string& text : texts) {
            for (const std::string end : {"\n", "\r\n", "\n\r", "\r", ""}) {
                const ValueReading got = readValue(quick, text, end);
                const ValueReading want = readValue(general, text, end);
                ASSERT_EQ(got, want) << testing::PrintToString(text) << " in group " << code
                                     << " ending " << testing::PrintToString(end) << ": "
                                     << printed(got) << " against " << printed(want);
            }
            // Both are the conversion of the text alone.
            const kit::VType type = kit::valueType(code);
            if (text.find('\n') != std::string::npos || type == kit::VType::Handle ||
                type == kit::VType::Bytes)
                continue;
            const ValueReading r = readValue(quick, text, "\n");
            SCOPED_TRACE(testing::PrintToString(text) + " in group " + quick + ": " + printed(r));
            if (type == kit::VType::Real) {
                double v = 0;
                ASSERT_TRUE(r.read);
                ASSERT_EQ(r.unread == 0, fullConversionAccepts(text, v));
                if (r.unread == 0) {
                    EXPECT_EQ(r.realBits, std::bit_cast<std::uint64_t>(v));
                }
            } else {
                std::int64_t v = 0;
                ASSERT_EQ(r.read, fullIntegerConversion(text, v));
                if (r.read) {
                    EXPECT_EQ(r.integer, v);
                }
            }
        }
    }
}

TEST(TextValues, GroupCodesInEveryForm) {
    const struct {
        const char* line;
        bool valid;
        int code;
    } cases[] = {{"10", true, 10},       {"  10", true, 10}, {"10  ", true, 10},
                 {"\t1071", true, 1071}, {"0010", true, 10}, {"-1", true, -1},
                 {"-5", true, -5},       {"-6", false, 0},   {"1072", false, 0},
                 {"+10", false, 0},      {"1 0", false, 0},  {"00000010", true, 10},
                 {"99999", false, 0},    {"1x", false, 0},     {"-0", true, 0},
                 {"0000", true, 0},      {"00000", true, 0},   {"01071", true, 1071},
                 {"-05", true, -5},      {"+0", false, 0},     {"--1", false, 0},
                 {"- 1", false, 0},      {"1.0", false, 0},    {"10\x01", false, 0},
                 {"4294967306", false, 0}, {"-4294967297", false, 0},
                 {"18446744073709551616", false, 0},
                 // Three columns, the usual form.
                 {"  0", true, 0},          {" 10", true, 10},  {"330", true, 330},
                 {"\t 5", true, 5},         {" \t5", true, 5},  {"0 0", false, 0},
                 {" 1 ", true, 1},          {"1\t5", false, 0}, {" -1", true, -1},
                 {"  -", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string data = std::string(c.line) + "\n1\n";
        kit::TagReader in(data, false);
        kit::Tag t;
        const bool read = in.next(t);
        EXPECT_EQ(read, c.valid);
        if (read && c.valid) {
            EXPECT_EQ(t.code, c.code);
        }
    }
}

std::string withLineEnds(std::string s, const std::string& end) {
    std::string out;
    for (char ch : s) {
        if (ch == '\n')
            out += end;
        else
            out += ch;
    }
    return out;
}

// Tags keep their values and the numbers of their code lines in every line-end form, the last
// value ending the file without one; a fault is reported at the line where it stands.
TEST(TextValues, TagsAndTheirLinesInEveryLineEndForm) {
    using namespace std::string_literals;
    const std::string lf = "  0\nLINE\n  8\nWALLS\0x\n 10\n1.5\n 62\n  3\n  5\n1F"s;
    for (const std::string end : {"\n", "\r\n", "\n\r", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(end));
        const std::string data = withLineEnds(lf, end);
        kit::TagReader in(data, false);
        kit::Tag t;
        ASSERT_TRUE(in.next(t));
        EXPECT_EQ(t.code, 0);
        EXPECT_EQ(t.s, "LINE");
        EXPECT_EQ(t.line, 1u);
        ASSERT_TRUE(in.next(t));
        EXPECT_EQ(t.s, "WALLS");  // up to the NUL
        EXPECT_EQ(t.line, 3u);
        ASSERT_TRUE(in.next(t));
        EXPECT_EQ(t.r, 1.5);
        EXPECT_EQ(t.line, 5u);
        ASSERT_TRUE(in.next(t));
        EXPECT_EQ(t.i, 3);
        EXPECT_EQ(t.line, 7u);
        ASSERT_TRUE(in.next(t));
        EXPECT_EQ(t.s, "1F");
        EXPECT_EQ(t.line, 9u);
        EXPECT_FALSE(in.next(t));
        EXPECT_FALSE(in.failed());

        // A real that cannot be read is taken as 0 and noted where it stands.
        const std::string bad = withLineEnds("  0\nLINE\n 10\n1.5x\n", end);
        kit::TagReader faulty(bad, false);
        ASSERT_TRUE(faulty.next(t));
        ASSERT_TRUE(faulty.next(t));
        EXPECT_EQ(t.r, 0.0);
        EXPECT_FALSE(faulty.failed());
        EXPECT_EQ(faulty.unreadReals(), 1u);
        EXPECT_EQ(faulty.firstUnread(), "\"1.5x\" (group 10) in LINE at line 4");
    }
}

// A text ends at its first NUL byte wherever that falls against the eight bytes the line's end
// is sought in, and a NUL just past the line's end (here the next text's) is not this text's.
TEST(TextValues, TextsEndAtTheirFirstNulWhereverItFalls) {
    using namespace std::string_literals;
    for (const std::string end : {"\n", "\r\n"}) {
        for (std::size_t length = 0; length <= 19; ++length) {
            for (std::size_t nul = 0; nul <= length; ++nul) {
                std::string text(length, 'a');
                for (std::size_t k = 0; k < length; ++k) text[k] = char('a' + k);
                if (nul < length) text[nul] = '\0';
                const std::string data = "  1" + end + text + end + "  1" + end + "\0Z"s + end;
                SCOPED_TRACE(testing::PrintToString(data));
                kit::TagReader in(data, false);
                kit::Tag t;
                ASSERT_TRUE(in.next(t));
                EXPECT_EQ(t.s, text.substr(0, nul));
                ASSERT_TRUE(in.next(t));
                EXPECT_EQ(t.s, "");
                EXPECT_EQ(t.line, 3u);
                EXPECT_FALSE(in.next(t));
                EXPECT_FALSE(in.failed());
            }
        }
    }
}

// Handles are read as the full conversion of their trimmed text reads them.
TEST(TextValues, HandlesAreReadAsTheFullConversionReadsThem) {
    for (const char* text : {"1F", "1f", "aBc", "  1F\t", "", " ", "0", "00000000000000001",
                             "FFFFFFFFFFFFFFFF", "ffffffffffffffff", "10000000000000000", "G1",
                             "1G", "-1", "+1", "0x1F", "1 F", "\x80", "@", "`", "/", ":"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(text)));
        std::string s = text;
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.erase(0, 1);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
        std::uint64_t want = 0;
        bool ok = s.empty();
        if (!s.empty() && s.size() <= 16) {
            auto r = std::from_chars(s.data(), s.data() + s.size(), want, 16);
            ok = r.ec == std::errc() && r.ptr == s.data() + s.size();
        }
        if (!ok || s.empty()) want = 0;
        std::uint64_t got = 7;
        EXPECT_EQ(kit::parseHandle(text, got), ok);
        if (ok) {
            EXPECT_EQ(got, want);
        }
    }
}

}  // namespace

// Texts of a UTF-8 file: a character of ISO 8859-1 comes in as its byte, one beyond it as its
// escape; a byte that is no part of a UTF-8 character (an overlong form, a surrogate, a value
// past Unicode, a sequence cut short) is taken as the ISO 8859-1 character it would be.
TEST(TextValues, Utf8TextsComeInAsTheDrawingHoldsThem) {
    const struct {
        std::string bytes, read;
    } cases[] = {
        {"plain", "plain"},
        {"Gr\xC3\xBC\xC3\x9F" "e", "Gr\xFC\xDF" "e"},
        {"\xD0\x94", "\\U+0414"},
        {"\xE2\x82\xAC", "\\U+20AC"},
        {"\xF0\x9F\x98\x80", "\\U+FFFD"},
        {"a\xC0\xAF" "b", "a\xC0\xAF" "b"},          // overlong "/"
        {"\xE0\x80\xAF", "\xE0\x80\xAF"},            // overlong "/" in three bytes
        {"\xF0\x80\x80\xAF", "\xF0\x80\x80\xAF"},    // and in four
        {"\xED\xA0\x80", "\xED\xA0\x80"},            // a surrogate
        {"\xF4\x90\x80\x80", "\xF4\x90\x80\x80"},    // past U+10FFFF
        {"x\xC3", "x\xC3"},                          // cut short at the end
        {"\xC3" "A", "\xC3" "A"},                    // a lead byte before no follower
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const std::string data = "  1\n" + c.bytes + "\n";
        kit::TagReader in(data, false);
        in.setUtf8(true);
        kit::Tag t;
        ASSERT_TRUE(in.next(t));
        EXPECT_EQ(std::string(t.s), c.read);
    }
}
