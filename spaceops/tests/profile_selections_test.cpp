// Profile selections of a list of objects as text lines, on SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include "host/dmhost/dmhost.h"
#include "host/journal/journal.h"
#include "spaceops/tests/space_session.h"

namespace {

using namespace sptest;

// Checks the routines that turn a profile, a stored SELECT text, into rows of fixed-width text for
// a list of objects. The fixture fills the tables and writes the profiles as variables; running a
// named profile also yields lists of its tables and columns, which the pair, sort and model
// queries take as input. Lists are passed by number, and the tests release those they create or
// receive. The second fixture builds on the first and keeps one such pair of lists for all calls
// of a test.
const host::Bound<decltype(csbcon2)> con2{"SPACEOPS", "CSBCON2"};
const host::Bound<decltype(csbcon3)> con3{"SPACEOPS", "CSBCON3"};
const host::Bound<decltype(csbcon8)> con8{"SPACEOPS", "CSBCON8"};
const host::Bound<int(const int*, const char*, const char*, int*, std::size_t, std::size_t)> dmparw_profile_selections{"PDVARVWS",
                                                                                                   "DMPARW"};

class ProfileSelections : public SpaceSession {
protected:
    void SetUp() override {
        // The content of versions, for the version-filtered selection.
        open("CREATE TABLE &ENV.VERSION_CONTENT ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, "
             "VERSION_ID CHAR(8), ITEM_TYPE INTEGER, ITEM_COMPID CHAR(8), ITEM_ENV CHAR(8), ITEM_COID CHAR(8), "
             "ITEM_INFO CHAR(8));\n");
        host::spacereq::reset();
        if (IsSkipped() || HasFatalFailure()) return;
        // P1 has a number in XMIN and gets two models below, while P2 has neither. The tests use
        // the difference to tell values, nulls and missing rows apart.
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".PART_LIST ($COID, $COMPID, S_PART_NUMBER, XMIN) VALUES (" +
                       hexs(id("P1")) + ", '" + kPartRow + "', 'WHEEL', 1.5)"),
                  0);
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".PART_LIST ($COID, $COMPID, S_PART_NUMBER) VALUES (" + hexs(id("P2")) +
                       ", '" + kPartRow + "', 'AXLE')"),
                  0);
        // The type text carries the model's name, so a result row shows which model it came from.
        for (const char* m : {"M1", "M2"})
            ASSERT_EQ(exec("INSERT INTO " + env_ + ".VELKA_MODEL ($COID, $COMPID, S_TYPE_REP) VALUES (" +
                           hexs(id("P1")) + ", " + hexs(id(m)) + ", 'REP_" + m + "')"),
                      0);
        commit();
        profile("$RESULT_PART", "SELECT S_PART_NUMBER, XMIN FROM PART_LIST");
        // A profile of two tables: its first pass fills the analyser's 300 tokens, so that the
        // second table is a pass of its own.
        std::string two = "SELECT ALL XMIN";
        // With the first XMIN this makes 148 columns, the count behind the row length checked in
        // the join test.
        for (int k = 0; k < 147; ++k) two += ",XMIN";
        profile("TWO", two + " FROM PART_LIST SELECT S_TYPE_REP FROM VELKA_MODEL");
        profile("ONE", "SELECT S_PART_NUMBER FROM PART_LIST");
    }
    // The tests call this again under the same name to change a setting such as the sort key, and
    // expect the new text to apply to the next query.
    void profile(const std::string& name, const std::string& text) {
        const std::string n = lp(name), v = lp(text);
        const int kind = 2;
        int ier = 0;
        ASSERT_EQ(dmparw_profile_selections(&kind, n.data(), v.data(), &ier, n.size(), v.size()), 0) << ier;
    }
};

