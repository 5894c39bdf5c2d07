// The part-data field dictionary: descriptors, labels from the table or the settings area, and
// the decoding of choice values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "module_fixture.h"

using namespace hulparts_test;

namespace {

// Calls the dictionary routines directly: descriptors by field number, labels by label number,
// choice texts decoded to label numbers, and the filling of a label buffer. They share host state,
// namely the settings area J70PBLD, the pending error and the journal, which TearDown clears so
// that a test starts from the table's own labels. Character arguments have no terminator; their
// lengths follow at the end of each call, in the order of the arguments.
class FieldDictionary : public ::testing::Test {
protected:
    void TearDown() override {
        int ier = 0;
        giadel("J70PBLD ", &ier, 8);
        // Comes after the deletion, so that an error from deleting an area the test never wrote is
        // dropped too.
        guerjo();
        // Also ends a failure injected with fail(), which the test that sets one does not undo
        // itself.
        host::journal::reset();
    }
    // The fill shows which characters the routine wrote and which it left alone. The return code
    // is dropped, so callers look at ier and length.
    static std::string label(int n, int* length, int* ier, std::size_t room = 80, char fill = '#') {
        std::string text(room, fill);
        j70xlt(&n, text.data(), length, ier, room);
        return text;
    }
};

TEST_F(FieldDictionary, DescriptorsGiveTypeTitleLengthFlagsAndFormat) {
    struct Case {
        int field;
        const char* label;
        char type;
        int length;
        const char* flags;
        const char* format;
    };
    // Length and format are separate entries: field 154 holds 48 characters but is formatted
    // (A24), and field 45 has type F with a D format.
    const Case cases[] = {
        {1, "PART NAME", 'A', 16, "MOC", "(A16)"},
        {7, "VIEW CENTER POINT COORDINATES", 'F', 14, "MFC", "(F14.2)"},
        {8, "VIEW CENTER POINT COORDINATES", 'F', 14, "MFC", "(F14.2)"},
        {32, "SECTION ORIENTATION", 'N', 2, "MFC", "(I4)"},
        {45, "WET AREA (M2)", 'F', 12, "VFC", "(D12.6)"},
        {59, "EXTERNAL CUTOUT", 'A', 16, "VFL", "(A16)"},
        {154, "ADDITIONAL TEXT", 'A', 48, "MFC", "(A24)"},
        {266, "DESCRIPTION OF CONT", 'N', 4, "MFC", "(I4)"},
    };
    for (const Case& c : cases) {
        char lab[40], type, f1, f2, f3, format[16];
        int length = -1, ier = -1;
        ASSERT_EQ(j70xff(&c.field, lab, &type, &length, &f1, &f2, &f3, format, &ier, 40, 1, 1, 1, 1, 16), 0)
            << c.field;
        EXPECT_EQ(ier, 0);
        // Compares the full 40 characters, so the padding behind the title counts as well.
        EXPECT_EQ(std::string(lab, 40), host::Fixed<40>(c.label).raw()) << c.field;
        EXPECT_EQ(type, c.type) << c.field;
        EXPECT_EQ(length, c.length) << c.field;
        EXPECT_EQ(std::string({f1, f2, f3}), c.flags) << c.field;
        EXPECT_EQ(std::string(format, 16), host::Fixed<16>(c.format).raw()) << c.field;
        char t = '?';
        // The short lookup must agree with the type in the full descriptor.
        ASSERT_EQ(j70xft(&c.field, &t, &ier, 1), 0);
        EXPECT_EQ(t, c.type);
    }
}

TEST_F(FieldDictionary, AFieldOutsideTheTableFailsWith100010) {
    // 0 and 267 lie just outside the range 1 to 266.
    for (int field : {0, 267, -5}) {
        char t = '?';
        int ier = 0;
        EXPECT_EQ(j70xft(&field, &t, &ier, 1), 1) << field;
        EXPECT_EQ(ier, 100010);
        // On failure the type is blanked, not left at '?'.
        EXPECT_EQ(t, ' ');
        const auto trace = host::error_trace();
        ASSERT_FALSE(trace.empty());
        EXPECT_EQ(trace.back().text, "J70XFT  ");
        guerjo();
    }
    // The fields without a descriptor give nothing, without reading past the tables.
    const int empty = 232;
    char lab[8], type = '?', f1, f2, f3, format[16];
    int length = 9, ier = 0;
    EXPECT_EQ(j70xff(&empty, lab, &type, &length, &f1, &f2, &f3, format, &ier, 8, 1, 1, 1, 1, 16), 0);
    EXPECT_EQ(type, ' ');
    EXPECT_EQ(length, 0);
}

TEST_F(FieldDictionary, LabelsComeFromTheTableWithoutASettingsArea) {
    int length = -1, ier = 0;
    EXPECT_EQ(label(239, &length, &ier, 24), host::Fixed<24>(">> VLKKEEL MAIN PART").raw());
    EXPECT_EQ(length, 20);
    // A blank label and an empty one leave the caller's text as it was.
    for (int n : {39, 327, 350}) {
        EXPECT_EQ(label(n, &length, &ier, 10), "##########") << n;
        EXPECT_EQ(length, 0) << n;
        EXPECT_EQ(ier, 0);
    }
    // A text shorter than the label gets its first characters.
    EXPECT_EQ(label(8, &length, &ier, 6), "VIEW C");
    // The length is that of the whole label, 29, not the 6 characters that fitted, so it can
    // exceed the caller's room.
    EXPECT_EQ(length, 29);
    // One past the last label, 350, which is read above without an error.
    const int bad = 351;
    std::string text(8, '#');
    EXPECT_EQ(j70xlt(&bad, text.data(), &length, &ier, 8), 1);
    EXPECT_EQ(ier, 20003);
    const auto trace = host::error_trace();
    ASSERT_GE(trace.size(), 2u);
    // The inner routine enters its name first and its caller follows, so the last entry is the
    // outermost.
    EXPECT_EQ(trace[trace.size() - 2].text, "J70XLT2 ");
    EXPECT_EQ(trace.back().text, "J70XLT  ");
}

TEST_F(FieldDictionary, LabelsComeFromTheSettingsAreaWhenTheHostHoldsOne) {
    // A head of 369 characters, then 350 labels of 80. Label n starts at 369 + (n - 1) * 80, so
    // label 2 starts at 449.
    std::vector<char> area(369 + 28000, ' ');
    const std::string mine = "MY PART NAME";
    std::copy(mine.begin(), mine.end(), area.begin() + 369 + 80);
    int ier = 0;
    const int size = static_cast<int>(area.size());
    ASSERT_EQ(giawri("J70PBLD ", &size, area.data(), &ier, 8), 0);
    int length = 0;
    EXPECT_EQ(label(2, &length, &ier, 16), host::Fixed<16>("MY PART NAME").raw());
    EXPECT_EQ(length, 12);
    // The field title follows the settings area too; choice decoding does not.
    const int field = 1;
    char lab[16], type, f1, f2, f3, format[16];
    j70xff(&field, lab, &type, &length, &f1, &f2, &f3, format, &ier, 16, 1, 1, 1, 1, 16);
    EXPECT_EQ(std::string(lab, 16), host::Fixed<16>("MY PART NAME").raw());
    // An area too short to hold the labels is not used.
    giadel("J70PBLD ", &ier, 8);
    // Room for label 1 and 20 characters of label 2. The table then answers, with no error
    // returned or left pending.
    const int short_size = 369 + 100;
    ASSERT_EQ(giawri("J70PBLD ", &short_size, area.data(), &ier, 8), 0);
    EXPECT_EQ(label(2, &length, &ier, 16), host::Fixed<16>("PART NAME").raw());
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(host::pending_error(), 0);
}

TEST_F(FieldDictionary, ChoiceValuesDecodeIntoTheirLabelNumbers) {
    struct Case {
        int field;
        const char* text;
        int label;
    };
    // Case and leading blanks count: "box" and " LIMIT 1" match nothing. An unmatched text gives
    // label -1 without an error. "FLAME_BURNING" and "FLAME BURNT" both give 299, but "FLAME"
    // alone is not enough.
    const Case cases[] = {
        {172, "LIMIT 3 P", 25}, {172, "END", 124},         {171, "BENDED_FLANGE", 213},
        {173, "-", 221},        {174, "MAX", 215},         {125, "B", 225},
        {198, "Y", 273},        {116, "box", -1},          {116, "NONE", 279},
        {196, "PROFILE", 298},  {196, "FLAME_BURNING", 299}, {196, "FLAME BURNT", 299},
        {196, "FLAME", -1},     {172, " LIMIT 1", -1},
    };
    for (const Case& c : cases) {
        const host::Fixed<48> text(c.text);
        int lab = 7, ier = -1;
        EXPECT_EQ(j70rmod(&c.field, text.data(), &lab, &ier, 48), 0) << c.text;
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(lab, c.label) << c.field << " " << c.text;
    }
    const int not_choice = 1;
    const host::Fixed<48> text("PART");
    int lab = 7, ier = 0;
    EXPECT_EQ(j70rmod(&not_choice, text.data(), &lab, &ier, 48), 0);
    // For a field that is no choice the return value stays 0 and only ier tells, so a caller must
    // test ier.
    EXPECT_EQ(ier, 20003);
    EXPECT_EQ(lab, 0);
}

TEST_F(FieldDictionary, TheBufferFillHoldsEveryLabelOfTheTable) {
    std::vector<char> buffer(350 * 80, '#');
    int ier = -1;
    ASSERT_EQ(j70xnls(buffer.data(), &ier, 80), 0);
    EXPECT_EQ(std::string(buffer.data(), 19), "CROSS VIEW CREATION");
    // Label n lies at (n - 1) * 80: label 39 is blank and label 327 is zero bytes, two of the
    // labels that leave the caller's text untouched above.
    EXPECT_EQ(std::string(buffer.data() + 38 * 80, 80), std::string(80, ' '));
    EXPECT_EQ(std::string(buffer.data() + 326 * 80, 80), std::string(80, '\0'));
    const int n = 328;
    char text[20];
    int length = 0;
    ASSERT_EQ(j70xlt2(&n, buffer.data(), text, &length, &ier, 80, 20), 0);
    EXPECT_EQ(std::string(text, 20), "DESCRIPTION OF CONT ");
    EXPECT_EQ(length, 19);
}

TEST_F(FieldDictionary, AnInjectedSplitterFailureFailsTheLookup) {
    host::journal::fail("J70XGW", 5);
    const int field = 3;
    char t = '?';
    int ier = 0;
    EXPECT_EQ(j70xft(&field, &t, &ier, 1), 1);
    // The splitter's own code comes through, not the 100010 of a field outside the table.
    EXPECT_EQ(ier, 5);
}

}  // namespace
