// The translator's argument vector from the words its entry routines pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "axtx/axtx.h"

namespace {

using V = std::vector<std::string>;

TEST(ArgumentVector, WordsSeparatedByRunsOfBlanks) {
    const struct {
        std::string text;
        int count;
        V argv;
    } cases[] = {
        {"-d export -ef out.dxf", 4, {"vlkdxf", "-d", "export", "-ef", "out.dxf"}},
        {"-d    export  ", 2, {"vlkdxf", "-d", "export"}},
        {"   -d export", 2, {"vlkdxf", "-d", "export"}},
        {"-d export -ov no", 2, {"vlkdxf", "-d", "export"}},  // only `count` words
        {"", 0, {"vlkdxf"}},
        {"-d", 2, {"vlkdxf", "-d", ""}},  // fewer words than counted
    };
    for (const auto& c : cases) {
        EXPECT_EQ(axtx__ArgumentVector(c.count, c.text.data(), c.text.size()), c.argv)
            << '"' << c.text << '"';
    }
}

TEST(ArgumentVector, BlankPaddedWordsReadAsOneText) {
    // Two words of 1024 characters each, as the entry routines pass them.
    std::string words(2048, ' ');
    words.replace(0, 2, "-d");
    words.replace(1024, 6, "export");
    EXPECT_EQ(axtx__ArgumentVector(2, words.data(), words.size()), (V{"vlkdxf", "-d", "export"}));
}

}  // namespace
