/*
 * Checks how message formats are expanded: positional and star arguments, percent signs, 32-bit
 * integers and named directives. Most cases go through the fixture's Format helper, which returns
 * the expanded text as a string. Directive cases first put a routine into the specification tree,
 * and the expander finds it there by name. The last cases cover message texts fetched by code and
 * direct printing.
 */
#include <cstring>
#include <string>

#include "kxelib/mpm/tests/message_fixture.h"

namespace {

// A directive that takes one int and appends it in brackets.
int Bracket(int /*options*/, MPM_CONVERSION* conversion, va_list* args) {
    // Reading through the pointer advances the caller's own list, so the conversion after this
    // directive gets the next argument.
    const int value = va_arg(*args, int);
    char piece[32];
    std::snprintf(piece, sizeof piece, "[%d]", value);
    const std::size_t old = conversion->result ? std::strlen(conversion->result) : 0;
    // The result may still be null at the first piece; realloc then allocates, and the extra byte
    // holds the terminator.
    conversion->result =
        static_cast<char*>(std::realloc(conversion->result, old + std::strlen(piece) + 1));
    std::strcpy(conversion->result + old, piece);
    return 0;
}

void RegisterDirective(const char* name, MPM_DIRECTIVE directive) {
    // Clearing the shared key first removes a longer earlier name, and copying one byte less than
    // the size keeps it terminated.
    std::memset(mpm__Spec.name, 0, sizeof mpm__Spec.name);
    std::strncpy(mpm__Spec.name, name, sizeof mpm__Spec.name - 1);
    auto* record = static_cast<MPM_SPEC*>(otm_AddObject(0, mpm__SpecTree, &mpm__Spec));
    // The routine goes into the record the tree returned, not into the shared key, so a repeated
    // name gets its new routine.
    record->directive = directive;
}

using ExtendedFormatTest = MessageTest;

TEST_F(ExtendedFormatTest, PositionalArgumentsAreTakenInNumberOrder) {
    EXPECT_EQ(Format("%2$s, then %1$s", "a", "b"), "b, then a");
    // Both conversions name argument 1, so 99 is never printed.
    EXPECT_EQ(Format("%1$d and %1$d", 7, 99), "7 and 7");
}

TEST_F(ExtendedFormatTest, StarWidthAndPrecisionComeFromTheArguments) {
    EXPECT_EQ(Format("%*d|", 5, 42), "   42|");
    EXPECT_EQ(Format("%.*f|%-4s|", 2, 3.14159, "ab"), "3.14|ab  |");
}

TEST_F(ExtendedFormatTest, PercentSignsAndUnknownConversions) {
    EXPECT_EQ(Format("100%% sure %d", 5), "100% sure 5");
    EXPECT_EQ(Format("50%! %s", "x"), "50%! x");
    EXPECT_EQ(Format("tail %"), "tail %");
    // Among positional conversions a percent sign takes no argument number of its own.
    EXPECT_EQ(Format("%2$s: 100%% of %1$s", "a", "b"), "b: 100% of a");
    EXPECT_EQ(Format("%s %% %2$s", "a", "b"), "a % b");
}

// 65537 is 0x10001, so "%hd" keeps the low 16 bits and prints 1.
TEST_F(ExtendedFormatTest, IntegerConversionsTakeThirtyTwoBits) {
    // A 32-bit argument with "l", as the catalogues were written for.
    EXPECT_EQ(Format("#%ld:%ld %lx %hd", 2, 17, 255, 65537), "#2:17 ff 1");
    EXPECT_EQ(Format("%c%5.1e", 'z', 1500.0), "z1.5e+03");
    int written = 99;
    EXPECT_EQ(Format("a%nb", &written), "ab");
    // Starting from 99 makes the store visible: "%n" prints nothing and sets its target to 0, not
    // to the one character written so far.
    EXPECT_EQ(written, 0);
}

TEST_F(ExtendedFormatTest, DirectivesTakeTheirOwnArguments) {
    RegisterDirective("Bracket", Bracket);
    EXPECT_EQ(Format("%s %<Bracket> %d", "x", 5, 6), "x [5] 6");
    RegisterDirective("Bracket", nullptr);  // registering again replaces the routine
    // A directive without a routine is printed as it stands and takes no argument, so 6 is left
    // for "%d".
    EXPECT_EQ(Format("%<Bracket> %d", 6), "%<Bracket> 6");
}

TEST_F(ExtendedFormatTest, UnknownOrOpenDirectivesTakeNoArgument) {
    EXPECT_EQ(Format("%<Nothing> %d", 3), "%<Nothing> 3");
    EXPECT_EQ(Format("%d %<open", 3), "3 %<open");
}

TEST_F(ExtendedFormatTest, LongTextsAreNotCut) {
    const std::string big(20000, 'L');
    EXPECT_EQ(Format("<%s>", big.c_str()), "<" + big + ">");
}

TEST_F(ExtendedFormatTest, ExtendedOptionFormatsABlankMarkedText) {
    char* text = nullptr;
    mpm_GetMessage(MPM_EXTENDED, OLM_SIZENOTEQ, &text, 4, 8);
    EXPECT_STREQ(text, "Data size one (4) does not equal data size two (8)\n");
    std::free(text);
}

TEST_F(ExtendedFormatTest, RawOptionGivesTheTextUnformatted) {
    // The message is appended to the text passed in, which must therefore come from malloc, as
    // strdup's does.
    char* text = strdup("> ");
    mpm_GetMessage(MPM_RAWTEXT, OLM_INVALIDSIZE, &text);
    EXPECT_STREQ(text, "> Invalid size = %d\n");
    std::free(text);
}

TEST_F(ExtendedFormatTest, PrintfWritesStandardOutputOnly) {
    const std::string name = ::testing::TempDir() + "mpm_printf_test.log";
    ASSERT_EQ(mpm_OpenLog(0, name.c_str()), 0);
    ::testing::internal::CaptureStdout();
    mpm_Printf("%2$s-%1$d\n", 4, "four");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "four-4\n");
    mpm_CloseLog();
    std::FILE* log = std::fopen(name.c_str(), "r");
    ASSERT_NE(log, nullptr);
    // End of file at the first read proves that the log, though open during the print, received
    // nothing.
    EXPECT_EQ(std::fgetc(log), EOF);
    std::fclose(log);
    std::remove(name.c_str());
}

}  // namespace
