// Design values to element values and back through the attribute tables of a standard.
#include <string>

#include <gtest/gtest.h>

#include "pipspc/tests/project_fixture.h"

namespace {

using Code = host::Fixed<8>;
using Text = host::Fixed<40>;

// Converts single values with pcld2e, from design to element value, and pcle2d, from element to
// design value, and compares every output. The helpers d2e and e2d fill the outputs with marks
// first, so a test can tell a value that was written from one left alone. Tests of special column
// rules replace a table of STDB and leave STDA as the fixture made it.
class ValueConversion : public ProjectFixture {
  protected:
    struct D2E {
        int result;
        int ier;
        std::string value;
    };
    D2E d2e(const char* standard, const char* attribute, int ikey, double rkey, std::string_view ckey) {
        const Code s(standard), a(attribute);
        const std::string key(ckey);
        // On a miss or failure the tests expect a blank value, so the routine must clear this text
        // itself. The -7 in ier likewise has to be overwritten.
        Code out("GARBAGE");
        int ier = -7;
        const int r = pcld2e(s.data(), a.data(), &ikey, &rkey, key.data(), out.data(), &ier, s.size(), a.size(),
                             key.size(), out.size());
        return {r, ier, std::string(out.text())};
    }
    struct E2D {
        int result;
        int ier;
        char type;
        int ivalue;
        double rvalue;
        std::string cvalue;
    };
    // rvalue works both ways: it goes in as the search value for walls and comes back as the
    // design value of a real column. The text keeps GARBAGE whenever the routine writes no
    // character value.
    E2D e2d(const char* standard, const char* attribute, const char* key, double rvalue = 0.0) {
        const Code s(standard), a(attribute), k(key);
        Text c("GARBAGE");
        char type = '?';
        int ivalue = -1, ier = -7;
        const int r = pcle2d(s.data(), a.data(), k.data(), &ivalue, &rvalue, c.data(), &type, &ier, s.size(), a.size(),
                             k.size(), c.size(), 1);
        return {r, ier, type, ivalue, rvalue, std::string(c.text())};
    }
};

TEST_F(ValueConversion, DesignValueGivesTheElementValueByTheKeyColumnsType) {
    // All three keys are passed each time and the type of the design column decides which one
    // counts. In the row with 300 and "R150" the integer wins and gives R300. A value not in the
    // table gives ier 3, an unknown standard ier 1, both with a blank value and result 0.
    struct Case {
        const char* standard;
        const char* attribute;
        int ikey;
        double rkey;
        const char* ckey;
        int ier;
        const char* value;
    } cases[] = {
        {"STDA", "PRJSIZE", 0, 0, "DN50", 0, "S050"},
        {"STDB", "PRJSIZE", 0, 0, "DN15", 0, "S015"},
        // Only the column's 8 characters count.
        {"STDA", "PRJENDS", 0, 0, "BUTTWELD AND MORE", 0, "BW"},
        {"STDA", "PRJRATNG", 300, 0, "R150", 0, "R300"},
        {"STDA", "PRJWALL", 0, 6.35, "", 0, "   6.350"},
        {"STDA", "PRJSIZE", 0, 0, "DN65", 3, ""},
        {"STDA", "PRJRATNG", 900, 0, "", 3, ""},
        {"STDB", "PRJSIZE", 0, 0, "DN100", 3, ""},
        {"NOSUCH", "PRJSIZE", 0, 0, "DN50", 1, ""},
    };
    for (const Case& c : cases) {
        const D2E r = d2e(c.standard, c.attribute, c.ikey, c.rkey, c.ckey);
        EXPECT_EQ(r.result, 0) << c.standard << " " << c.attribute << " " << c.ckey;
        EXPECT_EQ(r.ier, c.ier) << c.standard << " " << c.attribute << " " << c.ckey;
        EXPECT_EQ(r.value, c.value) << c.standard << " " << c.attribute << " " << c.ckey;
    }
}

TEST_F(ValueConversion, RealKeysMatchWithinTheSinglePrecisionTolerance) {
    // With a wall of 0.0 in the table, the key passed is itself the difference being tested.
    table(p_.stdb, "PRJWALL", {reals("WALL", {0.0}), texts("ENC_WALL", {"ZERO"}, "C008")});
    // The limit belongs to the match: a difference of exactly this size still finds the row, on
    // either side of zero.
    const double limit = static_cast<double>(1.0E-4f);
    EXPECT_EQ(d2e("STDB", "PRJWALL", 0, limit, "").value, "ZERO");
    EXPECT_EQ(d2e("STDB", "PRJWALL", 0, -limit, "").value, "ZERO");
    // The double 1.0E-4 lies just above the single-precision limit.
    EXPECT_EQ(d2e("STDB", "PRJWALL", 0, 1.0E-4, "").ier, 3);
    EXPECT_EQ(d2e("STDB", "PRJWALL", 0, 1.5E-4, "").ier, 3);
}

TEST_F(ValueConversion, KeyColumnRules) {
    // The later of two design columns is the key; the first matching row wins; the key length
    // comes from the column type with its blanks ignored.
    table(p_.stdb, "PRJSIZE",
          {texts("NOM_SIZE", {"AAA", "BBB", "BBB"}, "C 3 "), texts("ENC_SIZE", {"E1", "E2", "E3"}, "C008"),
           texts("NOM_SIZE", {"BBBX", "CCC", "BBB"}, "C 3 ")});
    // The key is cut to BBB, and so is BBBX in the first row of the later column, which gives E1.
    // Had the first NOM_SIZE column been the key, the answer would be E2.
    EXPECT_EQ(d2e("STDB", "PRJSIZE", 0, 0, "BBBZZZ").value, "E1");
    EXPECT_EQ(d2e("STDB", "PRJSIZE", 0, 0, "CCC").value, "E2");
    // AAA stands only in the earlier column, which is not searched.
    EXPECT_EQ(d2e("STDB", "PRJSIZE", 0, 0, "AAA").ier, 3);
    // A key column of no known type never matches.
    table(p_.stdb, "PRJSIZE", {texts("NOM_SIZE", {"AAA"}, "X008"), texts("ENC_SIZE", {"E1"}, "C008")});
    EXPECT_EQ(d2e("STDB", "PRJSIZE", 0, 0, "AAA").ier, 3);
    // A character length of 0 matches the first row whatever the key.
    table(p_.stdb, "PRJSIZE", {texts("NOM_SIZE", {"AAA", "BBB"}, "C000"), texts("ENC_SIZE", {"E1", "E2"}, "C008")});
    EXPECT_EQ(d2e("STDB", "PRJSIZE", 0, 0, "BBB").value, "E1");
}

// jele_current keeps the element number of the last standard used. GJ0EAD is the lookup by name,
// so its count shows whether the kept number was reused: the second call for STDA adds none, the
// change to STDB adds one.
TEST_F(ValueConversion, TheStandardIsLookedUpOnceAndAgainWhenItsElementIsGone) {
    host::journal::record(true);
    EXPECT_EQ(d2e("STDA", "PRJSIZE", 0, 0, "DN20").value, "S020");
    EXPECT_EQ(jele_current, p_.stda);
    EXPECT_EQ(d2e("STDA", "PRJSIZE", 0, 0, "DN25").value, "S025");
    EXPECT_EQ(host::journal::count("GJ0EAD"), 1);
    EXPECT_EQ(d2e("STDB", "PRJSIZE", 0, 0, "DN25").value, "S025");
    EXPECT_EQ(jele_current, p_.stdb);
    EXPECT_EQ(host::journal::count("GJ0EAD"), 2);

    // The cached standard deleted and made again under the same name.
    ASSERT_EQ(host::objects::remove({kDocument, p_.stdb}), 0);
    host::objects::checkpoint();
    const int again = standard("STDB", false);
    host::objects::checkpoint();
    // The first STDB has no DN100, so S100 can only come from the new element.
    EXPECT_EQ(d2e("STDB", "PRJSIZE", 0, 0, "DN100").value, "S100");
    EXPECT_EQ(jele_current, again);
    EXPECT_EQ(host::journal::count("GJ0EAD"), 3);
    // Meeting the deleted element must not leave an error pending for the next host call.
    EXPECT_EQ(host::pending_error(), 0);
}

TEST_F(ValueConversion, AFailingHostServiceEndsTheConversionWithTheHostsCode) {
    for (const char* routine : {"GJ0EAD", "PU2G2A", "GJ0PIG", "GJ0AOJ", "GUSREA"}) {
        host::journal::fail(routine, 4711);
        const D2E r = d2e("STDA", "PRJSIZE", 0, 0, "DN50");
        EXPECT_EQ(r.result, 1) << routine;
        EXPECT_EQ(r.ier, 4711) << routine;
        EXPECT_EQ(r.value, "") << routine;
        host::journal::reset();
        // Without a kept standard the next round starts with the lookup again, so that every round
        // runs the full path to its failing routine.
        jele_current = 0;
    }
}

TEST_F(ValueConversion, ElementValueGivesTheDesignValueOfItsType) {
    E2D r = e2d("STDA", "PRJSIZE", "S050");
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.ier, 0);
    EXPECT_EQ(r.type, 'C');
    EXPECT_EQ(r.cvalue, "DN50");
    r = e2d("STDA", "PRJRATNG", "R600");
    EXPECT_EQ(r.type, 'I');
    EXPECT_EQ(r.ivalue, 600);
    // Only the output that belongs to the returned type is written, so callers must look at type
    // before reading a value.
    EXPECT_EQ(r.cvalue, "GARBAGE");
    // The wall is searched by the real written "(F8.3)", not by the key passed.
    r = e2d("STDA", "PRJWALL", "S999", 6.35);
    EXPECT_EQ(r.ier, 0);
    EXPECT_EQ(r.type, 'R');
    EXPECT_DOUBLE_EQ(r.rvalue, 6.35);
    // The text matches a wall in the table but the real 5.0 does not, and the real decides.
    r = e2d("STDA", "PRJWALL", "   6.350", 5.0);
    EXPECT_EQ(r.ier, 3);

