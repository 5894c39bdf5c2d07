// The piping services of the host: sectioned areas, plant data, set-ups and text conversions.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "host/callconv.h"
#include "host/journal/journal.h"
#include "host/piping/piping.h"
#include "host/tests/host_fixture.h"

namespace {

// Piping state is reset on both sides of a test, so neither leftovers nor this test's set-ups
// leak. The journal is reset afterwards because a test may have planted a failure in it.
class PipingServices : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        host::piping::reset();
    }
    void TearDown() override {
        host::piping::reset();
        host::journal::reset();
        HostTest::TearDown();
    }
    // Passes plain values by address, as the service expects, and returns its ier. Starting from
    // -1 shows up a call that never sets ier. The default n matches the three-entry descriptors
    // used below.
    int area(const char* name, int operation, int field, int* descriptor, void* data, int n = 3) {
        const host::Fixed<8> nm(name);
        int ier = -1;
        pu3xxaa(nm.data(), &n, descriptor, &operation, &field, data, &ier, nm.size());
        return ier;
    }
};

// Walks one area through its life using operation 1 to create, 3 to write, 2 to read and 0 to
// delete. The steps depend on each other, so their order matters.
TEST_F(PipingServices, SectionedAreasKeepTheirFieldsAndRefuseASecondCreate) {
    // The third entry sizes field 3 in four-byte units: 4 gives the 16 bytes written and read back
    // below.
    int d[3] = {10, 1, 4};
    int none = 0;
    EXPECT_EQ(area("RF0_TEST", 1, 2, d, &none), 0);
    EXPECT_EQ(area("RF0_TEST", 1, 2, d, &none), 591);
    const char words[16] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p'};
    EXPECT_EQ(area("RF0_TEST", 3, 3, d, const_cast<char*>(words)), 0);
    char back[16] = {};
    EXPECT_EQ(area("RF0_TEST", 2, 3, d, back), 0);
    EXPECT_EQ(std::memcmp(back, words, 16), 0);
    // A field read with a larger size than it was made with, or one that is not there, is refused.
    int larger[3] = {10, 1, 5};
    // Holds 5 times 4 bytes, enough for the larger size asked for, so even a read that was wrongly
    // let through would stay inside the buffer.
    char big[20] = {};
    EXPECT_EQ(area("RF0_TEST", 2, 3, larger, big), 592);
    EXPECT_EQ(area("RF0_TEST", 2, 4, d, big), 592);
    EXPECT_EQ(area("RF0_TEST", 7, 1, d, big), host::piping::kBadMode);
    // The refused reads and the unknown operation 7 must not have removed the area.
    EXPECT_TRUE(host::piping::area_exists("RF0_TEST"));
    EXPECT_EQ(area("RF0_TEST", 0, 2, d, &none), 0);
    EXPECT_FALSE(host::piping::area_exists("RF0_TEST"));
    EXPECT_EQ(area("RF0_TEST", 0, 2, d, &none), 594);
    EXPECT_EQ(area("RF0_TEST", 2, 2, d, &none), 594);
    // A negative size is refused at creation, and the next check makes sure that no area was left
    // behind under the name.
    int negative[3] = {1, -1, 1};
    EXPECT_EQ(area("RF0_BAD", 1, 2, negative, &none), 593);
    EXPECT_FALSE(host::piping::area_exists("RF0_BAD"));
    // The area is gone by now, so a create would otherwise succeed; the 42 can only come from the
    // planted failure.
    host::journal::fail("PU3XXAA", 42);
    EXPECT_EQ(area("RF0_TEST", 1, 2, d, &none), 42);
}

