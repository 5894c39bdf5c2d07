// A statement of the command language bound to a label, run by one call; on SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/arena/arena.h"
#include "host/dbdriver/driver.h"
#include "pdqryobj/tests/host_session.h"
#include "pdsqlcor/tests/front_end_state.h"
#include "pdsqlcor/tests/layer_tap.h"
#include "pdstream/pdstream.h"

namespace {

using pdqtest::pad;

const host::Bound<decltype(dmpin)> pin{"PDSTREAM", "DMPIN"};


class StatementRun : public pdqtest::HostSession {
protected:
    void SetUp() override {
        qdb::drv::refuse_none();
        open("CREATE TABLE &ENV.NOTES ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, S_TEXT CHAR(27));");
        text_ = host::arena_alloc(kRoom);
    }
    void TearDown() override {
        pdtest::clear_taps();
        qdb::drv::refuse_none();
        if (text_) host::arena_free(text_);
        HostSession::TearDown();
    }
    // The command bound to the label ":PINCMD" as the caller leaves it, in host storage.
    void bind(const std::string& command) {
        ASSERT_LE(command.size(), kRoom);
        std::memcpy(host::ptr(text_), command.data(), command.size());
        const int len = int(command.size());
        ASSERT_EQ(pdqtest::dmlabw("DESCRIPTOR", ":PINCMD", host::ptr(text_), &len, pair_, 10, 7, command.size()), 0);
    }
    int run(int* ier) { return pin(pad(":PINCMD", 8).data(), ier, 8); }
    static constexpr std::size_t kRoom = 512;
    host::A32 text_ = 0;
};

TEST_P(StatementRun, RunsTheBoundStatementWithValuesAsGiven) {
    // Quotes, wildcards and a NULL stay values of the statement.
    bind("EXECUTE IMMEDIATE INSERT INTO " + env_ + ".NOTES ($COID, $COMPID, S_TEXT) VALUES ('OBJ1', 'C2', 'it''s %_*') ;;");
    int ier = -1;
    EXPECT_EQ(run(&ier), 0) << ier;
    EXPECT_EQ(ier, 0);
    bind("EXECUTE IMMEDIATE INSERT INTO " + env_ + ".NOTES ($COID, $COMPID, S_TEXT) VALUES ('OBJ1', 'C3', NULL) ;;");
    EXPECT_EQ(run(&ier), 0) << ier;
    ASSERT_EQ(exec("COMMIT WORK"), 0);
    const auto back = rows("NOTES", {"S_TEXT"}, 27);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0][0], pad("C2", 8));
    EXPECT_EQ(back[0][1], "it's %_*");
    EXPECT_EQ(back[1][0], pad("C3", 8));
}

TEST_P(StatementRun, AFailingStepGivesTheFrontEndsCodeAndClosesTheStatement) {
    const std::string insert =
        "EXECUTE IMMEDIATE INSERT INTO " + env_ + ".NOTES ($COID, $COMPID, S_TEXT) VALUES ('OBJ1', 'C4', 'x') ;;";
    const std::string name = pad(":PINCMD", 19);
    // Each step of the front end failing in turn, for real: 981 the stream declared already, 2070
    // a macro too short to hold its delimiters, 410 the database refusing the statement, 982 the
    // stream no longer declared when it is closed.
    struct Case {
        const char* routine;
        std::string command;
        int ier;
    };
    for (const Case& c : {Case{"dbxdec", insert, 981}, Case{"dbxfet", "EXPAND x ;;", 2070},
                          Case{"dbxexe", insert, 410}, Case{"dbxclo", insert, 982}}) {
        SCOPED_TRACE(c.routine);
        const std::string routine = c.routine;
        bind(c.command);
        pdtest::clear_taps();
        if (routine == "dbxdec") {
            ASSERT_EQ(pdtest::front::declare_stream(name), 0);
        } else if (routine == "dbxexe") {
            qdb::drv::Refusal f;
            f.match = "INSERT INTO";
            f.step = qdb::drv::Step::Run;
            qdb::drv::refuse_statements(f);
        } else if (routine == "dbxclo") {
            pdtest::tap("dbxclo").before = [&](std::string_view n) { EXPECT_EQ(pdtest::front::close_stream(n), 0); };
        }
        int ier = -1;
        EXPECT_EQ(run(&ier), 1);
        const std::size_t closes = pdtest::tap("dbxclo").texts.size();
        pdtest::clear_taps();
        EXPECT_EQ(qdb::drv::refuse_none(), routine == "dbxexe" ? 1 : 0);
        EXPECT_EQ(ier, c.ier);
        // A stream it declared is closed again, also after its fetch or execution failed; the one
        // declared before it stays.
        EXPECT_EQ(closes, routine == "dbxdec" ? 0u : 1u);
        EXPECT_EQ(pdtest::front::close_stream(name), routine == "dbxdec" ? 0 : 982);
        ASSERT_EQ(exec("ROLLBACK WORK"), 0);
        EXPECT_TRUE(rows("NOTES", {"S_TEXT"}, 27).empty());
    }
    // A label the front end does not know.
    int ier = 0;
    EXPECT_EQ(pin(pad(":NOSUCH", 8).data(), &ier, 8), 1);
    EXPECT_NE(ier, 0);
    // The statement still runs afterwards.
    bind(insert);
    EXPECT_EQ(run(&ier), 0) << ier;
    ASSERT_EQ(exec("COMMIT WORK"), 0);
    EXPECT_EQ(rows("NOTES", {"S_TEXT"}, 27).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Backends, StatementRun, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
