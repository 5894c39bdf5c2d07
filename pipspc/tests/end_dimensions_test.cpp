// Dimensions and bolting of a part end from the standard's end-dimension table.
#include <array>
#include <string>

#include <gtest/gtest.h>

#include "pipspc/tests/project_fixture.h"

namespace {

// Fills an end-dimension table for one standard and calls ptbedim with an end, a rating and a
// size, given as codes or as design values. lookup() presets every output, makes the call and
// checks that the other document is still current. The tests then compare the five real values,
// the bolt count, the result and the code. In each case without an answer the outputs must be
// zero, whether the key was not found, a column had the wrong type or a host service failed.
class EndDimensions : public ProjectFixture {
  protected:
    void SetUp() override {
        ProjectFixture::SetUp();
        // Rows one and two have the same three keys, and the 999 and 1 values of the second must
        // never come back. The butt-weld row has a blank size, which only a blank size finds. The
        // table name has two trailing blanks here and none where a column is exchanged below, and
        // both have to mean the same table.
        table(p_.stda, "ENDDIM  ",
              {texts("ENDS", {"FL", "FL", "FL", "BW"}, "C008"), texts("RATG", {"R150", "R150", "R300", "R150"}, "C008"),
               texts("SIZE", {"S050", "S050", "S050", ""}, "C008"), reals("END_DIAM", {165, 999, 190, 10}),
               reals("END_THK", {18, 1, 20, 2}), reals("END_OFF", {3, 1, 4, 0.5}), integers("BLT_CNT", {4, 1, 8, 0}),
               reals("BLT_LEN", {70, 1, 85, 0}), reals("BLT_DIAM", {16, 1, 20, 0})});
    }
    struct End {
        int result, ier;
        std::array<double, 5> values;  // diameter, thickness, offset, bolt length, bolt diameter
        int bolts;
    };
    static End lookup(int mode, const char* end, const char* rating, const char* size, const char* standard = "STDA") {
        const host::Fixed<8> s(standard);
        const host::Fixed<40> e(end), r(rating), z(size);
        End out{};
        // No expected answer holds -1, so the zeros compared later prove that ptbedim cleared its
        // outputs.
        out.values.fill(-1);
        out.bolts = -1;
        out.ier = -9;
        // The bolt count sits between the offset and the bolt length in the argument order, so
        // values[3] and values[4] follow out.bolts.
        out.result = ptbedim(&mode, s.data(), e.data(), r.data(), z.data(), &out.values[0], &out.values[1],
                             &out.values[2], &out.bolts, &out.values[3], &out.values[4], &out.ier, 8, 40, 40, 40);
        EXPECT_EQ(current(), kOtherDocument);
        return out;
    }
};

TEST_F(EndDimensions, TheFirstRowOfTheThreeKeysGivesTheValues) {
    using V = std::array<double, 5>;
    const V none{0, 0, 0, 0, 0};
    // All of these give result 0, and ier tells them apart: -1 for no matching row, 1 for an
    // unknown standard, 3 for a size that is not listed and 5 for a bad mode. For example,
    // FLANGED, 150 and DN50 in mode 2 stand for FL, R150 and S050 and so find the first row.
    struct Case {
        const char* what;
        int mode;
        const char* end;
        const char* rating;
        const char* size;
        const char* standard;
        int result, ier, bolts;
        V values;
    } cases[] = {
        {"design values, first of two rows", 2, "FLANGED", "150", "DN50", "STDA", 0, 0, 4, {165, 18, 3, 70, 16}},
        {"codes", 1, "FL", "R300", "S050", "STDA", 0, 0, 8, {190, 20, 4, 85, 20}},
        {"a blank size selects a blank one", 2, "BUTTWELD", "150", "", "STDA", 0, 0, 0, {10, 2, 0.5, 0, 0}},
        {"a rating no row carries", 1, "FL", "R600", "S050", "STDA", 0, -1, 0, none},
        {"a size the standard does not list", 2, "FLANGED", "150", "DN999", "STDA", 0, 3, 0, none},
        {"no such standard", 1, "FL", "R150", "S050", "STDX", 0, 1, 0, none},
        {"bad mode", 3, "FL", "R150", "S050", "STDA", 0, 5, 0, none},
    };
    for (const Case& c : cases) {
        const End e = lookup(c.mode, c.end, c.rating, c.size, c.standard);
        EXPECT_EQ(e.result, c.result) << c.what;
        EXPECT_EQ(e.ier, c.ier) << c.what;
        EXPECT_EQ(e.bolts, c.bolts) << c.what;
        EXPECT_EQ(e.values, c.values) << c.what;
    }
}

// A column of the table in another type than the value it gives is refused, not written over the
// value's smaller area.
TEST_F(EndDimensions, AColumnOfAnotherTypeIsRefused) {
    // Each pair holds the column in the wrong type and the proper one that is put back after the
    // check, so the second round starts from a sound table.
    const std::pair<host::objects::TableColumn, host::objects::TableColumn> cases[] = {
        {texts("BLT_CNT", {"FOUR", "ONE", "EIGHT", ""}), integers("BLT_CNT", {4, 1, 8, 0})},
        {integers("END_DIAM", {1, 2, 3, 4}), reals("END_DIAM", {165, 999, 190, 10})}};
    for (const auto& [bad, good] : cases) {
        SCOPED_TRACE(bad.name);
        host::objects::set_table_column(kDocument, p_.stda, "ENDDIM", bad);
        const End e = lookup(1, "FL", "R300", "S050");
        // A wrong column type counts as a failure with result 1, not as a row that was not found.
        EXPECT_EQ(e.result, 1);
        EXPECT_EQ(e.ier, host::objects::err::kBadValue);
        EXPECT_EQ(e.values, (std::array<double, 5>{0, 0, 0, 0, 0}));
        EXPECT_EQ(e.bolts, 0);
        guerjo();
        host::objects::set_table_column(kDocument, p_.stda, "ENDDIM", good);
        // The R300 row gives its 8 bolts again, so the refusal leaves nothing behind that would
        // disturb the next lookup.
        EXPECT_EQ(lookup(1, "FL", "R300", "S050").bolts, 8);
    }
}

TEST_F(EndDimensions, FailingServicesLeaveZerosAndTheirCode) {
    for (const char* routine : {"PSUSSM", "GTBSUI", "GTBSAE", "GJ0ARI", "GUSREA"}) {
        host::journal::reset();
        host::journal::fail(routine, 713, routine == std::string("GJ0ARI") ? 4 : 1);
        const End e = lookup(1, "FL", "R150", "S050");
        EXPECT_EQ(e.result, 1) << routine;
        EXPECT_EQ(e.ier, 713) << routine;
        EXPECT_EQ(e.values, (std::array<double, 5>{0, 0, 0, 0, 0})) << routine;
        EXPECT_EQ(e.bolts, 0) << routine;
    }
}

}  // namespace