TEST_P(ProfileSelections, FirstTableOfTheResultProfile) {
    // P9 has no row and stands between two parts that do, so a routine that skipped it would shift
    // the row of P2.
    int ids = id_stack({"P1", "P9", "P2"}), results = -1, tables = -1, columns = -1, ier = -1;
    ASSERT_EQ(con2(env8_.data(), &ids, &results, &tables, &columns, &ier, 8), 0) << ier;
    const auto rows = elements(results);
    ASSERT_EQ(rows.size(), 3u);
    // A row is the columns laid side by side: 20 characters for the part number and 8 for XMIN.
    ASSERT_EQ(rows[0].size(), 28u);
    EXPECT_EQ(rows[0].substr(0, 20), pad("WHEEL", 20));
    EXPECT_NEAR(std::stod(rows[0].substr(20, 8)), 1.5, 1e-6);
    // A missing object keeps its place with a marker padded to the full width, so row i still
    // belongs to object i.
    EXPECT_EQ(rows[1], pad("***   NOT FOUND  ***", 28));
    EXPECT_EQ(rows[2], pad("AXLE", 28)) << "a null number is blanks";
    EXPECT_EQ(elements(tables).size(), 1u);
    EXPECT_EQ(elements(columns).size(), 2u);
    drop({&ids, &results, &tables, &columns});

    int none = 0;
    // Set to -1 so that the zeros below must have been written by the call. A list number of 0 for
    // the objects is no error and gives no lists.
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
    // P1 has two models but yields one row, that of M1: this query returns a single row per
    // object.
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
                // The 148 XMIN columns of 8 characters take 1184, and the type takes the last 8,
                // which makes 1192.
                ASSERT_EQ(rows[i].size(), 148u * 8 + 8);
                EXPECT_EQ(rows[i].substr(rows[i].size() - 8), c.want[i]);
                // The marker fills the start of the whole row, not each table's share, so the
                // model column of P9 is blank.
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
    // On failure no list is handed out, so only the list of objects has to be released.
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
    // This run is needed only for the lists of tables and columns it returns. Its rows are thrown
    // away.
    ASSERT_EQ(con3(p.data(), env8_.data(), &ids, &results, &tables, &columns, &ier, 30, 8), 0) << ier;
    drop({&ids, &results});
    // Pairs are formed by position: P1 with M2 exists, P1 with M9 does not, and M1 belongs to P1,
    // not P2. So one row comes back and the counts are 1, 0, 0, without a marker for the empty
    // pairs.
    int coids = id_stack({"P1", "P1", "P2"}), compids = id_stack({"M2", "M9", "M1"}), counts = 0, keys = 0;
    ASSERT_EQ(con8(env8_.data(), &coids, &tables, &columns, &results, &counts, &compids, &keys, &ier, 8), 0) << ier;
    const auto rows = elements(results);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].substr(rows[0].size() - 8), "REP_M2  ");
    const auto c = elements(counts);
    ASSERT_EQ(c.size(), 3u);
    // Counts are kept as big-endian 4-byte numbers inside list elements, so they are decoded
    // before comparing.
    EXPECT_EQ(host::load_be32(c[0].data()), 1u);
    EXPECT_EQ(host::load_be32(c[1].data()), 0u);
    EXPECT_EQ(host::load_be32(c[2].data()), 0u);
    // There is one key per returned row, not per pair, naming the object the row belongs to.
    EXPECT_EQ(elements(keys), std::vector<std::string>{id("P1")});
    EXPECT_EQ(elements(tables).size(), 2u) << "the caller's lists stay";
    drop({&coids, &compids, &results, &counts, &keys, &tables, &columns});
}

const host::Bound<decltype(csbcon6)> con6{"SPACEOPS", "CSBCON6"};
const host::Bound<decltype(csbcon7)> con7{"SPACEOPS", "CSBCON7"};

