// A statement or function outside the dialect, written in the statement or spliced in from a pool
// variable, is refused through DBEXEC with the syntax error, on SQLite and on PostgreSQL, and
// nothing of it runs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "host/binder/binder.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/sql/tests/connected_fixture.h"

namespace {

class OutsideDialect : public qdbtest::Connected {
protected:
    void SetUp() override { connect("CREATE TABLE &ENV.ROWS ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, N INTEGER);\n"); }
    bool exists(const std::string& path) const {
        struct stat st{};
        return ::stat(path.c_str(), &st) == 0;
    }
};

TEST_P(OutsideDialect, RefusedWrittenOrSplicedAndNothingRuns) {
    if (IsSkipped() || HasFatalFailure()) return;
    const std::string marker = (dir_ / "ran").string(), copy = (dir_ / "copy").string();
    const std::string rows = t("ROWS");
    set_global("$CMD", "COPY " + rows + " FROM PROGRAM 'touch " + marker + "'");
    set_global("$V", "(SELECT pg_read_file('/etc/hostname'))");
    const std::string statements[] = {
        "EXECUTE IMMEDIATE COPY " + rows + " FROM PROGRAM 'touch " + marker + "';",
        "EXECUTE IMMEDIATE COPY " + rows + " TO '" + copy + "';",
        "EXECUTE IMMEDIATE &$CMD;",
        "EXECUTE IMMEDIATE UPDATE " + rows + " SET N = &$V WHERE N = 1;",
        "PREPARE P FROM SELECT pg_read_file('/etc/hostname') FROM " + rows + ";",
        "PREPARE P FROM COPY " + rows + " TO '" + copy + "';",
        "DECLARE C CURSOR FOR SELECT N FROM " + rows + " WHERE N IN (SELECT N FROM pg_ls_dir('.'));",
        "EXECUTE IMMEDIATE INSERT INTO " + rows + " ($COID, $COMPID, N) VALUES (lo_import('/etc/hostname'), 'B', 1);",
    };
    for (const std::string& s : statements) {
        EXPECT_EQ(run(s), 10) << s;
        EXPECT_EQ(detail.dbcod, 311) << s;
    }
    EXPECT_FALSE(exists(marker));
    EXPECT_FALSE(exists(copy));
    // The session goes on, and the names are free again.
    EXPECT_EQ(run("PREPARE P FROM SELECT N FROM " + rows + ";"), 0) << detail.dbcod << " " << qdbtest::first_param(detail);
    EXPECT_EQ(run("PURGE P;"), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, OutsideDialect, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
