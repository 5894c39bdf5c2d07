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

}  // namespace
