// The generic select and the volume-column statements, on SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "host/errors/errors.h"
#include "spaceops/tests/space_session.h"

namespace {

using namespace sptest;

// Checks a select that returns each column as a stack of values and a stack of indicators, and two
// builders that write the text of a statement setting or clearing the six bounds of a volume. The
// fixture commits one part with three instances, enough to tell a row limit from the end of the
// data. The builders only fill a buffer, so the tests cut off the leading EXECUTE IMMEDIATE, run
// the rest and read the volume back.
const host::Bound<decltype(csbtsel)> tsel{"SPACEOPS", "CSBTSEL"};
const host::Bound<decltype(csbbvuc)> bvuc{"SPACEOPS", "CSBBVUC"};
const host::Bound<decltype(csbbvnc)> bvnc{"SPACEOPS", "CSBBVNC"};

class GenericSelect : public SpaceSession {
protected:
    void SetUp() override {
        open_structure();
        if (IsSkipped() || HasFatalFailure()) return;
        part("P1");
        for (const char* i : {"I1", "I2", "I3"}) instance("P1", i, "P2", moved(1, 2, 3));
        commit();
    }
    struct Got {
        int r = -1, ier = -1, rows = -1;
        std::vector<int> values, indicators;
    };
    // Packs the arguments at fixed widths: 18 characters for each column name, one after the
    // other, 30 for the table and 256 for the condition, whose used length goes separately. The
    // trailing numbers are the lengths of the character arguments. Handles start at -1, so a 0
    // afterwards was written by the call.
    Got select(const std::string& table, const std::vector<std::string>& columns, const std::string& cond, int max,
               const std::string& env = "") {
        Got g;
        std::string cols;
        for (const std::string& c : columns) cols += pad(c, 18);
        const std::string e = env.empty() ? env8_ : pad(env, 8), t = pad(table, 30), w = pad(cond, 256);
        const int mode = 0, n = int(columns.size()), len = int(cond.size()), spare = 0;
        g.values.assign(columns.size(), -1);
        g.indicators.assign(columns.size(), -1);
        g.r = tsel(&mode, e.data(), t.data(), cols.data(), &n, w.data(), &len, &spare, &max, &g.rows, g.values.data(),
                   g.indicators.data(), &g.ier, 8, t.size(), 18, w.size());
        return g;
    }
    // Reads element i, counted from 1, at the element size the stack reports, so trailing blanks
    // stay and a wrong width shows in the comparison.
    static std::string element(int stack, int i) {
        int size = 0, n = 0, e = 0;
        gusinf(&stack, &size, &n, &e);
        std::string s(std::size_t(size), '?');
        gusrea(&stack, &i, s.data(), &e);
        return s;
    }
    static void free(Got& g) {
        int e = 0;
        for (int& s : g.values) gusend(&s, &e);
        for (int& s : g.indicators) gusend(&s, &e);
    }
};

TEST_P(GenericSelect, RowsUpToTheMaximum) {
    struct Case {
        const char* cond;
        int max, rows;
    };
    // Case keeps only pointers into these strings, so they must outlive the loop.
    const std::string by_holder = "WHERE $COID=" + hexs(id("P1")), by_nobody = "WHERE $COID=" + hexs(id("NOBODY"));
    for (const Case& c : {Case{by_holder.c_str(), 999, 3}, Case{by_holder.c_str(), 2, 2}, Case{by_holder.c_str(), 0, 0},
                          Case{by_nobody.c_str(), 999, 0}}) {
        SCOPED_TRACE(std::string(c.cond) + " max " + std::to_string(c.max));
        Got g = select("$EXT", {"$COMPID", "$CONAME"}, c.cond, c.max);
        ASSERT_EQ(g.r, 0) << g.ier;
        EXPECT_EQ(g.rows, c.rows);
        // Without rows there are no stacks: each handle is 0, both for a maximum of 0 and for a
        // condition that meets nothing, and there is nothing to free.
        if (c.rows == 0) {
            EXPECT_EQ(g.values, (std::vector<int>{0, 0}));
            EXPECT_EQ(g.indicators, (std::vector<int>{0, 0}));
            continue;
        }
        EXPECT_EQ(element(g.values[0], 1), id("I1"));
        // The variable-length name comes back at its described length, blank-padded, without its length.
        EXPECT_EQ(element(g.values[1], 1), pad(env8_ + ".PART_LIST", 27));
        free(g);
    }
}

TEST_P(GenericSelect, RefusedAndFailingSelectsLeaveNoStacks) {
    // A quote in a table or column name is refused with 16410. NO_SUCH_COLUMN is well formed, so
    // that select gets past the name check and fails later, with a code that is only required not
    // to be 0.
    Got bad_name = select("PART'LIST", {"$COID"}, "", 9);
    EXPECT_EQ(bad_name.r, 1);
    EXPECT_EQ(bad_name.ier, 16410);
    Got bad_item = select("PART_LIST", {"$COID';--"}, "", 9);
    EXPECT_EQ(bad_item.r, 1);
    EXPECT_EQ(bad_item.ier, 16410);
    Got failing = select("PART_LIST", {"NO_SUCH_COLUMN"}, "", 9);
    EXPECT_EQ(failing.r, 1);
    EXPECT_NE(failing.ier, 0);
    EXPECT_EQ(failing.values, (std::vector<int>{0}));
    guerjo();
    // The cursor of the failed select was closed and purged: the next one runs.
    Got after = select("PART_LIST", {"$COID"}, "", 9);
    ASSERT_EQ(after.r, 0) << after.ier;
    // P1 is the one row of PART_LIST; P2 is only named by the instances.
    EXPECT_EQ(after.rows, 1);
    free(after);
}

TEST_P(GenericSelect, VolumeStatementsUpdateOrInsert) {
    const std::string cols = pad("XMIN", 18) + pad("XMAX", 18) + pad("YMIN", 18) + pad("YMAX", 18) + pad("ZMIN", 18) +
                             pad("ZMAX", 18);
    // The values cover a sign, zero, a small and a large exponent, and more digits than the twelve
    // the text keeps: 123456.789012345 is written as 0.123456789012E+06 and loses its last three
    // digits.
    const double v[6] = {-1.5, 100, 0, 2.5e-3, 1e12, 123456.789012345};
    char s[512];
    int end = 0, ier = -1;
    const std::string part_list = pad("PART_LIST", 18), boxes = pad("BOUNDING_BOX", 18);
    ASSERT_EQ(bvuc(id("P1").data(), kPartRow.data(), env8_.data(), part_list.data(), cols.data(), v, s, &end, &ier, 8,
                   8, 8, 18, 18, sizeof s),
              0);
    // end is the length of the statement within s; the string is cut there because s is not read
    // as a null-terminated text.
    const std::string update(s, std::size_t(end));
    // 25 characters for "EXECUTE IMMEDIATE UPDATE ", 27 for the environment, dot and table, and 5
    // for " SET ". It is an update because P1 already has its PART_LIST row.
    EXPECT_EQ(update.substr(0, 25 + 27 + 5), "EXECUTE IMMEDIATE UPDATE " + env8_ + "." + part_list + " SET ");
    EXPECT_NE(update.find(pad("XMIN", 18) + "=" + pad("-0.150000000000E+01", 25) + ","), std::string::npos) << update;
    EXPECT_NE(update.find(pad("ZMIN", 18) + "=" + pad(" 0.100000000000E+13", 25)), std::string::npos) << update;
    EXPECT_NE(update.find(pad("ZMAX", 18) + "=" + pad(" 0.123456789012E+06", 25)), std::string::npos) << update;
    EXPECT_EQ(update.substr(update.size() - 2), " ;");
    // "EXECUTE IMMEDIATE " is 18 characters long; what follows is the statement that exec takes.
    ASSERT_EQ(exec(update.substr(18)), 0);
    const auto back = volume("PART_LIST", id("P1"), kPartRow);
    ASSERT_TRUE(back.has_value());
    // -1.5 survives the decimal text exactly, so no tolerance is given; the last value gets 1e-6
    // because its digits were cut.
    EXPECT_NEAR((*back)[0], -1.5, 0);
    EXPECT_NEAR((*back)[3], 2.5e-3, 1e-15);
    EXPECT_NEAR((*back)[5], 123456.789012, 1e-6);

    // A BOUNDING_BOX row that is not there yet is inserted; then set to null with its map cleared.
    const std::string ref = pad("REF_XMIN", 18) + pad("REF_XMAX", 18) + pad("REF_YMIN", 18) + pad("REF_YMAX", 18) +
                            pad("REF_ZMIN", 18) + pad("REF_ZMAX", 18);
    ASSERT_EQ(bvuc(id("P1").data(), "CSB ENC ", env8_.data(), boxes.data(), ref.data(), v, s, &end, &ier, 8, 8, 8, 18,
                   18, sizeof s),
              0);
    const std::string insert(s, std::size_t(end));
    EXPECT_EQ(insert.substr(0, 30), "EXECUTE IMMEDIATE INSERT INTO ");
    // The insert has to run before the next call, whose statement clears the columns of a row that
    // must already be there.
    ASSERT_EQ(exec(insert.substr(18)), 0);
    ASSERT_EQ(bvnc(id("P1").data(), "CSB ENC ", env8_.data(), boxes.data(), ref.data(), "R", s, &end, &ier, 8, 8, 8, 18,
                   18, 1, sizeof s),
              0);
    const std::string null(s, std::size_t(end));
    EXPECT_NE(null.find(pad("REF_ZMAX", 18) + "=NULL, VALID = 'V', $DATA = NULL WHERE $COID="), std::string::npos)
        << null;
    ASSERT_EQ(exec(null.substr(18)), 0);
    // The bounds are null after the statement, so reading them gives no volume.
    EXPECT_FALSE(volume("BOUNDING_BOX", id("P1"), "CSB ENC ", "REF_").has_value());
}

// A value with no E19.12 form is refused, naming its column, and no statement is built.
TEST_P(GenericSelect, AVolumeValueThatIsNotFiniteIsRefused) {
    const std::string cols = pad("XMIN", 18) + pad("XMAX", 18) + pad("YMIN", 18) + pad("YMAX", 18) + pad("ZMIN", 18) +
                             pad("ZMAX", 18);
    const std::string part_list = pad("PART_LIST", 18);
    const double inf = std::numeric_limits<double>::infinity();
    for (const double bad : {inf, -inf, std::numeric_limits<double>::quiet_NaN()}) {
        double v[6] = {0, 1, 0, 1, 0, 1};
        // Index 3 is the fourth column, YMAX, which the message must name; the other five values
        // are valid.
        v[3] = bad;
        char s[512];
        // Filling the buffer with x shows that a refusal blanks all 512 characters and leaves no
        // part of a statement behind.
        std::memset(s, 'x', sizeof s);
        int end = -1, ier = -1;
        EXPECT_EQ(bvuc(id("P1").data(), kPartRow.data(), env8_.data(), part_list.data(), cols.data(), v, s, &end, &ier,
                       8, 8, 8, 18, 18, sizeof s),
                  1)
            << bad;
        EXPECT_EQ(ier, 16410);
        EXPECT_EQ(end, 0);
        EXPECT_EQ(std::string(s, sizeof s), std::string(sizeof s, ' '));
        EXPECT_NE(host::error_message(ier).find("YMAX"), std::string::npos) << host::error_message(ier);
        guerjo();
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, GenericSelect,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
