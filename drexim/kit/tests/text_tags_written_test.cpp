// Tags of a text file as the writer puts them: the group code right-aligned in three columns on a
// line of its own, and a value whose line ends would break the file written with blanks for them.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "kit/tags.h"

namespace {

struct Case {
    int code;
    std::string_view value;
    std::string_view written;
};

TEST(TextTagsWritten, CodesAlignedAndLineEndsInValuesBlanked) {
    const Case cases[] = {
        {0, "LINE", "  0\nLINE\n"},
        {8, "a\nb\rc", "  8\na b c\n"},
        {99, "", " 99\n\n"},
        {100, "AcDbLine", "100\nAcDbLine\n"},
        {1000, "x\r\n", "1000\nx  \n"},
        {1071, "\n", "1071\n \n"},
        {1072, "y", "1072\ny\n"},  // beyond the codes made ahead
        {-1, "z", " -1\nz\n"},
    };
    for (const Case& c : cases) {
        kit::TagWriter w(false, false, 6);
        w.text(c.code, c.value);
        EXPECT_EQ(w.out(), c.written) << c.code;
    }
}

// Reals with a fixed number of decimals lose their trailing zeros but one; beyond 1e15, and with
// no decimals asked for, the shortest exact form is written, with ".0" when it has no point.
TEST(TextTagsWritten, RealsInFixedAndShortestForms) {
    struct Real {
        int decimals;
        double value;
        std::string_view written;
    };
    const Real cases[] = {
        {6, 1.5, "1.5"},
        {6, 2, "2.0"},
        {6, 0.1234567, "0.123457"},
        {6, -0.0, "0.0"},
        {6, -1e-7, "0.0"},  // rounds to a negative zero
        {6, 1e15, "1000000000000000.0"},
        {6, -1e15, "-1000000000000000.0"},
        {6, 2e15, "2e+15"},
        {0, 2, "2.0"},
        {0, 0.1, "0.1"},
        {0, 1e300, "1e+300"},
    };
    for (const Real& c : cases) {
        kit::TagWriter w(false, false, c.decimals);
        w.real(40, c.value);
        EXPECT_EQ(w.out(), " 40\n" + std::string(c.written) + "\n") << c.value;
    }
}

}  // namespace