    struct Miss {
        const char* standard;
        const char* attribute;
        const char* key;
        int ier;
    } misses[] = {{"STDA", "PRJSIZE", "S999", 3}, {"NOSUCH", "PRJSIZE", "S050", 1}, {"STDB", "PRJSIZE", "S100", 3}};
    for (const Miss& m : misses) {
        // A miss leaves the text output as it was, whereas pcld2e blanks its value.
        r = e2d(m.standard, m.attribute, m.key);
        EXPECT_EQ(r.result, 0) << m.standard << " " << m.key;
        EXPECT_EQ(r.ier, m.ier) << m.standard << " " << m.key;
        EXPECT_EQ(r.cvalue, "GARBAGE") << m.standard << " " << m.key;
    }
}

TEST_F(ValueConversion, ElementValueSearchFirstRowWinsAndADesignColumnWithoutValuesIsAMiss) {
    // Both rows carry the element value E, and the first one supplies ONE.
    table(p_.stdb, "PRJSIZE", {texts("NOM_SIZE", {"ONE", "TWO"}, "C008"), texts("ENC_SIZE", {"E", "E"}, "C008")});
    EXPECT_EQ(e2d("STDB", "PRJSIZE", "E").cvalue, "ONE");
    // The element value is found, but there is no design column to take a value from, so this
    // counts as a miss and not as a failure.
    table(p_.stdb, "PRJSIZE", {texts("ENC_SIZE", {"E"}, "C008")});
    EXPECT_EQ(e2d("STDB", "PRJSIZE", "E").ier, 3);
}

TEST_F(ValueConversion, ElementValueHostFailures) {
    for (const char* routine : {"GTBSUI", "PU2G2A", "GTBSAE", "GTBRAE", "GJ0PIG", "GJ0ART", "GUSREA"}) {
        host::journal::fail(routine, 815);
        const E2D r = e2d("STDA", "PRJSIZE", "S050");
        EXPECT_EQ(r.result, 1) << routine;
        EXPECT_EQ(r.ier, 815) << routine;
        // The fault is dropped before the next round, so each code 815 comes from the routine
        // named.
        host::journal::reset();
    }
}

}  // namespace
