// Deletes of projects, zones, disciplines and discipline links, on SQLite and PostgreSQL: what goes,
// what stays, and that the caller's transaction holds the deletes.
#include <gtest/gtest.h>

#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/spacereq/session_entries.h"
#include "host/spacereq/tasks.h"
#include "spaceops/tests/space_session.h"

namespace {

using namespace sptest;
namespace sr = host::spacereq;

const host::Bound<decltype(csbdpro)> dpro{"SPACEOPS", "CSBDPRO"};
const host::Bound<decltype(csbdzon)> dzon{"SPACEOPS", "CSBDZON"};
const host::Bound<decltype(csbddis)> ddis{"SPACEOPS", "CSBDDIS"};
const host::Bound<decltype(csbdldi)> dldi{"SPACEOPS", "CSBDLDI"};

class Deletes : public SpaceSession {
protected:
    void SetUp() override {
        // The environment's name and an X: an environment with zones but without a discipline table.
        open_structure("", "CREATE TABLE &ENV.PROJECTS ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, "
                           "S_COID_REF CHAR(8), S_ENV_REF CHAR(8));\n"
                           "CREATE TABLE &ENVX.ZONE ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL);\n");
        if (IsSkipped() || HasFatalFailure()) return;
        sr::set_project(id("PRJ"), env8_);
        sr::set_master_tables(env_, "PROJECTS", 0);
        // Two projects, each with zones, disciplines, discipline links and an assembly instance.
        for (const char* p : {"PRJ", "OTHER"}) {
            const std::string o = p;
            project(o, "ROW", o + "REF");
            for (const char* z : {"Z1", "Z2"}) row("ZONE", o, z);
            for (const char* d : {"D1", "D2"}) row("DISCIPLINE", o, d);
            link(o, "L1", "D1", "P1");
            link(o, "L2", "D1", "P2");
            link(o, "L3", "D2", "P1");
            instance(o, "I1", "P1", kIdentity);
        }
        ASSERT_NO_FATAL_FAILURE(commit());
    }
    // The second environment goes with the session's own: on a server that other tests share, a
    // process of the same name would find it.
    void TearDown() override {
        auto& d = qdb::drv::driver();
        if (GetParam() == qdbtest::Dialect::Postgres && d.be) {
            run("ROLLBACK WORK;");
            qdb::drv::DbError e;
            d.be->execImmediate("DROP SCHEMA IF EXISTS \"" + env_ + "X\" CASCADE", e);
            d.be->commit(e);
        }
        SpaceSession::TearDown();
    }
    void project(const std::string& coid, const std::string& compid, const std::string& ref,
                 const std::string& env = "") {
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".PROJECTS ($COID, $COMPID, S_COID_REF, S_ENV_REF) VALUES (" +
                       hexs(id(coid)) + ", " + hexs(id(compid)) + ", " + hexs(id(ref)) + ", '" +
                       (env.empty() ? env_ : env) + "')"),
                  0);
    }
    void row(const std::string& table, const std::string& coid, const std::string& compid) {
        ASSERT_EQ(exec("INSERT INTO " + env_ + "." + table + " ($COID, $COMPID) VALUES (" + hexs(id(coid)) + ", " +
                       hexs(id(compid)) + ")"),
                  0);
    }
    void link(const std::string& coid, const std::string& compid, const std::string& disc, const std::string& part) {
        ASSERT_EQ(exec("INSERT INTO " + env_ + ".$EXT ($COID, $COMPID, $COMPID_FATHER, $COID_REF, $COMPID_REF, "
                       "$CONAME, $TYPE) VALUES (" + hexs(id(coid)) + ", " + hexs(id(compid)) + ", " +
                       hexs(id(disc)) + ", " + hexs(id(part)) + ", '" + kPartRow + "', '" + env_ +
                       ".PART_LIST', 'CSBDISCI')"),
                  0);
    }
    // The $COMPID values of the project's rows of a table, trailing blanks cut.
    std::vector<std::string> left(const std::string& table, const std::string& coid) {
        std::vector<std::string> out;
        for (const auto& r : rows(table, {"$COID"}, 8, id(coid))) out.emplace_back(host::rtrim(r[0]));
        return out;
    }
    using Ids = std::vector<std::string>;
    void expect_whole(const std::string& p) {
        EXPECT_EQ(left("PROJECTS", p), Ids{"ROW"});
        EXPECT_EQ(left("ZONE", p), (Ids{"Z1", "Z2"}));
        EXPECT_EQ(left("DISCIPLINE", p), (Ids{"D1", "D2"}));
        EXPECT_EQ(left("$EXT", p), (Ids{"I1", "L1", "L2", "L3"}));
    }
    int delete_project(const std::string& p, std::string* envref, int* ier) {
        char e[8];
        const int r = dpro(e, id(p).data(), ier, 8, 8);
        envref->assign(e, 8);
        return r;
    }
};

TEST_P(Deletes, ProjectWithItsZonesLinksAndDisciplines) {
    std::string envref;
    int ier = -1;
    ASSERT_EQ(delete_project("PRJ", &envref, &ier), 0) << ier;
    EXPECT_EQ(envref, env8_);
    EXPECT_TRUE(left("PROJECTS", "PRJ").empty());
    EXPECT_TRUE(left("ZONE", "PRJ").empty());
    EXPECT_TRUE(left("DISCIPLINE", "PRJ").empty());
    EXPECT_EQ(left("$EXT", "PRJ"), Ids{"I1"}) << "only the discipline links go";
    expect_whole("OTHER");
    // Nothing was committed: the caller's rollback brings the project back.
    ASSERT_EQ(exec("ROLLBACK WORK"), 0);
    expect_whole("PRJ");
}

