// The projects of the project table counted and listed through a memory stream, and the project of
// the object the host designates, read from the project table; on SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/binder/binder.h"
#include "host/dbdriver/driver.h"
#include "host/dmdict/dmdict.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "pdqryobj/tests/host_session.h"
#include "pdsqlcor/tests/layer_tap.h"
#include "pdstream/pdstream.h"
#include "pdstream/tests/object_dictionary.h"
#include "pdstream/tests/written_stream.h"

namespace {

using pdqtest::pad;

const host::Bound<decltype(::dmippr)> dmippr{"PDSTREAM", "DMIPPR"};
const host::Bound<decltype(::dmipnp)> dmipnp{"PDSTREAM", "DMIPNP"};
const host::Bound<decltype(::dmiplp)> dmiplp{"PDSTREAM", "DMIPLP"};
using pdstest::dmlbre;

class ProjectOfAnObject : public pdqtest::HostSession {
protected:
    void SetUp() override {
        qdb::drv::refuse_none();
        // A quote in a stored name and an identifier that looks like a wildcard stay values.
        open("CREATE TABLE VELKA.PROJECT ($COID CHAR(8), S_PROJECT CHAR(80));\n"
             "INSERT INTO VELKA.PROJECT VALUES ('OBJ00001', 'BRIDGE O''NEIL');\n"
             "INSERT INTO VELKA.PROJECT VALUES ('OBJ%''  2', 'OTHER');\n");
    }
    // The statement names the table itself, outside the session's own environment, which is all a
    // session gives back.
    void TearDown() override {
        auto& d = qdb::drv::driver();
        if (GetParam() == qdbtest::Dialect::Postgres && d.be) {
            qdb::drv::DbError e;
            d.be->execImmediate("DROP SCHEMA IF EXISTS \"VELKA\" CASCADE", e);
            d.be->commit(e);
        }
        pdtest::clear_taps();
        qdb::drv::refuse_none();
        pdqtest::HostSession::TearDown();
    }
    // A statement run by the front end itself, past the tap: the detail's error number.
    static int front_exec(const std::string& text) {
        static auto* real =
            reinterpret_cast<int (*)(const char*, qdb::Dbca*, qdb::Dbca*, std::size_t)>(pdtest::real("dbexec"));
        qdb::Dbca summary{}, detail{};
        real(text.data(), &summary, &detail, text.size());
        return detail.dbcod;
    }
    struct Got {
        int r, ier;
        std::string project;
    };
    Got read() {
        Got g{-1, -1, std::string(80, '?')};
        g.r = dmippr(g.project.data(), &g.ier, 80);
        EXPECT_EQ(g.r != 0, g.ier != 0) << g.ier;
        return g;
    }
};

TEST_P(ProjectOfAnObject, TheProjectRowOfTheDesignatedObject) {
    struct Case {
        const char* what;
        std::string object;
        int ier;
        std::string project;
    };
    const Case cases[] = {
        {"stored", "OBJ00001", 0, pad("BRIDGE O'NEIL", 80)},
        {"quote and wildcard in the identifier", "OBJ%'  2", 0, pad("OTHER", 80)},
        {"no row", "OBJ0000%", 16111, std::string(80, ' ')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::dmdict::set_object("PRJ", c.object);
        const Got g = read();
        EXPECT_EQ(g.ier, c.ier);
        EXPECT_EQ(g.project, c.project);
    }
    // Nothing was left behind: the cursor and the label are made again.
    host::dmdict::set_object("PRJ", "OBJ00001");
    EXPECT_EQ(read().ier, 0);
}

TEST_P(ProjectOfAnObject, FailuresOfTheHostAndTheStatements) {
    host::dmdict::set_object("PRJ", "OBJ00001");
    for (const char* routine : {"DMKLPJ", "DMQDI2", "ALTES"}) {
        SCOPED_TRACE(routine);
        host::journal::reset();
        host::journal::fail(routine, 77);
        const Got g = read();
        host::journal::reset();
        EXPECT_EQ(g.ier, 77);
        EXPECT_EQ(g.project, std::string(80, ' '));
        EXPECT_EQ(read().ier, 0);
    }
    // Each statement failing in turn, and the next call runs: the database refuses the selection
    // at its declaration, opening or fetch (410); the close and the purge meet a cursor ended
    // already, as the front end itself answers them (948, 944).
    using qdb::drv::Step;
    struct Statement {
        const char* start;
        std::optional<Step> refused;
        int ier;
    };
    for (const Statement& c : {Statement{"DECLARE", Step::Prepare, 410}, Statement{"OPEN", Step::Run, 410},
                               Statement{"FETCH", Step::Fetch, 410}, Statement{"CLOSE", {}, 948},
                               Statement{"PURGE", {}, 944}}) {
        SCOPED_TRACE(c.start);
        const std::string s = c.start;
        bool hit = false;
        if (c.refused) {
            qdb::drv::refuse_statements({.match = "S_PROJECT FROM VELKA.PROJECT", .step = *c.refused, .times = 1});
        } else {
            pdtest::tap("dbexec").before = [&](std::string_view text) {
                if (hit || !text.starts_with(s)) return;
                hit = true;
                EXPECT_EQ(front_exec(s + " CURS1 ;"), 0);
            };
        }
        const Got g = read();
        pdtest::clear_taps();
        if (c.refused) hit = qdb::drv::refuse_none() == 1;
        EXPECT_TRUE(hit);
        EXPECT_EQ(g.ier, c.ier);
        EXPECT_EQ(g.project, std::string(80, ' '));
        EXPECT_EQ(read().ier, 0);
    }
    // The host designates no object.
    host::dmdict::reset();
    EXPECT_EQ(read().ier, 16103);
}

// The project table as the dictionary and the structure know it, with five projects besides the
// META-PROJECT, one of them with a quote in its name.
class ProjectList : public ProjectOfAnObject {
protected:
    void SetUp() override {
        std::string schema =
            "CREATE TABLE VELKA.PROJECT ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, S_PROJECT VARCHAR(80));\n" +
            pdstest::object_dictionary("PROJTYPE", {{"PROJECT", "PROJCOMP"}}, true, "VELKA");
        const char* projects[] = {"ALPHA", "META-PROJECT", "BRIDGE O''NEIL", "GAMMA", "DELTA", "EPSILON"};
        int n = 0;
        for (const char* p : projects)
            schema += "INSERT INTO VELKA.PROJECT VALUES ('PRJ0000" + std::to_string(++n) + "', 'PROJCOMP', '" + p + "');\n";
        open(schema);
    }
    struct Listed {
        int r = -1, ier = -1;
        std::vector<std::string> names;
    };
    Listed list(int count) {
        Listed l;
        std::string out(std::size_t(std::max(count, 1)) * 80, '?');
        l.r = dmiplp(&count, out.data(), &l.ier, 80);
        for (int i = 0; l.r == 0 && i < count; ++i) l.names.push_back(std::string(host::rtrim(out.substr(std::size_t(i) * 80, 80))));
        return l;
    }
    int count(int* ier) {
        int n = -1;
        const int r = dmipnp(&n, ier);
        EXPECT_EQ(r != 0, *ier != 0) << *ier;
        return n;
    }
    static bool stream_held() {
        int len = 0, address = 0, ier = 0;
        char kind[57];
        const bool held = dmlbre(":$$$PROJ           ", &len, kind, &address, &ier, 19, 57) == 0;
        guerjo();
        return held;
    }
};

TEST_P(ProjectList, CountedThenListedInStreamOrder) {
    int ier = -1;
    ASSERT_EQ(count(&ier), 5) << ier;
    EXPECT_TRUE(stream_held());
    const Listed first = list(3);
    ASSERT_EQ(first.r, 0) << first.ier;
    EXPECT_EQ(first.names, (std::vector<std::string>{"ALPHA", "BRIDGE O'NEIL", "GAMMA"}));
    // The listing removed the stream: another needs a new count.
    EXPECT_FALSE(stream_held());
    const Listed again = list(1);
    EXPECT_EQ(again.r, 1);
    EXPECT_EQ(again.ier, 16490);
    // Asked for more than there are: 6126 with both numbers, the stream gone all the same.
    ASSERT_EQ(count(&ier), 5) << ier;
    const Listed more = list(6);
    EXPECT_EQ(more.r, 1);
    EXPECT_EQ(more.ier, 6126);
    EXPECT_EQ(host::gmacer().int_at(host::gm::kInts), 6);
    EXPECT_EQ(host::gmacer().int_at(host::gm::kInts + 4), 5);
    EXPECT_FALSE(stream_held());
}

TEST_P(ProjectList, OnlyTheMetaProjectCountsNone) {
    auto& d = qdb::drv::driver();
    qdb::drv::DbError e;
    const std::string table = GetParam() == qdbtest::Dialect::Postgres ? "\"VELKA\".\"PROJECT\"" : "\"VELKA.PROJECT\"";
    ASSERT_EQ(d.be->execImmediate("DELETE FROM " + table + " WHERE \"S_PROJECT\" <> 'META-PROJECT'", e), qdb::drv::Rc::Ok)
        << e.message;
    int ier = -1;
    EXPECT_EQ(count(&ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_TRUE(stream_held());
    // The stream holds no project: none can be listed, and listing none ends the list.
    const Listed one = list(1);
    EXPECT_EQ(one.ier, 6126);
    EXPECT_FALSE(stream_held());
    ASSERT_EQ(count(&ier), 0);
    const Listed none = list(0);
    EXPECT_EQ(none.r, 0) << none.ier;
    EXPECT_FALSE(stream_held());
}

TEST_P(ProjectList, AHostFailureEndsTheCallAndLeavesNoStream) {
    int ier = -1;
    host::journal::fail("DMQDI2", 77);
    EXPECT_EQ(count(&ier), 0);
    host::journal::reset();
    EXPECT_EQ(ier, 77);
    EXPECT_FALSE(stream_held());
    ASSERT_EQ(count(&ier), 5) << ier;
    host::journal::fail("DMQDI2", 78);
    const Listed l = list(2);
    host::journal::reset();
    EXPECT_EQ(l.ier, 78);
    EXPECT_FALSE(stream_held());
}

INSTANTIATE_TEST_SUITE_P(Backends, ProjectList,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

INSTANTIATE_TEST_SUITE_P(Backends, ProjectOfAnObject,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
