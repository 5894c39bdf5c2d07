// Profile selections of a list of objects as text lines, on SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include "host/journal/journal.h"
#include "spaceops/tests/space_session.h"

namespace {

using namespace sptest;

const host::Bound<decltype(csbcon2)> con2{"SPACEOPS", "CSBCON2"};
const host::Bound<decltype(csbcon3)> con3{"SPACEOPS", "CSBCON3"};
const host::Bound<decltype(csbcon8)> con8{"SPACEOPS", "CSBCON8"};
const host::Bound<int(const int*, const char*, const char*, int*, std::size_t, std::size_t)> dmparw{"PDVARVWS",
                                                                                                   "DMPARW"};

std::string lp(const std::string& s) {
    std::string v(s.size() + 2, ' ');
    host::store_be16(v.data(), std::uint16_t(s.size()));
    std::memcpy(v.data() + 2, s.data(), s.size());
    return v;
}

int id_stack(const std::vector<std::string>& ids) {
    const int eight = 8;
    int s = 0, ier = 0, pos = 0;
    gusini(&eight, &s, &ier);
    for (const auto& i : ids) guspus(&s, id(i).data(), &pos, &ier);
    return s;
}
std::vector<std::string> elements(int s) {
    std::vector<std::string> out;
    if (s == 0) return out;
    int size = 0, n = 0, ier = 0;
    gusinf(&s, &size, &n, &ier);
    for (int i = 1; i <= n; ++i) {
        std::string e(std::size_t(size), '#');
        gusrea(&s, &i, e.data(), &ier);
        out.push_back(e);
    }
    return out;
}
void drop(std::initializer_list<int*> stacks) {
    int ier = 0;
    for (int* s : stacks)
        if (*s) gusend(s, &ier), *s = 0;
}

class ProfileSelections : public SpaceSession {
protected:
    void SetUp() override {
        open_structure();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".PART_LIST ($COID, $COMPID, S_PART_NUMBER, XMIN) VALUES (" +
                       hexs(id("P1")) + ", '" + kPartRow + "', 'WHEEL', 1.5)"),
                  0);
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".PART_LIST ($COID, $COMPID, S_PART_NUMBER) VALUES (" + hexs(id("P2")) +
                       ", '" + kPartRow + "', 'AXLE')"),
                  0);
        for (const char* m : {"M1", "M2"})
            ASSERT_EQ(exec("INSERT INTO " + env_ + ".VELKA_MODEL ($COID, $COMPID, S_TYPE_REP) VALUES (" +
                           hexs(id("P1")) + ", " + hexs(id(m)) + ", 'REP_" + m + "')"),
                      0);
        commit();
        profile("$RESULT_PART", "SELECT S_PART_NUMBER, XMIN FROM PART_LIST");
        // A profile of two tables: its first pass fills the analyser's 300 tokens, so that the
        // second table is a pass of its own.
        std::string two = "SELECT ALL XMIN";
        for (int k = 0; k < 147; ++k) two += ",XMIN";
        profile("TWO", two + " FROM PART_LIST SELECT S_TYPE_REP FROM VELKA_MODEL");
        profile("ONE", "SELECT S_PART_NUMBER FROM PART_LIST");
    }
    void profile(const std::string& name, const std::string& text) {
        const std::string n = lp(name), v = lp(text);
        const int kind = 2;
        int ier = 0;
        ASSERT_EQ(dmparw(&kind, n.data(), v.data(), &ier, n.size(), v.size()), 0) << ier;
    }
};