// Every row of each object, and the models filtered by type and by the current version.
class RowSelections : public ProfileSelections {
protected:
    // Adds P3, which has a model but no part row. Its type AAA sorts before the REP_ types of P1,
    // so sorting by type must turn the order P1, P3 around.
    void SetUp() override {
        ProfileSelections::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".VELKA_MODEL ($COID, $COMPID, S_TYPE_REP) VALUES (" + hexs(id("P3")) +
                       ", " + hexs(id("M3")) + ", 'AAA')"),
                  0);
        commit();
        profile("REPS", "SELECT S_TYPE_REP FROM VELKA_MODEL");
        int ids = id_stack({"P1"}), results = 0, ier = 0;
        const std::string p = pad("REPS", 30);
        // Runs the profile once for P1 to get its lists of tables and columns, which the queries
        // on other objects then reuse.
        ASSERT_EQ(con3(p.data(), env8_.data(), &ids, &results, &tables_, &columns_, &ier, 30, 8), 0) << ier;
        drop({&ids, &results});
    }
    // The two lists serve every call of a test, so they are released here and not in the helpers.
    void TearDown() override {
        drop({&tables_, &columns_});
        ProfileSelections::TearDown();
    }
    struct Sorted {
        int r = -1, ier = -1;
        std::vector<std::string> rows, ids, seconds;
    };
    // The query reorders the caller's lists in place, so both are read back after the call. The
    // second holds each name with an S in front, P1 beside SP1, which shows whether the two moved
    // together.
    Sorted sorted(const std::vector<std::string>& objects) {
        int ids = id_stack(objects), seconds = 0, none = 0, results = 0;
        std::vector<std::string> s;
        for (const auto& o : objects) s.push_back("S" + o);
        seconds = id_stack(s);
        Sorted g;
        g.r = con6(env8_.data(), &ids, &seconds, &none, &tables_, &columns_, &results, &g.ier, 8);
        for (const auto& r : elements(results)) g.rows.push_back(std::string(host::rtrim(r)));
        for (const auto& i : elements(ids)) g.ids.push_back(std::string(host::rtrim(i)));
        for (const auto& i : elements(seconds)) g.seconds.push_back(std::string(host::rtrim(i)));
        drop({&ids, &seconds, &results});
        guerjo();
        return g;
    }
    struct Models {
        int r = -1, ier = -1;
        std::vector<std::string> compids, types, keys;
        std::vector<unsigned> counts;
    };
    // Gathers the parallel outputs of one query: counts go by object, the other lists by row. With
    // nofilter at its default of 0 the type filter applies if its variable is set.
    Models models(const std::vector<std::string>& objects, int nofilter = 0) {
        int ids = id_stack(objects), results = 0, counts = 0, compids = 0, types = 0, keys = 0;
        Models g;
        g.r = con7(env8_.data(), &ids, &tables_, &columns_, &nofilter, &results, &counts, &compids, &types, &keys,
                   &g.ier, 8);
        const auto trimmed = [](int st) {
            std::vector<std::string> out;
            for (const auto& e : elements(st)) out.push_back(std::string(host::rtrim(e)));
            return out;
        };
        g.compids = trimmed(compids);
        g.types = trimmed(types);
        g.keys = trimmed(keys);
        for (const auto& c : elements(counts)) g.counts.push_back(host::load_be32(c.data()));
        // Each row of text must have its model identifier at the same position.
        EXPECT_EQ(elements(results).size(), g.compids.size());
        drop({&ids, &results, &counts, &compids, &types, &keys});
        guerjo();
        return g;
    }
    int tables_ = 0, columns_ = 0;
};

TEST_P(RowSelections, SortedOnAColumn) {
    // Without a sort key: every row, in the objects' order.
    Sorted plain = sorted({"P1", "P3"});
    ASSERT_EQ(plain.r, 0) << plain.ier;
    // P1 brings two rows and P3 one, so the row of P3 is the last of three.
    ASSERT_EQ(plain.rows.size(), 3u);
    EXPECT_EQ(plain.rows[2], "AAA");
    EXPECT_EQ(plain.ids, (std::vector<std::string>{"P1", "P3"}));
    // The first name of the variable is the key: one row per object, the stacks reordered alike.
    profile("$SORT_RESULT", "S_TYPE_REP,XMIN");
    Sorted by_type = sorted({"P1", "P3"});
    ASSERT_EQ(by_type.r, 0) << by_type.ier;
    // With a sort key P1 is reduced to one row. Which of its two models is kept is left open, so
    // only the REP_ prefix is compared below.
    ASSERT_EQ(by_type.rows.size(), 2u);
    EXPECT_EQ(by_type.rows[0], "AAA");
    EXPECT_EQ(by_type.rows[1].substr(0, 4), "REP_");
    EXPECT_EQ(by_type.ids, (std::vector<std::string>{"P3", "P1"}));
    EXPECT_EQ(by_type.seconds, (std::vector<std::string>{"SP3", "SP1"}));
    // A key the selection does not hold sorts nothing.
    profile("$SORT_RESULT", "NOSUCH");
    // Three rows again means that an unknown key also switches off the reduction to one row per
    // object.
    EXPECT_EQ(sorted({"P1", "P3"}).rows.size(), 3u);
    // An object without rows.
    profile("$SORT_RESULT", "S_TYPE_REP");
    // Without a key every object may have any number of rows, but sorting needs one from each, so
    // P9 makes the whole call fail.
    const Sorted missing = sorted({"P3", "P9"});
    EXPECT_EQ(missing.r, 1);
    EXPECT_EQ(missing.ier, 16201);
    EXPECT_EQ(missing.ids, (std::vector<std::string>{"P3", "P9"})) << "no sorting after the failure";
}

