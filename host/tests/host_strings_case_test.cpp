/*
 * Checks that tramaj and tramin both turn text to lower case, taking as many characters as the
 * count says, cutting at the output's size and filling what remains with blanks.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/strings/case.h"

namespace {

TEST(HostStringCase, BothConversionsGiveLowerCaseOfTheLengthGiven) {
    const struct {
        const char* text;
        int len;
        std::size_t out;
        const char* want;
    } cases[] = {
        {"MM", 2, 2, "mm"}, {"Cm  ", 2, 4, "cm  "}, {"IN", 1, 2, "i "},
        {"Space", 5, 3, "spa"}, {"X", 0, 2, "  "},  {"A1_Z", 4, 4, "a1_z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        for (auto* f : {&tramaj, &tramin}) {
            // The # filling shows that the blanks are written: IN with count 1 gives i and a
            // blank.
            std::string out(c.out, '#');
            f(c.text, &c.len, out.data(), std::char_traits<char>::length(c.text), out.size());
            EXPECT_EQ(out, c.want);
        }
    }
    // In place.
    char text[] = "DRAFT";
    const int len = 5;
    tramaj(text, &len, text, 5, 5);
    EXPECT_STREQ(text, "draft");
}

}  // namespace