TEST_P(ProfileSelections, FirstTableOfTheResultProfile) {
    int ids = id_stack({"P1", "P9", "P2"}), results = -1, tables = -1, columns = -1, ier = -1;
    ASSERT_EQ(con2(env8_.data(), &ids, &results, &tables, &columns, &ier, 8), 0) << ier;
    const auto rows = elements(results);
    ASSERT_EQ(rows.size(), 3u);
    ASSERT_EQ(rows[0].size(), 28u);
    EXPECT_EQ(rows[0].substr(0, 20), pad("WHEEL", 20));
    EXPECT_NEAR(std::stod(rows[0].substr(20, 8)), 1.5, 1e-6);
    EXPECT_EQ(rows[1], pad("***   NOT FOUND  ***", 28));
    EXPECT_EQ(rows[2], pad("AXLE", 28)) << "a null number is blanks";
    EXPECT_EQ(elements(tables).size(), 1u);
    EXPECT_EQ(elements(columns).size(), 2u);
    drop({&ids, &results, &tables, &columns});

    int none = 0;
    results = tables = columns = -1;
    ASSERT_EQ(con2(env8_.data(), &none, &results, &tables, &columns, &ier, 8), 0);
    EXPECT_EQ(results, 0);
    EXPECT_EQ(tables, 0);
    EXPECT_EQ(columns, 0);
}

TEST_P(ProfileSelections, TablesJoinedOnTheObject) {
    struct Case {
        const char* profile;
        std::vector<std::string> want;
    };
    for (const Case& c : std::vector<Case>{
             {"TWO", {"REP_M1  ", "        "}},
             {"ONE", {pad("WHEEL", 20), "***   NOT FOUND  ***"}},
         }) {
        SCOPED_TRACE(c.profile);
        int ids = id_stack({"P1", "P9"}), results = 0, tables = 0, columns = 0, ier = -1;
        const std::string p = pad(c.profile, 30);
        ASSERT_EQ(con3(p.data(), env8_.data(), &ids, &results, &tables, &columns, &ier, 30, 8), 0) << ier;
        const auto rows = elements(results);
        ASSERT_EQ(rows.size(), c.want.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Of the two tables' rows, the last columns, the model's, tell the join.
            if (std::string(c.profile) == "TWO") {
                ASSERT_EQ(rows[i].size(), 148u * 8 + 8);
                EXPECT_EQ(rows[i].substr(rows[i].size() - 8), c.want[i]);
                if (i == 1) EXPECT_EQ(rows[i].substr(0, 20), "***   NOT FOUND  ***");
                else EXPECT_NEAR(std::stod(rows[i].substr(0, 8)), 1.5, 1e-6);
            } else {
                EXPECT_EQ(rows[i], c.want[i]);
            }
        }
        drop({&ids, &results, &tables, &columns});
    }
    // A profile that does not exist: nothing comes back.
    int ids = id_stack({"P1"}), results = 0, tables = 0, columns = 0, ier = 0;
    const std::string p = pad("NOSUCH", 30);
    EXPECT_EQ(con3(p.data(), env8_.data(), &ids, &results, &tables, &columns, &ier, 30, 8), 1);
    EXPECT_NE(ier, 0);
    EXPECT_EQ(results, 0);
    EXPECT_EQ(tables, 0);
    EXPECT_EQ(columns, 0);
    guerjo();
    drop({&ids});
}

TEST_P(ProfileSelections, RowsPerPair) {
    // The lists of a compiled profile, handed in as the assembly query does.
    int ids = id_stack({"P1"}), results = 0, tables = 0, columns = 0, ier = -1;
    const std::string p = pad("TWO", 30);
    ASSERT_EQ(con3(p.data(), env8_.data(), &ids, &results, &tables, &columns, &ier, 30, 8), 0) << ier;
    drop({&ids, &results});
    int coids = id_stack({"P1", "P1", "P2"}), compids = id_stack({"M2", "M9", "M1"}), counts = 0, keys = 0;
    ASSERT_EQ(con8(env8_.data(), &coids, &tables, &columns, &results, &counts, &compids, &keys, &ier, 8), 0) << ier;
    const auto rows = elements(results);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].substr(rows[0].size() - 8), "REP_M2  ");
    const auto c = elements(counts);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(host::load_be32(c[0].data()), 1u);
    EXPECT_EQ(host::load_be32(c[1].data()), 0u);
    EXPECT_EQ(host::load_be32(c[2].data()), 0u);
    EXPECT_EQ(elements(keys), std::vector<std::string>{id("P1")});
    EXPECT_EQ(elements(tables).size(), 2u) << "the caller's lists stay";
    drop({&coids, &compids, &results, &counts, &keys, &tables, &columns});
}

INSTANTIATE_TEST_SUITE_P(Backends, ProfileSelections,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
