// The project of the object the host designates, read from the project table; on SQLite and
// PostgreSQL.
#include <gtest/gtest.h>

#include <string>

#include "host/binder/binder.h"
#include "host/dmdict/dmdict.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "pdqryobj/tests/host_session.h"
#include "pdsqlcor/tests/layer_tap.h"
#include "pdstream/pdstream.h"

namespace {

using pdqtest::pad;

const host::Bound<decltype(::dmippr)> dmippr{"PDSTREAM", "DMIPPR"};

class ProjectOfAnObject : public pdqtest::HostSession {
protected:
    void SetUp() override {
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
        pdqtest::HostSession::TearDown();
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
    // Each statement failing in turn: its code, and the next call runs.
    for (const char* start : {"DECLARE", "OPEN", "FETCH", "CLOSE", "PURGE"}) {
        SCOPED_TRACE(start);
        const std::string s = start;
        bool once = true;
        pdtest::tap("dbexec").skip_if = [&](std::string_view text) { return once && text.starts_with(s); };
        pdtest::tap("dbexec").outcome = [&](std::string_view text, qdb::Dbca* a, qdb::Dbca* d) {
            if (once && text.starts_with(s)) pdtest::leaves(915, 915)(text, a, d), once = false;
        };
        const Got g = read();
        pdtest::clear_taps();
        EXPECT_EQ(g.ier, 915);
        EXPECT_EQ(g.project, std::string(80, ' '));
        EXPECT_EQ(read().ier, 0);
    }
    // The host designates no object.
    host::dmdict::reset();
    EXPECT_EQ(read().ier, 16103);
}

INSTANTIATE_TEST_SUITE_P(Backends, ProjectOfAnObject,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
