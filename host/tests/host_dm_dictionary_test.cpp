// The data-management dictionary: current entries and declarations, the project list split, the
// logical names, project values and look-ups, and failures on demand.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/dmdict/dmdict.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"

namespace {

// Drives the dictionary through its C entry points, whose names and values travel in blank-padded
// fields without a terminator; fixed builds such fields and the expected answers. The dictionary
// and the journal keep their state between calls, so the fixture clears both around each test. The
// tests go from the current entry and its nesting, through refusals and the splitting of a project
// list, to names, values and look-ups. Failures are armed in the journal under the routine's name
// and come back in ier.
std::string fixed(const std::string& s, std::size_t n) { return (s + std::string(n, ' ')).substr(0, n); }

class DmDictionary : public ::testing::Test {
protected:
    void SetUp() override {
        host::dmdict::reset();
        host::journal::reset();
    }
    void TearDown() override {
        host::dmdict::reset();
        host::journal::reset();
        guerjo();
    }
    // Mode 0 replaces the current entry; mode 1 nests a new one that restore can undo. Returns ier
    // after checking that the result is non-zero exactly when ier is. The name goes out in a
    // 27-byte field, so a longer one would be cut here before dmccev saw it.
    static int make_current(int mode, const std::string& name) {
        const std::string q = fixed(name, 27);
        int ier = -1;
        const int r = dmccev(&mode, q.data(), &ier, 27);
        EXPECT_EQ(r != 0, ier != 0);
        return ier;
    }
    // The owner is the part of the current entry before the dot, or the whole name if it has no
    // dot: E3 gives E3.
    static std::string owner() {
        char o[8];
        int ier = -1;
        EXPECT_EQ(dmcqow(o, &ier, 8), 0);
        return std::string(o, 8);
    }
    // Hands back ier only, so that callers can compare it with an injected code.
    static int restore() {
        const int one = 1;
        int ier = -1;
        dmcrev(&one, &ier);
        return ier;
    }
};

TEST_F(DmDictionary, DeclarationsNestAndRestore) {
    EXPECT_EQ(owner(), fixed("", 8));
    EXPECT_EQ(restore(), 0);  // nothing declared: nothing changes
    EXPECT_EQ(make_current(0, "E1."), 0);
    EXPECT_EQ(owner(), fixed("E1", 8));
    EXPECT_EQ(make_current(1, "E2.VELKA_MODEL"), 0);
    EXPECT_EQ(make_current(1, "E3"), 0);
    EXPECT_EQ(owner(), fixed("E3", 8));
    // Only the two entries made with mode 1 count; E1. was set with mode 0 and is what the second
    // restore comes back to.
    EXPECT_EQ(host::dmdict::declarations(), 2);
    EXPECT_EQ(restore(), 0);
    EXPECT_EQ(host::dmdict::current(), "E2.VELKA_MODEL");
    EXPECT_EQ(restore(), 0);
    EXPECT_EQ(owner(), fixed("E1", 8));
    EXPECT_EQ(make_current(0, "E4.T"), 0);
    EXPECT_EQ(make_current(0, "E1."), 0);
    // E1. was made current twice but is listed once, and the names keep the form they were given
    // in, with or without the dot.
    EXPECT_EQ(host::dmdict::registered(), (std::vector<std::string>{"E1.", "E2.VELKA_MODEL", "E3", "E4.T"}));
}

TEST_F(DmDictionary, RefusedNamesAndModesChangeNothing) {
    ASSERT_EQ(make_current(0, "E1."), 0);
    // In turn: no name, no owner before the dot, an owner of nine characters where eight fit, and
    // a blank inside the owner.
    for (const char* bad : {"", ".T", "NINECHARS.T", "E 1.T"}) {
        EXPECT_EQ(make_current(1, bad), host::dmdict::kBadName) << bad;
    }
    EXPECT_EQ(make_current(2, "E2."), host::dmdict::kBadMode);
    const int zero = 0;
    int ier = 0;
    EXPECT_EQ(dmcrev(&zero, &ier), 1);
    EXPECT_EQ(ier, host::dmdict::kBadMode);
    host::journal::fail("DMCCEV", 77);
    EXPECT_EQ(make_current(0, "E2."), 77);
    host::journal::fail("DMCREV", 78);
    EXPECT_EQ(restore(), 78);
    // Neither the refused calls nor the two injected failures moved the current entry or left a
    // declaration behind.
    EXPECT_EQ(host::dmdict::current(), "E1.");
    EXPECT_EQ(host::dmdict::declarations(), 0);
}

TEST_F(DmDictionary, ProjectListSplit) {
    struct Case {
        std::string value;
        int max;
        int ier;
        std::vector<std::string> names;
    };
    // One character more than the 27-byte name field holds.
    const std::string long_name(28, 'N');
    // Blanks and commas separate names, alone or in runs. An error keeps the names found before
    // it: A B C with room for two gives A and B, a count of 2 and kTooManyNames.
    for (const Case& k : {Case{"  E1.PROJ, E2   E3.X ", 100, 0, {"E1.PROJ", "E2", "E3.X"}},
                          Case{"", 100, 0, {}}, Case{"A B C", 2, host::dmdict::kTooManyNames, {"A", "B"}},
                          Case{"A " + long_name, 100, host::dmdict::kBadName, {"A"}}}) {
        SCOPED_TRACE(k.value);
        // Filled with x so that the blanks after a name must have been written by the call.
        std::vector<char> names(27 * 100, 'x');
        unsigned char dbca[720] = {};
        int count = -1, ier = -1;
        EXPECT_EQ(dmrcpj2(k.value.data(), &k.max, names.data(), &count, dbca, &ier, k.value.size(), names.size()),
                  k.ier ? 1 : 0);
        EXPECT_EQ(ier, k.ier);
        // The area carries the same code as ier, big-endian at byte 8.
        EXPECT_EQ(int(host::load_be32(dbca + 8)), k.ier);
        ASSERT_EQ(count, int(k.names.size()));
        for (int i = 0; i < count; ++i) EXPECT_EQ(std::string(&names[27 * std::size_t(i)], 27), fixed(k.names[std::size_t(i)], 27));
    }
}

TEST_F(DmDictionary, NamesValuesAndLookups) {
    // The name field is both input and output: a known logical name is replaced by its value, and
    // an unknown one such as E7 comes back as it was. The length leaves out the padding.
    host::dmdict::set_environment("VELKA", "Q1_2");
    char name[8];
    int len = -1, ier = -1;
    std::memcpy(name, "VELKA   ", 8);
    EXPECT_EQ(dmqdi1(name, &len, &ier, 8), 0);
    EXPECT_EQ(std::string(name, 8), fixed("Q1_2", 8));
    EXPECT_EQ(len, 4);
    std::memcpy(name, "E7      ", 8);
    EXPECT_EQ(dmqdi1(name, &len, &ier, 8), 0);
    EXPECT_EQ(std::string(name, 8), fixed("E7", 8));
    EXPECT_EQ(len, 2);

    host::dmdict::set_project_value("P1", ".MATERIAL", "STEEL");
    // Keys lie 80 bytes apart and values 16 apart, as the last two lengths of the call say. The
    // key without a value yields blanks in its own place and no error, so STEEL stays in the
    // second slot.
    const std::string keys = fixed(".ATTRIBUT", 80) + fixed(".MATERIAL", 80);
    char values[32];
    const int two = 2;
    unsigned char dbca[720] = {};
    EXPECT_EQ(dmbrst("P1      ", &two, keys.data(), values, dbca, &ier, 8, 80, 16), 0);
    EXPECT_EQ(std::string(values, 32), fixed("", 16) + fixed("STEEL", 16));
    host::journal::fail("DMBRST", 4711);
    EXPECT_EQ(dmbrst("P1      ", &two, keys.data(), values, dbca, &ier, 8, 80, 16), 1);
    EXPECT_EQ(ier, 4711);
    EXPECT_EQ(int(host::load_be32(dbca + 8)), 4711);

    char a[8], b[8], c[8];
    EXPECT_EQ(dmkrpj("PRJ     ", a, b, c, &ier, 8, 8, 8, 8), 1);
    EXPECT_EQ(ier, host::dmdict::kNoProject);
    host::dmdict::set_lookup("PRJ", "N1", "N2", "P1");
    EXPECT_EQ(dmkrpj("PRJ     ", a, b, c, &ier, 8, 8, 8, 8), 0);
    EXPECT_EQ(std::string(a, 8) + std::string(b, 8) + std::string(c, 8), fixed("N1", 8) + fixed("N2", 8) + fixed("P1", 8));

    make_current(0, "E5.T");
    host::dmdict::set_project("P1");
    // The three fields lie side by side without terminators, which lets them be compared as one
    // text of 24 bytes.
    char panel[3][8];
    dmqdic(panel[0], 8);
    dmqcma(panel[1], 8);
    dmqcpr(panel[2], 8);
    EXPECT_EQ(std::string(&panel[0][0], 24), fixed("Q1_2", 8) + fixed("E5", 8) + fixed("P1", 8));
}

}  // namespace
