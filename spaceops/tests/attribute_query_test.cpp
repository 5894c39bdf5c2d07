// Named columns of one row read as texts, on SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include "host/errors/errors.h"
#include "spaceops/tests/space_session.h"

namespace {

using namespace sptest;

// Stores one model row, asks for some of its columns by name and checks the text that comes back
// for each. query() turns the column names, types and widths into three parallel stacks, makes the
// call, copies the result list out and frees everything. The tests cover conversion, null values,
// a row that does not exist, refused input and a value too long for its buffer.
const host::Bound<decltype(csbqatf)> qatf{"SPACEOPS", "CSBQATF"};

class AttributeQuery : public SpaceSession {
protected:
    void SetUp() override {
        open_structure();
        if (IsSkipped() || HasFatalFailure()) return;
        // C_NAME is left out on purpose, so that it is null when it is read.
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".VELKA_MODEL ($COID, $COMPID, S_TYPE_REP, C_VERSION, C_XMIN, "
                       "C_NICKNAME) VALUES (" + hexs(id("P1")) + ", " + hexs(id("M1")) + ", 'GEOM', 42, 12.5, 'wheel')"),
                  0);
        commit();
    }
    // Nothing is padded here: a push reads size bytes from each string, so the caller must pass
    // elements of at least that length.
    static int stack_of(int size, const std::vector<std::string>& elements) {
        int s = 0, e = 0, pos = 0;
        gusini(&size, &s, &e);
        for (const std::string& x : elements) guspus(&s, x.data(), &pos, &e);
        return s;
    }
    static std::string be(int v) {
        std::string b(4, '\0');
        host::store_be32(b.data(), std::uint32_t(v));
        return b;
    }
    struct Got {
        int r = -1, ier = -1, out = 0;
        std::vector<std::string> values;
    };
    // The three lists need one entry per column. element is the width of each returned text, while
    // name_size and number_size exist so that a test can pass stacks of the wrong width.
    Got query(const std::vector<std::string>& columns, const std::vector<int>& types, const std::vector<int>& widths,
              const std::string& compid = "M1", int element = 40, const std::string& from = "VELKA_MODEL",
              int name_size = 18, int number_size = 4) {
        std::vector<std::string> n, t, w;
        for (const std::string& c : columns) n.push_back(pad(c, std::size_t(name_size)));
        for (int x : types) t.push_back(pad(be(x), std::size_t(number_size)));
        for (int x : widths) w.push_back(pad(be(x), std::size_t(number_size)));
        const int names = stack_of(name_size, n), ts = stack_of(number_size, t), ws = stack_of(number_size, w);
        Got g;
        const std::string table = pad(from, 18);
        g.r = qatf(env8_.data(), table.data(), id("P1").data(), id(compid).data(), &names, &ts, &ws, &element, &g.out,
                   &g.ier, 8, 18, 8, 8);
        int size = 0, count = 0, e = 0;
        // The result handle stays 0 when there is no row or the call is refused, and then there is
        // nothing to read or free.
        if (g.out) gusinf(&g.out, &size, &count, &e);
        for (int i = 1; i <= count; ++i) {
            // Bytes the read does not fill would remain as question marks and fail the comparison.
            std::string v(std::size_t(size), '?');
            gusrea(&g.out, &i, v.data(), &e);
            g.values.push_back(v);
        }
        if (g.out) gusend(&g.out, &e);
        for (int s : {names, ts, ws}) gusend(&s, &e);
        return g;
    }
};

TEST_P(AttributeQuery, ValuesComeBackAsTexts) {
    // Results keep the order of the requested columns. The widths of 80 exceed the element size of
    // 40, so the short texts come back padded to 40.
    const Got g = query({"S_TYPE_REP", "C_VERSION", "C_XMIN", "C_NICKNAME", "C_NAME"}, {453, 497, 481, 449, 449},
                        {8, 6, 8, 80, 80});
    ASSERT_EQ(g.r, 0) << g.ier;
    ASSERT_EQ(g.values.size(), 5u);
    EXPECT_EQ(g.values[0], pad("GEOM", 40));
    // Only the digits matter here, not where they stand in the field.
    EXPECT_EQ(host::trim(g.values[1]), "42");
    // The real number is parsed and compared with a tolerance, which leaves its text format open.
    EXPECT_NEAR(std::stod(g.values[2]), 12.5, 1e-9) << g.values[2];
    EXPECT_EQ(g.values[3], pad("wheel", 40));
    // A null text of variable length: a zero length, then blanks.
    EXPECT_EQ(g.values[4], std::string(2, '\0') + std::string(38, ' '));
}

TEST_P(AttributeQuery, NoRowAndRefusedNames) {
    // A missing row is a success without a list, whereas a malformed name gives 1 and 16410.
    const Got none = query({"S_TYPE_REP"}, {453}, {8}, "NOSUCH");
    EXPECT_EQ(none.r, 0) << none.ier;
    EXPECT_EQ(none.out, 0);
    const Got refused = query({"S_TYPE_REP'--"}, {453}, {8});
    EXPECT_EQ(refused.r, 1);
    EXPECT_EQ(refused.ier, 16410);
    EXPECT_EQ(refused.out, 0);
    guerjo();
    // Name, type and width stacks of other element sizes than the call's are refused, not read past.
    for (const auto& [names, numbers] : {std::pair{30, 4}, std::pair{18, 8}}) {
        SCOPED_TRACE(names);
        const Got g = query({"S_TYPE_REP"}, {453}, {8}, "M1", 40, "VELKA_MODEL", names, numbers);
        EXPECT_EQ(g.r, 1);
        EXPECT_EQ(g.ier, 16410);
        EXPECT_EQ(g.out, 0);
        guerjo();
    }
}

// A value wider than the buffer a column is fetched into comes back cut to it, and nothing beside
// it is overwritten.
TEST_P(AttributeQuery, AWideValueIsCutToItsBuffer) {
    const std::string wide(5000, 'W');
    ASSERT_EQ(exec("INSERT INTO " + env_ + ".BOUNDING_BOX ($COID, $COMPID, TYPE, VALID, $DATA) VALUES (" +
                   hexs(id("P1")) + ", " + hexs(id("M1")) + ", 'M', 'V', '" + wide + "')"),
              0);
    commit();
    // An element of 600 is wider than the 510 characters expected, so the cut comes from the fetch
    // buffer, and 90 blanks fill the rest. TYPE and VALID are fetched beside it to show any
    // overwriting.
    const Got g = query({"$DATA", "TYPE", "VALID"}, {449, 453, 453}, {0, 1, 1}, "M1", 600, "BOUNDING_BOX");
    ASSERT_EQ(g.r, 0) << g.ier;
    ASSERT_EQ(g.values.size(), 3u);
    EXPECT_EQ(g.values[0], std::string(510, 'W') + std::string(90, ' '));
    EXPECT_EQ(g.values[1], pad("M", 600));
    EXPECT_EQ(g.values[2], pad("V", 600));
}

INSTANTIATE_TEST_SUITE_P(Backends, AttributeQuery,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
