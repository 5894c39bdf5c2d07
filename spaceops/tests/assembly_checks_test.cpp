// The current session entry checked against the current project, the models of the project's
// assemblies, representation tests and the listed entries kept when loaded, on SQLite and
// PostgreSQL.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "host/journal/journal.h"
#include "host/lists/storage.h"
#include "host/spacereq/session_entries.h"
#include "spaceops/tests/space_session.h"

namespace {

using namespace sptest;
namespace sr = host::spacereq;

const host::Bound<decltype(csbqass)> qass{"SPACEOPS", "CSBQASS"};
const host::Bound<decltype(csbqalp)> qalp{"SPACEOPS", "CSBQALP"};
const host::Bound<decltype(csbexrp)> exrp{"SPACEOPS", "CSBEXRP"};
const host::Bound<decltype(csbeinl)> einl{"SPACEOPS", "CSBEINL"};

class AssemblyChecks : public SpaceSession {
protected:
    void SetUp() override {
        open_structure();
        if (IsSkipped() || HasFatalFailure()) return;
        sr::reset_entries();
        sr::set_project(id("PRJ"), env8_);
        // The current entry holds a model of the project; others are loaded beside it.
        current_ = entry("ASSY", 11);
        sr::set_model_place(11, id("PRJ"), id("M0"), env8_, "VELKA_MODEL");
        sr::set_current_entry(current_);
    }
    void TearDown() override {
        sr::reset_entries();
        SpaceSession::TearDown();
    }
    int entry(const std::string& name, int model, int type = 0) {
        sr::SessionEntry e;
        e.name = name;
        e.model = model;
        e.type = type;
        return sr::add_entry(e);
    }
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // The name and model lists side by side, sorted (the order of a DISTINCT is the database's).
    static Pairs sorted_pairs(int names, int refs) {
        Pairs got;
        const auto n = elements(names), r = elements(refs);
        EXPECT_EQ(n.size(), r.size());
        for (std::size_t i = 0; i < std::min(n.size(), r.size()); ++i) got.emplace_back(n[i], r[i]);
        std::sort(got.begin(), got.end());
        return got;
    }
    int current_ = 0;
};

TEST_P(AssemblyChecks, CurrentEntryAgainstProject) {
    struct Case {
        const char* what;
        std::string coid, env;
        int current;
        int want;
    } cases[] = {
        {"a model of the project", id("PRJ"), env8_, current_, 0},
        {"a model of another project", id("OTHER"), env8_, current_, 20003},
        {"a model of another environment", id("PRJ"), pad("ELSEWHER", 8), current_, 20003},
        {"no current entry", id("PRJ"), env8_, 0, 20003},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sr::set_model_place(11, c.coid, id("M0"), c.env, "VELKA_MODEL");
        sr::set_current_entry(c.current);
        int ier = -1;
        EXPECT_EQ(qass(nullptr, &ier), c.want ? 1 : 0);
        EXPECT_EQ(ier, c.want);
        guerjo();
    }
    sr::set_model_place(11, id("PRJ"), id("M0"), env8_, "VELKA_MODEL");
    sr::set_current_entry(current_);
    host::journal::fail("DMZRPI", 71);
    int ier = 0;
    EXPECT_EQ(qass(nullptr, &ier), 1);
    EXPECT_EQ(ier, 71) << "a host failure other than no entry keeps its code";
    guerjo();
}

TEST_P(AssemblyChecks, ModelsOfTheAssemblies) {
    int names = 5, refs = 5, ier = -1;
    ASSERT_EQ(qalp(&names, &refs, &ier), 0) << ier;
    EXPECT_TRUE(elements(names).empty());
    EXPECT_TRUE(elements(refs).empty());
    drop({&names, &refs});

    instance("PRJ", "I1", "P1", kIdentity, 0, "MOD1.PART_LIST");
    ASSERT_NO_FATAL_FAILURE(commit());
    ASSERT_EQ(qalp(&names, &refs, &ier), 0) << ier;
    EXPECT_EQ(elements(names), (std::vector<std::string>{pad("MOD1", 8)}));
    EXPECT_EQ(elements(refs), (std::vector<std::string>{id("P1")}));
    drop({&names, &refs});

    // The same name twice gives one pair; another name of the same model a second one; a name
    // without a dot is taken whole (cut to 8); other projects and other link types are not read.
    instance("PRJ", "I2", "P1", kIdentity, 0, "MOD1.PART_LIST");
    instance("PRJ", "I3", "P1", kIdentity, 0, "MOD1B.PART_LIST");
    instance("PRJ", "I4", "P2", kIdentity, 0, "LONGERNAME");
    instance("OTHER", "I5", "P3", kIdentity, 0, "MOD3.PART_LIST");
    ASSERT_EQ(exec("INSERT INTO " + env_ + ".$EXT ($COID, $COMPID, $COID_REF, $CONAME, $TYPE) VALUES (" +
                   hexs(id("PRJ")) + ", " + hexs(id("L1")) + ", " + hexs(id("P4")) + ", 'MOD4.X', 'CSBDISCI')"),
              0);
    ASSERT_NO_FATAL_FAILURE(commit());
    ASSERT_EQ(qalp(&names, &refs, &ier), 0) << ier;
    EXPECT_EQ(sorted_pairs(names, refs),
              (Pairs{{pad("LONGERNA", 8), id("P2")}, {pad("MOD1", 8), id("P1")}, {pad("MOD1B", 8), id("P1")}}));
    drop({&names, &refs});

    // A failing statement (a project environment without the table): no stacks stay with the
    // caller.
    sr::set_project(id("PRJ"), pad("NOSUCH", 8));
    EXPECT_EQ(qalp(&names, &refs, &ier), 1);
    EXPECT_NE(ier, 0);
    EXPECT_EQ(names, 0);
    EXPECT_EQ(refs, 0);
    guerjo();
}

TEST_P(AssemblyChecks, MissingNameOrModelOfAnInstanceComesBackBlank) {
    // Rows without a component name or without a model: blanks, never the values of the row
    // fetched before them.
    instance("PRJ", "I1", "P1", kIdentity, 0, "MOD1.PART_LIST");
    for (const auto& [inst, ref, coname] : {std::tuple{"I2", "NULL", "'ZZZ.PART_LIST'"},
                                            std::tuple{"I3", "X'5035202020202020'", "NULL"}})
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".$EXT ($COID, $COMPID, $COID_REF, $CONAME, $TYPE) VALUES (" +
                       hexs(id("PRJ")) + ", " + hexs(id(inst)) + ", " + ref + ", " + coname + ", 'VLKASS')"),
                  0);
    ASSERT_NO_FATAL_FAILURE(commit());
    int names = 0, refs = 0, ier = -1;
    ASSERT_EQ(qalp(&names, &refs, &ier), 0) << ier;
    EXPECT_EQ(sorted_pairs(names, refs),
              (Pairs{{pad("", 8), id("P5")}, {pad("MOD1", 8), id("P1")}, {pad("ZZZ", 8), pad("", 8)}}));
    drop({&names, &refs});
}

