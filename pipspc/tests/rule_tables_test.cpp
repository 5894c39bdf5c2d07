// The weld, shop-fabrication and pipe-dimension rules, loaded once into their areas and looked up.
#include <array>
#include <string>

#include <gtest/gtest.h>

#include "pipspc/tests/project_fixture.h"

namespace {

using Code = host::Fixed<8>;
using Text = host::Fixed<40>;

// The helpers preset the outputs with values that no case expects, so a miss has to clear them to
// pass. A rule table, once loaded, stays in its named area between the calls of one test, so the
// order of calls matters: a later lookup may use the held rows instead of reading the project
// again. SetUp and TearDown reset the piping state, which keeps one test's areas out of the next.
class RuleTables : public ProjectFixture {
  protected:
    struct Weld {
        int result, ier;
        std::string type;
        double wall1, wall2;
    };
    // Standards and ends are each passed as the address of the first of two adjacent 40-character
    // texts, one per side of the joint. The walls are read back after the call because the routine
    // may change them.
    Weld weld(int mode, const char* end1, const char* end2, double wall1, double wall2, const char* site = "SHOP",
              const char* table = "WELD-RULES", const char* standard2 = "STDA") {
        std::array<Text, 2> standards{Text("STDA"), Text(standard2)}, ends{Text(end1), Text(end2)};
        const Text t(table), s(site);
        double walls[2] = {wall1, wall2};
        Text type("GARBAGE");
        int ier = -7;
        const int r = ptbswld(&mode, standards[0].data(), t.data(), s.data(), ends[0].data(), walls, type.data(), &ier,
                              40, 40, 40, 40, 40);
        return {r, ier, std::string(type.text()), walls[0], walls[1]};
    }
    struct Range {
        int result, ier;
        std::string smallest, largest;
    };
    // The smallest and largest size are separate outputs, since one can be found while the other
    // is not.
    Range shop(int mode, const char* end, const char* standard = "STDA", const char* table = "SHOP-RULES") {
        const Code s(standard), e(end);
        const Text t(table);
        Text lo("GARBAGE"), hi("GARBAGE");
        int ier = -7;
        const int r = ptbsfab(&mode, s.data(), t.data(), e.data(), lo.data(), hi.data(), &ier, 8, 40, 8, 40, 40);
        return {r, ier, std::string(lo.text()), std::string(hi.text())};
    }
    struct Dim {
        int result, ier;
        double od, wall;
    };
    Dim dim(int mode, const char* size, const char* schedule, const char* standard = "STDA") {
        const Text s(standard), z(size), c(schedule);
        double od = -1, wall = -1;
        int ier = -7;
        const int r = ptbsdim(&mode, s.data(), z.data(), c.data(), &od, &wall, &ier, 40, 40, 40);
        return {r, ier, od, wall};
    }
    // Result and ier are folded into one number: a result of 0 gives ier itself, any other gives
    // 1000 + ier. So 1444 is a failure with ier 444, and 999 one with ier -1.
    int load(int keep, const char* table, const char* name) {
        const Code t(table);
        const Text n(name);
        int ier = -7;
        const int r = ptbtini(&keep, t.data(), n.data(), &ier, t.size(), n.size());
        return r ? 1000 + ier : ier;
    }
    // The tolerance is asked from the host rather than written as a number, so the edge cases of
    // the walls follow its setting. Of the five values only the second is used.
    double point_tolerance() {
        double c, p, i, s, d;
        int ier = 0;
        const int model = 1;
        girtol(&model, &c, &p, &i, &s, &d, &ier);
        return p;
    }
};

TEST_F(RuleTables, WeldTypeOfAJoint) {
    const double tol = point_tolerance();
    // The thinner wall must lie in the row's range, widened by the point tolerance: for BW to SW,
    // up to 5, a wall of 5 + tol still fits and 5 + 2 tol does not. A wall of 0 does not count as
    // the thinner one, so 0 and 4 are tested as 4 and match, while 0 and 6 are tested as 6 and
    // miss. Mode 1 takes ends as element codes. Mode 2 takes design values and translates them,
    // with ier 3 for an unknown one, and mode 3 gives ier 5.
    struct Case {
        int mode;
        const char *end1, *end2;
        double wall1, wall2;
        const char* site;
        int ier;
        const char* type;
    } cases[] = {
        {1, "BW", "BW", 6.0, 4.0, "SHOP", 0, "BUTT"},
        {1, "SW", "BW", 3.0, 3.0, "SHOP", 0, "SOCKET"},  // the row's ends in the other order
        {1, "BW", "SW", 5.0 + tol, 9.0, "SHOP", 0, "SOCKET"},
        {1, "BW", "SW", 5.0 + 2 * tol, 9.0, "SHOP", -1, ""},
        {1, "BW", "SW", 0.0, 4.0, "SHOP", 0, "SOCKET"},
        {1, "BW", "SW", 0.0, 6.0, "SHOP", -1, ""},
        {1, "BW", "SW", 3.0, 3.0, "FIELD", 0, "FIELD-SOCKET"},
        {1, "BW", "SW", 3.0, 3.0, "FIELD SHOP", -1, ""},
        {1, "FL", "BW", 3.0, 3.0, "SHOP", -1, ""},
        {2, "BUTTWELD", "SOCKETWD", 3.0, 3.0, "SHOP", 0, "SOCKET"},
        {2, "BUTTWELD", "WELDED", 3.0, 3.0, "SHOP", 3, ""},
        {3, "BW", "BW", 3.0, 3.0, "SHOP", 5, ""},
    };
    for (const Case& c : cases) {
        const Weld w = weld(c.mode, c.end1, c.end2, c.wall1, c.wall2, c.site);
        EXPECT_EQ(w.result, 0) << c.end1 << " " << c.end2 << " " << c.wall1;
        EXPECT_EQ(w.ier, c.ier) << c.end1 << " " << c.end2 << " " << c.wall1;
        EXPECT_EQ(w.type, c.type) << c.end1 << " " << c.end2 << " " << c.wall1;
    }
    // The thinner wall is handed back for both; a wall of 0 leaves both as they were.
    Weld w = weld(1, "BW", "BW", 6.0, 4.0);
    EXPECT_EQ(w.wall1, 4.0);
    EXPECT_EQ(w.wall2, 4.0);
    w = weld(1, "BW", "BW", 0.0, 4.0);
    EXPECT_EQ(w.wall1, 0.0);
    EXPECT_EQ(w.wall2, 4.0);
    EXPECT_EQ(current(), kOtherDocument);
}

TEST_F(RuleTables, ATableIsReadOnceAndReloadedForAnotherName) {
    host::journal::record(true);
    EXPECT_EQ(weld(1, "BW", "BW", 3, 3).type, "BUTT");
    // The count after the first lookup is the cost of loading. The second lookup asks for other
    // ends in the same table and must add no read to it.
    const int reads = host::journal::count("GTBRAE");
    EXPECT_GT(reads, 0);
    EXPECT_EQ(weld(1, "BW", "SW", 3, 3).type, "SOCKET");
    EXPECT_EQ(host::journal::count("GTBRAE"), reads);
    // The set-up document is entered once for both lookups, since the second is answered from the
    // area alone.
    EXPECT_EQ(host::journal::count("PSUSSM"), 1);
    // The names differ only after their 8th character.
    EXPECT_EQ(weld(1, "BW", "BW", 15, 15, "SHOP", "WELD-RULES-2").type, "BUTT-2");
    EXPECT_EQ(host::journal::count("PSUSSM"), 2);
    // The way back has to work too: the area now holds WELD-RULES-2, whose only row would answer
    // BUTT-2.
    EXPECT_EQ(weld(1, "BW", "BW", 3, 3).type, "BUTT");
    EXPECT_TRUE(host::piping::area_exists("RF0_WELD"));
}

TEST_F(RuleTables, MissingAndEmptyTablesAreMisses) {
    // WELD-EMPTY has all the rule columns but no row, while WELD-NONE is no table at all. The
    // caller sees the same for both, result 0 and ier -1.
    const int empty = project_table("WLDTABLE", "WELD-EMPTY");
    table(empty, "PRJWRULS", {texts("FABSITE", {}), texts("ENDS1", {}), texts("ENDS2", {}), reals("WALL1", {}),
                              reals("WALL2", {}), texts("WELDTYPE", {})});
    for (const char* name : {"WELD-EMPTY", "WELD-NONE"}) {
        const Weld w = weld(1, "BW", "BW", 3, 3, "SHOP", name);
        EXPECT_EQ(w.result, 0) << name;
        EXPECT_EQ(w.ier, -1) << name;
    }
    EXPECT_EQ(shop(11, "BW", "STDA", "SHOP-NONE").ier, -1);
    EXPECT_EQ(dim(1, "S050", "S40", "NOSUCH").ier, -1);
    EXPECT_EQ(current(), kOtherDocument);
}

TEST_F(RuleTables, ARowCountBeyondWhatTheAreaCanHoldIsAMiss) {
    // This first lookup puts the table into the area, which must be there before its row count can
    // be overwritten.
    ASSERT_EQ(weld(1, "BW", "BW", 3, 3).type, "BUTT");
    // The held table's row count damaged: so large that its field's length leaves the integer range.
    for (const int damaged : {100000000, 1000000000}) {
        const Code area("RF0_WELD");
        // Operation 3 writes a field of the area and operation 2 reads one. Field 2 is the row
        // count, itself a single big-endian integer, hence one row here.
        int op = 3, field = 2, rows = 1, ier = 0;
        host::be_i32 n(damaged);
        ASSERT_EQ(ptbtdat(area.data(), &op, &field, &rows, &n, &ier, area.size()), 0);
        // The held name still matches, so the lookup works on the damaged area. A fresh load would
        // have restored the count and found BUTT. With 40-byte texts, 100000000 rows would take
        // 4000000000 bytes, beyond the 2147483647 of a 32-bit integer.
        const Weld w = weld(1, "BW", "BW", 3, 3);
        EXPECT_EQ(w.ier, -1) << damaged;
        EXPECT_EQ(w.type, "") << damaged;
        // The area refuses the count itself.
        op = 2;
        field = 3;
        rows = damaged;
        std::string buffer(400, ' ');
        // The buffer holds only 400 bytes, so the count has to be refused before anything is
        // copied into it.
        EXPECT_EQ(ptbtdat(area.data(), &op, &field, &rows, buffer.data(), &ier, area.size()), 1) << damaged;
    }
}

TEST_F(RuleTables, LoadingKeepsOrReplacesTheArea) {
    EXPECT_EQ(load(1, "PRJWRULS", "WELD-RULES"), 0);
    // With 1 an area that holds another table is kept and the call reports 591. With 2 the area is
    // replaced.
    EXPECT_EQ(load(1, "PRJWRULS", "WELD-RULES-2"), 591);
    EXPECT_EQ(load(2, "PRJWRULS", "WELD-RULES-2"), 0);
    Text held;
    int ier = 0, rows = 0;
    const int read = 2, name = 1, count = 2;
    ASSERT_EQ(ptbtdat(Code("RF0_WELD").data(), &read, &name, &rows, held.data(), &ier, 8), 0);
    // The full name is compared, as the first 8 characters are the same for both weld tables.
    EXPECT_EQ(held.text(), "WELD-RULES-2");
    host::be_i32 n;
    ASSERT_EQ(ptbtdat(Code("RF0_WELD").data(), &read, &count, &rows, &n, &ier, 8), 0);
    EXPECT_EQ(rows, 1);
    // No such table: nothing is left behind.
    EXPECT_EQ(load(2, "PRJSRULS", "SHOP-NONE"), 999);
    EXPECT_FALSE(host::piping::area_exists("RF0_SFAB"));
    EXPECT_EQ(current(), kOtherDocument);
}

TEST_F(RuleTables, FailuresWhileLoadingLeaveNoAreaAndPutTheDocumentBack) {
    for (const char* routine :
         {"PSUSSM", "GJ0ESX", "GJ0PIG", "GTBRAE", "GJ0ART", "GIALCN", "PU3XXAA"}) {
        // PU3XXAA fails only on its fifth call, so the load is already well under way and what it
        // has built so far must be removed as well.
        host::journal::fail(routine, 444, routine == std::string("PU3XXAA") ? 5 : 1);
        EXPECT_EQ(load(2, "PRJWRULS", "WELD-RULES"), 1444) << routine;
        EXPECT_FALSE(host::piping::area_exists("RF0_WELD")) << routine;
        EXPECT_EQ(current(), kOtherDocument) << routine;
        host::journal::reset();
    }
    // Inside a lookup a failed load is a miss; tolerances and the work array are the lookup's own.
    host::journal::fail("GTBRAE", 445);
    // The loop left no area, so this lookup has to load and meets the failure there.
    EXPECT_EQ(weld(1, "BW", "BW", 3, 3).ier, -1);
    host::journal::fail("GIRTOL", 446);
    Weld w = weld(1, "BW", "BW", 3, 3);
    EXPECT_EQ(w.result, 1);
    EXPECT_EQ(w.ier, 446);
    host::journal::fail("GIALCN", 447, 2);
    w = weld(1, "BW", "BW", 3, 3);
    EXPECT_EQ(w.result, 1);
    // A failure within the load would come back as a miss with ier -1. Result 1 with the host's
    // code 447 shows that this GIALCN call is the lookup's own.
    EXPECT_EQ(w.ier, 447);
}

// A column of the project's rules in another type than the area keeps is refused with the load:
// an integer weld type was taken into the weld type as its bytes.
TEST_F(RuleTables, AColumnOfAnotherTypeIsRefusedWithTheLoad) {
    // Each pair holds the same column twice, first in a type the area does not take and then as
    // the fixture built it, so that the next pair starts from an intact table.
    const std::pair<host::objects::TableColumn, host::objects::TableColumn> cases[] = {
        {integers("WELDTYPE", {1, 2, 3}), texts("WELDTYPE", {"BUTT", "SOCKET", "FIELD-SOCKET"})},
        {texts("WALL2", {"10", "5", "10"}), reals("WALL2", {10.0, 5.0, 10.0})}};
    for (const auto& [bad, good] : cases) {
        SCOPED_TRACE(bad.name);
        host::objects::set_table_column(kDocument, p_.weld, "PRJWRULS", bad);
        EXPECT_EQ(load(2, "PRJWRULS", "WELD-RULES"), 1000 + host::objects::err::kBadValue);
        EXPECT_FALSE(host::piping::area_exists("RF0_WELD"));
        EXPECT_EQ(current(), kOtherDocument);
        guerjo();
        // Inside a lookup a failed load is a miss.
        const Weld w = weld(1, "BW", "BW", 3, 3);
        EXPECT_EQ(w.result, 0);
        EXPECT_EQ(w.ier, -1);
        EXPECT_EQ(w.type, "");
        guerjo();
        host::objects::set_table_column(kDocument, p_.weld, "PRJWRULS", good);
        // The refused loads must leave nothing behind that stops a later one: once the column is
        // put right, the next lookup loads the table by itself.
        EXPECT_EQ(weld(1, "BW", "BW", 3, 3).type, "BUTT");
    }
}

TEST_F(RuleTables, ShopFabricationRange) {
    // The tens digit of the mode says how the end is given, 1 as an element code and 2 as a design
    // value. The units digit says how the sizes come back, 1 as codes and 2 as design values. For
    // BW the row gives S050 and S100. STDB ends at S050, so in mode 12 the smallest becomes DN50,
    // the largest stays blank and ier is 4.
    struct Case {
        int mode;
        const char *end, *standard;
        int ier;
        const char *smallest, *largest;
    } cases[] = {
        {11, "BW", "STDA", 0, "S050", "S100"},  {12, "BW", "STDA", 0, "DN50", "DN100"},
        {21, "SOCKETWD", "STDA", 0, "S015", "S025"}, {22, "SOCKETWD", "STDA", 0, "DN15", "DN25"},
        {12, "BW", "STDB", 4, "DN50", ""},      {11, "FL", "STDA", -1, "", ""},
        {21, "WELDED", "STDA", 3, "", ""},      {13, "BW", "STDA", 5, "", ""},
    };
    for (const Case& c : cases) {
        const Range r = shop(c.mode, c.end, c.standard);
        EXPECT_EQ(r.result, 0) << c.mode << " " << c.end;
        EXPECT_EQ(r.ier, c.ier) << c.mode << " " << c.end;
        EXPECT_EQ(r.smallest, c.smallest) << c.mode << " " << c.end;
        EXPECT_EQ(r.largest, c.largest) << c.mode << " " << c.end;
    }
}

TEST_F(RuleTables, PipeDimensionsOfASizeAndSchedule) {
    // A blank schedule matches only the row whose schedule is blank: S050 then gives a wall of
    // 5.54, although the S40 row with 3.91 comes first. Sizes must match whole, so S05 finds
    // nothing. In mode 2 a size or schedule the standard cannot translate gives ier 3, while a
    // code without a row gives -1.
    struct Case {
        int mode;
        const char *size, *schedule;
        int ier;
        double od, wall;
    } cases[] = {
        {1, "S050", "S40", 0, 60.3, 3.91}, {1, "S050", "", 0, 60.3, 5.54},  {2, "DN100", "SCH40", 0, 114.3, 6.02},
        {2, "DN50", "", 0, 60.3, 5.54},    {1, "S020", "S40", -1, 0, 0},    {1, "S05", "S40", -1, 0, 0},
        {2, "DN65", "SCH40", 3, 0, 0},     {2, "DN50", "SCH160", 3, 0, 0}, {3, "S050", "S40", 5, 0, 0},
    };
    for (const Case& c : cases) {
        const Dim d = dim(c.mode, c.size, c.schedule);
        EXPECT_EQ(d.result, 0) << c.size << " " << c.schedule;
        EXPECT_EQ(d.ier, c.ier) << c.size << " " << c.schedule;
        // Exact comparison of the reals works because the values come back as they were stored,
        // without arithmetic.
        EXPECT_EQ(d.od, c.od) << c.size << " " << c.schedule;
        EXPECT_EQ(d.wall, c.wall) << c.size << " " << c.schedule;
    }
    EXPECT_EQ(current(), kOtherDocument);
    host::journal::fail("GJ0AOJ", 31);
    const Dim d = dim(2, "DN50", "");
    // A host failure here is a real failure with its own code, not a miss, and the earlier
    // document must be current again all the same.
    EXPECT_EQ(d.result, 1);
    EXPECT_EQ(d.ier, 31);
    EXPECT_EQ(current(), kOtherDocument);
}

}  // namespace