TEST_F(PipingServices, PlantDataItemsAreIntegersOrTexts) {
    const int read = 2, write = 3;
    int value = 0, ier = -1;
    host::Fixed<80> text;
    // Nothing has been set yet, so integer items and the text item 9 must be refused alike.
    for (int item : {8, 9, 30})
        EXPECT_EQ(pladata(&read, &item, &value, text.data(), &ier, text.size()), 1) << item;
    EXPECT_EQ(ier, host::piping::kNoPlantData);
    int item = 30;
    value = 77;
    EXPECT_EQ(pladata(&write, &item, &value, text.data(), &ier, text.size()), 0);
    // Cleared so that the 77 checked below has to come from the store.
    value = 0;
    EXPECT_EQ(pladata(&read, &item, &value, text.data(), &ier, text.size()), 0);
    EXPECT_EQ(value, 77);
    item = 22;
    // Written from an eight-character buffer and read into one of 80, so the text must come back
    // right when the lengths differ.
    host::Fixed<8> name("CATALOG1");
    EXPECT_EQ(pladata(&write, &item, &value, name.data(), &ier, name.size()), 0);
    EXPECT_EQ(pladata(&read, &item, &value, text.data(), &ier, text.size()), 0);
    EXPECT_EQ(text.text(), "CATALOG1");
    const int bad = 4;
    EXPECT_EQ(pladata(&bad, &item, &value, text.data(), &ier, text.size()), 1);
    EXPECT_EQ(ier, host::piping::kBadMode);
}

TEST_F(PipingServices, SetupsByKind) {
    host::piping::set_setup("PROCESS", {1, 5, 3, 900});
    const int one = 1;
    // doc holds 5 after the first call, which gives the last check its point: the refused call for
    // SHARED must set it back to 0.
    int a = 0, doc = 0, c = 0, ier = -1, element = 0;
    EXPECT_EQ(psussm(&one, "PROCESS", &a, &doc, &c, &ier, 7), 0);
    EXPECT_EQ(doc, 5);
    EXPECT_EQ(psusam(&one, "PROCESS", &element, &ier, 7), 0);
    EXPECT_EQ(element, 900);
    EXPECT_EQ(psussm(&one, "SHARED", &a, &doc, &c, &ier, 6), 1);
    EXPECT_EQ(ier, host::piping::kNoSetup);
    EXPECT_EQ(doc, 0);
}

// 1.0e9 with three decimals needs 14 characters, more than the 8 allowed, so the field is filled
// with asterisks. 1.23456 is rounded to 1.2346, and blanks around a format are ignored.
TEST_F(PipingServices, RealsWrittenByAFixedPointFormat) {
    struct Case {
        double value;
        const char* format;
        const char* text;
    } cases[] = {{6.35, "(F8.3)", "   6.350"},      {-0.5, "(F8.3)", "  -0.500"},
                 {1.0e9, "(F8.3)", "********"},     {1.23456, "(F16.4)", "          1.2346"},
                 {0.0, " (F5.1) ", "  0.0"}};
    for (const Case& c : cases) {
        char text[20];
        // The filler shows where writing stops: the character right after the field must still be
        // '#'. The widest field is 16, so that index lies inside the 20 characters.
        std::memset(text, '#', sizeof text);
        int ier = -1;
        EXPECT_EQ(pu6r2c(&c.value, c.format, text, &ier, std::strlen(c.format), sizeof text), 0) << c.format;
        const std::size_t w = std::strlen(c.text);
        EXPECT_EQ(std::string(text, w), c.text) << c.format;
        EXPECT_EQ(text[w], '#') << c.format;
    }
    // In turn: not an F format, no decimals part, no parentheses, as many decimals as the width,
    // and a width of 20 for a text of 16.
    for (const char* bad : {"(I8)", "(F8)", "F8.3", "(F8.8)", "(F20.3)"}) {
        char text[16];
        int ier = 0;
        const double v = 1;
        EXPECT_EQ(pu6r2c(&v, bad, text, &ier, std::strlen(bad), sizeof text), 1) << bad;
        EXPECT_EQ(ier, host::piping::kBadFormat) << bad;
    }
    // The inner blank counts and the three trailing ones do not, hence 4 of 7 characters.
    int length = -1, ier = -1;
    EXPECT_EQ(pu6lch("AB C   ", &length, &ier, 7), 0);
    EXPECT_EQ(length, 4);
}

}  // namespace
