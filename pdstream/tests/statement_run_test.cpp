// A statement of the command language bound to a label, run by one call; on SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/arena/arena.h"
#include "pdqryobj/tests/host_session.h"
#include "pdsqlcor/tests/layer_tap.h"
#include "pdstream/pdstream.h"

namespace {

using pdqtest::pad;

const host::Bound<decltype(dmpin)> pin{"PDSTREAM", "DMPIN"};

class StatementRun : public pdqtest::HostSession {
protected:
    void SetUp() override {
        open("CREATE TABLE &ENV.NOTES ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, S_TEXT CHAR(27));");
        text_ = host::arena_alloc(kRoom);
    }
    void TearDown() override {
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
    bind("EXECUTE IMMEDIATE INSERT INTO " + env_ + ".NOTES ($COID, $COMPID, S_TEXT) VALUES ('OBJ1', 'C4', 'x') ;;");
    for (const char* routine : {"dbxdec", "dbxfet", "dbxexe", "dbxclo"}) {
        SCOPED_TRACE(routine);
        pdtest::clear_taps();
        pdtest::tap(routine).skip = std::string(routine) != "dbxclo";
        pdtest::tap(routine).outcome = pdtest::leaves(915, 915);
        int closes = 0;
        if (std::string(routine) != "dbxclo")
            pdtest::tap("dbxclo").outcome = [&](std::string_view, qdb::Dbca*, qdb::Dbca*) { ++closes; };
        int ier = -1;
        EXPECT_EQ(run(&ier), 1);
        pdtest::clear_taps();
        EXPECT_EQ(ier, 915);
        // A statement that was declared is closed again, also after its fetch or execution failed.
        EXPECT_EQ(closes, std::string(routine) == "dbxdec" ? 0 : std::string(routine) == "dbxclo" ? 0 : 1);
        ASSERT_EQ(exec("ROLLBACK WORK"), 0);
    }
    // A label the front end does not know.
    int ier = 0;
    EXPECT_EQ(pin(pad(":NOSUCH", 8).data(), &ier, 8), 1);
    EXPECT_NE(ier, 0);
    // The statement still runs afterwards.
    EXPECT_EQ(run(&ier), 0) << ier;
}

INSTANTIATE_TEST_SUITE_P(Backends, StatementRun, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