TEST_P(AssemblyChecks, RepresentationOfAType) {
    model("P1", "M1", {{0, 1, 0, 1, 0, 1}});
    ASSERT_EQ(exec("INSERT INTO " + env_ + ".VELKA_MODEL ($COID, $COMPID, S_TYPE_REP) VALUES (" + hexs(id("P1")) +
                   ", " + hexs(id("M2")) + ", 'GEOMETRY')"),
              0);
    ASSERT_NO_FATAL_FAILURE(commit());
    struct Case {
        const char* part;
        const char* type;
        int found;
    } cases[] = {{"P1", "GEOMETRY", 1}, {"P1", "ENVELOPE", 0}, {"P9", "GEOMETRY", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.part) + " " + c.type);
        int found = -1, ier = -1;
        const std::string type = pad(c.type, 8);
        ASSERT_EQ(exrp(env8_.data(), id(c.part).data(), type.data(), &found, &ier, 8, 8, 8), 0) << ier;
        EXPECT_EQ(found, c.found);
    }
    // A type that could end its literal is refused before any statement runs.
    host::journal::record(true);
    int found = -1, ier = 0;
    const std::string bad = "GEO' OR ";
    EXPECT_EQ(exrp(env8_.data(), id("P1").data(), bad.data(), &found, &ier, 8, 8, 8), 1);
    EXPECT_EQ(ier, 16410);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(host::journal::count("DMEXEC"), 0);
    guerjo();
}