TEST_P(RowSelections, CallerStacksOfAnotherSizeAreRefused) {
    // Identifiers held in 16-byte elements would be read past the 8 bytes kept for each.
    const int sixteen = 16;
    // Builds a list with the same names as id_stack but in elements of 16 characters, so the width
    // is the only difference. The caller releases it.
    const auto wide = [&](const std::vector<std::string>& v) {
        int s = 0, ier = 0, pos = 0;
        gusini(&sixteen, &s, &ier);
        for (const auto& e : v) guspus(&s, pad(e, 16).data(), &pos, &ier);
        return s;
    };
    // A sort key is set so that the call is one that would reorder both lists.
    profile("$SORT_RESULT", "S_TYPE_REP");
    struct Case {
        const char* what;
        bool wide_ids, wide_second;
    };
    // One list at a time is wide, which shows that each is checked by itself.
    for (const Case& k : {Case{"identifiers", true, false}, Case{"second identifiers", false, true}}) {
        SCOPED_TRACE(k.what);
        int ids = k.wide_ids ? wide({"P1", "P3"}) : id_stack({"P1", "P3"});
        int seconds = k.wide_second ? wide({"SP1", "SP3"}) : id_stack({"SP1", "SP3"});
        int none = 0, results = 0, ier = 0;
        EXPECT_EQ(con6(env8_.data(), &ids, &seconds, &none, &tables_, &columns_, &results, &ier, 8), 1);
        EXPECT_EQ(ier, 16410);
        drop({&ids, &seconds, &results});
        guerjo();
    }
    // The type filter is off, so the refusal has nothing to do with the filter variable.
    int ids = wide({"P1"}), results = 0, counts = 0, compids = 0, types = 0, keys = 0, ier = 0, nofilter = 1;
    EXPECT_EQ(con7(env8_.data(), &ids, &tables_, &columns_, &nofilter, &results, &counts, &compids, &types, &keys,
                   &ier, 8),
              1);
    EXPECT_EQ(ier, 16410);
    drop({&ids, &results, &counts, &compids, &types, &keys});
    guerjo();
}

TEST_P(RowSelections, ModelsByTypeAndVersion) {
    Models all = models({"P1", "P9", "P3"});
    ASSERT_EQ(all.r, 0) << all.ier;
    // P9 stays in the counts with 0, while the keys below name an object once per row: P1 twice,
    // then P3.
    EXPECT_EQ(all.counts, (std::vector<unsigned>{2, 0, 1}));
    EXPECT_EQ(all.keys, (std::vector<std::string>{"P1", "P1", "P3"}));
    EXPECT_EQ(all.compids.size(), 3u);
    // Two types separated by a comma and a blank. Both must match, so M1 is the only model that
    // drops out.
    profile("$CSB_REPRESENTATION", "REP_M2, AAA");
    Models filtered = models({"P1", "P3"});
    ASSERT_EQ(filtered.r, 0) << filtered.ier;
    EXPECT_EQ(filtered.counts, (std::vector<unsigned>{1, 1}));
    EXPECT_EQ(filtered.compids, (std::vector<std::string>{"M2", "M3"}));
    EXPECT_EQ(filtered.types, (std::vector<std::string>{"REP_M2", "AAA"}));
    // The filter variable is still set here, and the argument alone turns it off.
    EXPECT_EQ(models({"P1", "P3"}, 1).compids.size(), 3u) << "no filter asked";

    // Versioned: the current version of the assembly lists M1 of P1 only.
    ASSERT_EQ(exec("INSERT INTO " + env_ + ".VERSION_CONTENT ($COID, $COMPID, VERSION_ID, ITEM_TYPE, ITEM_COMPID, "
                   "ITEM_ENV, ITEM_COID) VALUES (" + hexs(id("ASSY")) + ", " + hexs(id("C1")) + ", 'V2', 1, " +
                   hexs(id("M1")) + ", '" + env_ + "', " + hexs(id("P1")) + ")"),
              0);
    commit();
    // Versioning is switched on and V2 made the version of the assembly in work before P1 is
    // added, so the query has a current version to filter by.
    host::dm::set_space_declaration("VERSIONING", "YES");
    host::dm::set_partial_assembly(env8_, id("ASSY"), "V2      ");
    host::dm::add_to_assembly(env8_, id("P1"), id("M1"), "PARTUI  ", id("ASSY"), id("ASSY"), false);
    // The type filter is off, since it would drop M1, whose type is not in the variable. The loss
    // of M2 and M3 is therefore due to the version alone.
    Models versioned = models({"P1", "P3"}, 1);
    ASSERT_EQ(versioned.r, 0) << versioned.ier;
    EXPECT_EQ(versioned.counts, (std::vector<unsigned>{1, 0}));
    EXPECT_EQ(versioned.compids, std::vector<std::string>{"M1"});
}

// A derived fixture runs only its own tests, not those of its base, so each of the two needs its
// own instantiation for the two databases.
INSTANTIATE_TEST_SUITE_P(Backends, RowSelections,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

INSTANTIATE_TEST_SUITE_P(Backends, ProfileSelections,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
