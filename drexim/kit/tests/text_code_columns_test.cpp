// A group code of three columns is read in one step where spaces align it and LF alone ends
// its line; every other layout of those columns, and every other line end, is read the general
// way. Both must give the same tag, the same next line, or the same refusal.
#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <string_view>

#include "kit/ad.h"
#include "kit/tags.h"

namespace {

// The code the format gives a code line, or -100 when it gives none: digits with an optional
// minus, blanks either side, the value within the valid codes.
int CodeOf(std::string_view line) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    int code = 0;
    const auto r = std::from_chars(line.data(), line.data() + line.size(), code);
    if (line.empty() || line.front() == '+' || r.ec != std::errc() ||
        r.ptr != line.data() + line.size() || code < -5 || code > 1071)
        return -100;
    return code;
}

TEST(TextCodeColumns, EveryLayoutOfThreeColumnsReadsAsTheFormatSays) {
    const std::string columns = " \t059-x";
    int taken = 0;
    for (const char* eol : {"\n", "\r\n", "\n\r", "\r"}) {
        for (char c0 : columns)
            for (char c1 : columns)
                for (char c2 : columns) {
                    const std::string code{c0, c1, c2};
                    SCOPED_TRACE(testing::PrintToString(code + eol));
                    const std::string e = eol;
                    // The value is long enough that the quick step has its eight bytes.
                    const std::string data = code + e + "12345" + e + "  0" + e + "EOF" + e;
                    const int expected = CodeOf(code);
                    adErrorClear();
                    kit::TagReader in(data, false);
                    kit::Tag t;
                    const bool read = in.next(t);
                    if (expected == -100) {
                        EXPECT_FALSE(read);
                        EXPECT_TRUE(in.failed());
                        EXPECT_EQ(std::string(adErrorStr(adError())),
                                  "Invalid group code. invalid group code \"" + code + "\" at line 1");
                        continue;
                    }
                    ASSERT_TRUE(read);
                    ++taken;
                    EXPECT_EQ(t.code, expected);
                    EXPECT_EQ(t.line, 1u);
                    EXPECT_EQ(t.type, kit::valueType(expected));
                    switch (t.type) {
                        case kit::VType::Real:
                            EXPECT_EQ(t.r, 12345.0);
                            break;
                        case kit::VType::Text:
                        case kit::VType::Handle:
                            EXPECT_EQ(t.s, "12345");
                            break;
                        default:
                            EXPECT_EQ(t.i, 12345);
                            break;
                    }
                    ASSERT_TRUE(in.next(t));
                    EXPECT_EQ(t.code, 0);
                    EXPECT_EQ(t.s, "EOF");
                    EXPECT_EQ(t.line, 3u);
                    EXPECT_FALSE(in.next(t));
                    EXPECT_FALSE(in.failed());
                }
    }
    EXPECT_GT(taken, 0);
}

// A code line of three columns at the end of the data, where fewer than eight bytes are left.
TEST(TextCodeColumns, ACodeNearTheEndOfTheDataIsReadTheGeneralWay) {
    for (const char* data : {"  1\nA\n", " 10\n1\n", "100\nA", "  1\n\n", "  1\n"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(data)));
        adErrorClear();
        kit::TagReader in(data, false);
        kit::Tag t;
        const bool last = std::string_view(data) == "  1\n";
        EXPECT_EQ(in.next(t), !last);
        if (last) {
            EXPECT_EQ(std::string(adErrorStr(adError())),
                      "Unexpected end of the file. unexpected end of file at line 1");
        }
    }
}

}  // namespace