TEST_P(AssemblyChecks, KeepsLoadedEntries) {
    entry("PUMP", 12);
    entry("VALVE", 13);
    entry("GONE", 14, -1);
    int names = id_stack({"PUMP", "GONE", "PIPE", "VALVE"}), b = id_stack({"B1", "B2", "B3", "B4"}),
        c = id_stack({"C1", "C2", "C3", "C4"}), ier = -1;
    ASSERT_EQ(einl(nullptr, &names, &b, &c, &ier), 0) << ier;
    EXPECT_EQ(elements(names), (std::vector<std::string>{id("PUMP"), id("VALVE")}));
    EXPECT_EQ(elements(b), (std::vector<std::string>{id("B1"), id("B4")}));
    EXPECT_EQ(elements(c), (std::vector<std::string>{id("C1"), id("C4")}));
    drop({&names, &b, &c});

    // Nothing loaded among them: the names go, B and C stay as they were.
    names = id_stack({"GONE", "PIPE"});
    b = id_stack({"B1", "B2"});
    c = id_stack({"C1", "C2"});
    ASSERT_EQ(einl(nullptr, &names, &b, &c, &ier), 0) << ier;
    EXPECT_EQ(names, 0);
    EXPECT_EQ(elements(b), (std::vector<std::string>{id("B1"), id("B2")}));
    EXPECT_EQ(elements(c), (std::vector<std::string>{id("C1"), id("C2")}));

    // An empty list is freed; a current entry of another project fails before anything changes.
    names = id_stack({});
    ASSERT_EQ(einl(nullptr, &names, &b, &c, &ier), 0) << ier;
    EXPECT_EQ(names, 0);
    names = id_stack({"PUMP"});
    sr::set_current_entry(0);
    EXPECT_EQ(einl(nullptr, &names, &b, &c, &ier), 1);
    EXPECT_EQ(ier, 20003);
    EXPECT_EQ(elements(names), (std::vector<std::string>{id("PUMP")}));
    guerjo();
    sr::set_current_entry(current_);

    drop({&names, &b, &c});
}

TEST_P(AssemblyChecks, FailingCopyBackLeavesTheListsAsTheyWere) {
    entry("PUMP", 12);
    // Whichever copy fails, the three parallel lists keep what they held and no stack is left.
    for (int nth = 1; nth <= 6; ++nth) {
        SCOPED_TRACE("copy " + std::to_string(nth));
        int names = id_stack({"PUMP", "PIPE"}), b = id_stack({"B1", "B2"}), c = id_stack({"C1", "C2"}), ier = 0;
        const std::size_t lists = host::live_lists();
        host::journal::fail("EGCPIL", 33, nth);
        EXPECT_EQ(einl(nullptr, &names, &b, &c, &ier), 1);
        EXPECT_EQ(ier, 33);
        EXPECT_EQ(elements(names), (std::vector<std::string>{id("PUMP"), id("PIPE")}));
        EXPECT_EQ(elements(b), (std::vector<std::string>{id("B1"), id("B2")}));
        EXPECT_EQ(elements(c), (std::vector<std::string>{id("C1"), id("C2")}));
        EXPECT_EQ(host::live_lists(), lists);
        host::journal::reset();
        guerjo();
        drop({&names, &b, &c});
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, AssemblyChecks,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
