// The translations kept for statement texts prepared again and again belong to the connection's
// backend: after a connection to the other one, the same text is translated for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qdbfront/sql/tests/connected_fixture.h"

namespace {

using qdbtest::Dialect;

class TranslationsAcrossBackends : public qdbtest::Connected {
protected:
    void SetUp() override { QDB_CONNECT("CREATE TABLE &ENV.NUMS (N INTEGER);\n"); }

    // The environment connected again, on the backend given.
    void reconnect(Dialect d) {
        ASSERT_EQ(run("ROLLBACK WORK;"), 0);
        dbdisc(&ca);
        ASSERT_EQ(ca.dbcod, 0) << first_param(ca);
        ASSERT_TRUE(qdbtest::use_backend(d, dir_));
        dbconn(env_.c_str(), &ca, env_.size());
        ASSERT_EQ(ca.dbcod, 0) << first_param(ca);
    }
    // Declares the cursor of the text and gives the token starts the translation left.
    std::vector<int> declared(const std::string& s) {
        if (run(s) != 0) return {};
        std::vector<int> v = qdbtest::token_starts();
        run("PURGE U;");
        return v;
    }
};

TEST_P(TranslationsAcrossBackends, TheSameTextOnTheOtherBackend) {
    if (GetParam() != Dialect::Postgres) GTEST_SKIP() << "goes from PostgreSQL to SQLite and back";
    // A date literal is written longer for PostgreSQL: the tokens after it start later.
    const std::string s = "DECLARE U CURSOR FOR SELECT D'2020-01-02', N FROM " + t("NUMS") + ";";
    const std::vector<int> on_pg = declared(s);
    ASSERT_FALSE(on_pg.empty()) << detail.dbcod << " " << first_param(detail);

    reconnect(Dialect::Sqlite);
    if (HasFatalFailure()) return;
    qdb::drv::run_script(std::string(qdb::drv::schema_script()) + "CREATE TABLE &ENV.NUMS (N INTEGER);\n", env_, &ca);
    ASSERT_EQ(ca.dbcod, 0);
    const std::vector<int> on_sqlite = declared(s);
    EXPECT_FALSE(on_sqlite.empty()) << detail.dbcod << " " << first_param(detail);
    ASSERT_EQ(on_sqlite.size(), on_pg.size());
    // "DATE " ahead of the literal: the comma, N, FROM and the table 5 places later than on SQLite.
    ASSERT_GE(on_pg.size(), 10u);
    for (std::size_t k = 0; k < 10; ++k) EXPECT_EQ(on_pg[k] - on_sqlite[k], k < 6 ? 0 : 5) << k;
    const std::vector<int> again = declared(s);
    EXPECT_EQ(again, on_sqlite);

    // Back where the session's schema is, which the end of the test takes away.
    reconnect(Dialect::Postgres);
    if (HasFatalFailure()) return;
    EXPECT_EQ(declared(s), on_pg);
}

INSTANTIATE_TEST_SUITE_P(Backends, TranslationsAcrossBackends, ::testing::Values(Dialect::Sqlite, Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
