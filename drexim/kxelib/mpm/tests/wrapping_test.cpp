/*
 * Checks how message text is broken into output lines and how justification, margins and the
 * last-line flag shape them. Print empties g_output, issues one message and returns the pieces
 * collected there; Texts reduces them to their strings for whole-list comparison. Plain wrapping
 * runs from a table of cases, while options and layout globals have tests of their own. The posted
 * error bypasses Print and reads g_output directly.
 */
#include <cstring>

#include "kxelib/mpm/tests/message_fixture.h"

namespace {

class WrappingTest : public MessageTest {
  protected:
    // Prints a copy of the text and gives the pieces handed to the output routine.
    std::vector<OutputPiece> Print(const std::string& text, int options = 0) {
        g_output.clear();
        mpm__IssueMessage(options, stdout, strdup(text.c_str()));
        return g_output;
    }
    static std::vector<std::string> Texts(const std::vector<OutputPiece>& pieces) {
        std::vector<std::string> texts;
        for (const OutputPiece& piece : pieces) texts.push_back(piece.text);
        return texts;
    }
};

struct WrapCase {
    const char* what;
    std::string text;
    std::vector<std::string> lines;
};

class WrapTable : public WrappingTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(WrapTable, BreaksLinesAtTheWidth) {
    // Comparing the whole list also catches a surplus or missing line.
    EXPECT_EQ(Texts(Print(GetParam().text)), GetParam().lines);
}

const std::string k100(100, 'x');
// With the blank after it, this fills exactly 80 columns, so that blank is the last one that can
// still serve as a break.
const std::string k79(79, 'a');

INSTANTIATE_TEST_SUITE_P(
    Cases, WrapTable,
    ::testing::Values(
        WrapCase{"hard cut", k100, {std::string(80, 'x') + "\n", std::string(20, 'x') + "\n"}},
        WrapCase{"ending newline gives an empty line",
                 k100 + "\n",
                 {std::string(80, 'x') + "\n", std::string(20, 'x') + "\n", "\n"}},
        WrapCase{"blank just beyond the width",
                 std::string(80, 'a') + " bc",
                 {std::string(80, 'a') + "\n", "bc\n"}},
        WrapCase{"last blank within the width", k79 + " bcd", {k79 + "\n", "bcd\n"}},
        WrapCase{"newlines end lines", "one\ntwo", {"one\n", "two\n"}},
        WrapCase{"exactly the width", std::string(80, 'z'), {std::string(80, 'z') + "\n"}},
        WrapCase{"empty text", "", {"\n"}}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& c : name) {
            // Test names may hold only letters, digits and underscores; the cast keeps a negative
            // char from reaching isalnum, which is undefined for it.
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return name;
    });

TEST_F(WrappingTest, NoNewlineOptionHandsOverOnePieceAsTheLastLine) {
    const auto pieces = Print("abc", MPM_NONEWLINE);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].text, "abc");
    EXPECT_EQ(pieces[0].last_line, 1);
}

TEST_F(WrappingTest, LastLineFlagMarksOnlyTheFinalPiece) {
    const auto pieces = Print("one\ntwo\n");
    // The newline that ends the text opens a third, empty line, and that one carries the flag.
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].last_line, 0);
    EXPECT_EQ(pieces[1].last_line, 0);
    EXPECT_EQ(pieces[2].last_line, 1);
    EXPECT_EQ(mpm__LastLine, 0);
}

TEST_F(WrappingTest, JustificationPadsWithinTheMargins) {
    const std::string line(20, 'c');
    mpm__Justify = 3;
    // Centred: (80 - 20) / 2 = 30 blanks; flush right below: 80 - 20 = 60.
    EXPECT_EQ(Texts(Print(line))[0], std::string(30, ' ') + line + "\n");
    mpm__Justify = 2;
    EXPECT_EQ(Texts(Print(line))[0], std::string(60, ' ') + line + "\n");
    mpm__Justify = 1;
    mpm__LeftMargin = 5;
    mpm__RightMargin = 5;
    // The margins leave 80 - 5 - 5 = 70 columns, so 75 characters split into 70 and 5.
    EXPECT_EQ(Texts(Print(std::string(75, 'm'))),
              (std::vector<std::string>{"     " + std::string(70, 'm') + "\n",
                                        "     " + std::string(5, 'm') + "\n"}));
}

TEST_F(WrappingTest, EveryLineGetsTheMarginEmptyOnesToo) {
    mpm__LeftMargin = 4;
    EXPECT_EQ(Texts(Print("abc\n\ndef")),
              (std::vector<std::string>{"    abc\n", "    \n", "    def\n"}));
    EXPECT_EQ(Texts(Print("abc\n")), (std::vector<std::string>{"    abc\n", "    \n"}));
    // Centred, an empty line is padded like any other: margin + width / 2.
    mpm__Justify = 3;
    // The left margin of 4 leaves 76 columns: the empty line gets 76 / 2 = 38 more blanks, "ab"
    // gets (76 - 2) / 2 = 37.
    EXPECT_EQ(Texts(Print("\nab")), (std::vector<std::string>{std::string(4 + 38, ' ') + "\n",
                                                              std::string(4 + 37, ' ') + "ab\n"}));
}

TEST_F(WrappingTest, LinesLongerThanTheBufferGoOutInPieces) {
    mpm__LineWidth = 20000;
    const auto pieces = Texts(Print(std::string(10000, 'q')));
    ASSERT_EQ(pieces.size(), 2u);
    // Both pieces belong to one line, 8192 + 1808 = 10000 characters, so only the second ends in a
    // newline.
    EXPECT_EQ(pieces[0], std::string(8192, 'q'));
    EXPECT_EQ(pieces[1], std::string(1808, 'q') + "\n");
}

TEST_F(WrappingTest, PostedErrorIsBannerWrappedTextAndEmptyLine) {
    mpm__IssueError(0, OLM_INVALIDPOSITION, MPM_ERROR, 3);
    EXPECT_EQ(Texts(g_output), (std::vector<std::string>{"*** Error (OLM_INVALIDPOSITION) ***\n",
                                                         "Invalid position = 3\n", "\n"}));
}

}  // namespace