TEST_P(Deletes, ProjectFoundThroughItsReference) {
    // With a mode not 0 the identifier names the project through S_COID_REF; the row's own $COID
    // selects what goes with it.
    sr::set_master_tables(env_, "PROJECTS", 1);
    std::string envref;
    int ier = -1;
    ASSERT_EQ(delete_project("OTHERREF", &envref, &ier), 0) << ier;
    EXPECT_TRUE(left("PROJECTS", "OTHER").empty());
    EXPECT_TRUE(left("ZONE", "OTHER").empty());
    EXPECT_EQ(left("$EXT", "OTHER"), Ids{"I1"});
    expect_whole("PRJ");
}

TEST_P(Deletes, ProjectWithoutItsRowDeletesNothing) {
    std::string envref;
    int ier = -1;
    ASSERT_EQ(delete_project("NOSUCH", &envref, &ier), 0) << ier;
    EXPECT_EQ(envref, std::string(8, ' '));
    expect_whole("PRJ");
    expect_whole("OTHER");
}

TEST_P(Deletes, EnvironmentWithoutDisciplines) {
    const std::string nodisc = env_ + "X";
    project("THIRD", "ROW", "THIRDREF", nodisc);
    ASSERT_EQ(exec("INSERT INTO " + nodisc + ".ZONE ($COID, $COMPID) VALUES (" + hexs(id("THIRD")) + ", " + hexs(id("Z1")) +
                   ")"),
              0);
    ASSERT_NO_FATAL_FAILURE(commit());
    std::string envref;
    int ier = -1;
    ASSERT_EQ(delete_project("THIRD", &envref, &ier), 0) << ier;
    EXPECT_EQ(envref, pad(nodisc, 8));
    EXPECT_TRUE(left("PROJECTS", "THIRD").empty());
    // An update that meets no row: the zone went.
    const int r = exec("UPDATE " + nodisc + ".ZONE SET $COMPID = $COMPID");
    EXPECT_TRUE(r != 0 && r != 1) << r;
    expect_whole("PRJ");
}

TEST_P(Deletes, RefusedProjectTableIsReported) {
    sr::set_master_tables(env_, "PRO'JECTS", 0);
    std::vector<std::string> lines;
    auto old = host::set_message_sink([&](std::string_view l) { lines.emplace_back(l); });
    std::string envref;
    int ier = 0;
    EXPECT_EQ(delete_project("PRJ", &envref, &ier), 1);
    host::set_message_sink(old);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find("16410"), std::string::npos) << lines.front();
    guerjo();
    expect_whole("PRJ");
}

TEST_P(Deletes, EnvironmentOfTheRowThatCannotBeANameIsRefused) {
    // The environment comes from the project's row: one that could change the statement is
    // refused before any statement names it.
    project("THIRD", "ROW", "THIRDREF", "E;DELETE");
    ASSERT_NO_FATAL_FAILURE(commit());
    std::vector<std::string> lines;
    auto old = host::set_message_sink([&](std::string_view l) { lines.emplace_back(l); });
    std::string envref;
    int ier = 0;
    EXPECT_EQ(delete_project("THIRD", &envref, &ier), 1);
    host::set_message_sink(old);
    EXPECT_EQ(ier, 16410);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find("16410"), std::string::npos) << lines.front();
    guerjo();
    // The project row went in the caller's transaction; nothing else was touched.
    EXPECT_TRUE(left("PROJECTS", "THIRD").empty());
    expect_whole("PRJ");
    expect_whole("OTHER");
}

TEST_P(Deletes, ZoneDisciplineAndLinks) {
    int ier = -1;
    ASSERT_EQ(dzon(id("Z1").data(), &ier, 8), 0) << ier;
    EXPECT_EQ(left("ZONE", "PRJ"), Ids{"Z2"});
    EXPECT_EQ(left("ZONE", "OTHER"), (Ids{"Z1", "Z2"}));

    // The links of D1 only, then D1 itself; D2 keeps its link until it goes too.
    ASSERT_EQ(dldi(id("D1").data(), &ier, 8), 0) << ier;
    EXPECT_EQ(left("$EXT", "PRJ"), (Ids{"I1", "L3"}));
    EXPECT_EQ(left("DISCIPLINE", "PRJ"), (Ids{"D1", "D2"}));
    ASSERT_EQ(ddis(id("D1").data(), &ier, 8), 0) << ier;
    EXPECT_EQ(left("DISCIPLINE", "PRJ"), Ids{"D2"});
    ASSERT_EQ(ddis(id("D2").data(), &ier, 8), 0) << ier;
    EXPECT_TRUE(left("DISCIPLINE", "PRJ").empty());
    EXPECT_EQ(left("$EXT", "PRJ"), Ids{"I1"});
    expect_whole("OTHER");

    // A discipline that is not there: the delete's own error, nothing else touched.
    EXPECT_EQ(ddis(id("D9").data(), &ier, 8), 1);
    EXPECT_EQ(ier, 16278);
    guerjo();
    expect_whole("OTHER");
}

INSTANTIATE_TEST_SUITE_P(Backends, Deletes, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
