// Transactions through DBEXEC of the module, on SQLite and on PostgreSQL: a failed statement
// undone by ROLLBACK, what COMMIT and ROLLBACK do to cursors and prepared statements, DBEXC
// refusing them, EXECUTE IMMEDIATE of DML and DDL (the schema script among them), and the
// database failing in the middle of a transaction.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "host/dbdriver/backend.h"
#include "host/dbdriver/state.h"
#include "qdbfront/sql/tests/connected_fixture.h"

namespace {

using qdb::Dbca;
using qdbtest::Da;

class Transactions : public qdbtest::Connected {
protected:
    using Exc = int(const char*, Dbca*, Dbca*, std::size_t);
    static inline const host::Bound<Exc> dbexc{"QDBFRONT", "DBEXC"};

    void SetUp() override { connect("CREATE TABLE &ENV.ROWS ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, N INTEGER);\n"
                                    "CREATE UNIQUE INDEX &ENV.ROWS_X ON &ENV.ROWS ($COID, $COMPID);\n"); }

    int insert(int n) {
        char id[12];
        std::snprintf(id, sizeof id, "%08d", n);
        return run("EXECUTE IMMEDIATE INSERT INTO " + t("ROWS") + " ($COID, $COMPID, N) VALUES ('" + id +
                   "', '00000000', " + std::to_string(n) + ");");
    }
    // The N of every row, in order.
    std::string rows() {
        Da out(1);
        std::string seen;
        if (run("DECLARE R CURSOR FOR SELECT N FROM " + t("ROWS") + " ORDER BY N;") != 0) return "declare " + std::to_string(detail.dbcod);
        label("ROWSOUT", out);
        out.type(0, 496, 4);
        if (run("OPEN R;") != 0) return "open " + std::to_string(detail.dbcod);
        while (run("FETCH R USING DESCRIPTOR :ROWSOUT;") == 0)
            seen += std::to_string(std::int32_t(host::load_be32(out.data(0)))) + " ";
        const int end = detail.dbcod;
        run("CLOSE R;");
        run("PURGE R;");
        return end == 430 ? seen : "fetch " + std::to_string(end);
    }
    int inner(const std::string& s) {
        dbexc(s.data(), &summary, &detail, s.size());
        return summary.dbcod;
    }
};

TEST_P(Transactions, FailedStatementThenRollbackLeavesTheDatabaseAsBefore) {
    ASSERT_EQ(insert(1), 0) << detail.dbcod << " " << first_param(detail);
    ASSERT_EQ(run("COMMIT WORK;"), 0);
    ASSERT_EQ(insert(2), 0);
    // The same key again: the driver refuses it, the row of 2 stays in the transaction.
    EXPECT_EQ(insert(2), 10);
    EXPECT_EQ(detail.dbcod, 410);
    EXPECT_EQ(detail.sqlca.sqlcode, -803);
    EXPECT_EQ(rows(), "1 2 ");
    ASSERT_EQ(run("ROLLBACK WORK;"), 0) << detail.dbcod;
    EXPECT_EQ(rows(), "1 ");
}

TEST_P(Transactions, CommitAndRollbackEndCursorsAndPreparedStatements) {
    struct Row {
        const char* text;
        int summary, detail;
        std::string param;
    };
    const Row forms[] = {{"COMMIT;", 10, 310, ""},           {"ROLLBACK ;", 10, 310, ""},
                         {"COMMIT WORK NOW;", 10, 311, "NOW"}, {"ROLLBACK TRANSACTION;", 10, 311, "TRANSACTION"},
                         {"COMMIT WORK;", 0, 0, ""},          {"ROLLBACK WORK;", 0, 0, ""}};
    for (const Row& r : forms) {
        EXPECT_EQ(run(r.text), r.summary) << r.text;
        EXPECT_EQ(detail.dbcod, r.detail) << r.text;
        if (!r.param.empty()) {
            EXPECT_EQ(first_param(detail), r.param) << r.text;
        }
    }
    for (const char* end : {"COMMIT WORK;", "ROLLBACK WORK;"}) {
        ASSERT_EQ(insert(7), 0);
        Da out(1);
        label("OUT", out);
        ASSERT_EQ(run("DECLARE C CURSOR FOR SELECT N FROM " + t("ROWS") + ";"), 0);
        ASSERT_EQ(run("OPEN C;"), 0);
        ASSERT_EQ(run("PREPARE P FROM DELETE FROM " + t("ROWS") + " WHERE N = 7;"), 0);
        ASSERT_EQ(run(end), 0) << end;
        EXPECT_EQ(run("FETCH C USING DESCRIPTOR :OUT;"), 10) << end;
        EXPECT_EQ(detail.dbcod, 944) << end;
        EXPECT_EQ(run("EXECUTE P;"), 10) << end;
        EXPECT_EQ(detail.dbcod, 944) << end;
        // The names are free again.
        EXPECT_EQ(run("DECLARE C CURSOR FOR SELECT N FROM " + t("ROWS") + ";"), 0) << end;
        EXPECT_EQ(run("PURGE C;"), 0);
        run("EXECUTE IMMEDIATE DELETE FROM " + t("ROWS") + " WHERE N = 7;");
        run("COMMIT WORK;");
    }
}

TEST_P(Transactions, InnerExecutorLeavesTheTransactionAlone) {
    ASSERT_EQ(insert(3), 0);
    for (const char* s : {"COMMIT WORK;", "ROLLBACK WORK;"}) {
        EXPECT_EQ(inner(s), 10) << s;
        EXPECT_EQ(detail.dbcod, 317) << s;
        EXPECT_EQ(detail.dbparm.len, 0) << s;
    }
    // It runs the other statements, with its own journal.
    EXPECT_EQ(inner("EXECUTE IMMEDIATE INSERT INTO " + t("ROWS") + " ($COID, $COMPID, N) VALUES ('4', '0', 4);"), 0)
        << detail.dbcod;
    EXPECT_EQ(rows(), "3 4 ");
    ASSERT_EQ(run("ROLLBACK WORK;"), 0);
    EXPECT_EQ(rows(), "");
}

TEST_P(Transactions, ExecuteImmediateOfDmlAndDdl) {
    // DDL goes through a prepared statement, purged again; DML straight to the driver.
    ASSERT_EQ(run("EXECUTE IMMEDIATE CREATE TABLE " + t("MORE") + " (A INTEGER, B CHAR(4));"), 0)
        << detail.dbcod << " " << first_param(detail);
    ASSERT_EQ(run("EXECUTE  IMMEDIATE INSERT INTO " + t("MORE") + " (A, B) VALUES (1, 'x');"), 0) << detail.dbcod;
    ASSERT_EQ(run("EXECUTE IMMEDIATE UPDATE " + t("MORE") + " SET A = 2;"), 0) << detail.dbcod;
    ASSERT_EQ(run("COMMIT WORK;"), 0);
    // Neither left a statement behind: the reserved name can be prepared by the caller.
    EXPECT_EQ(run("EXECUTE $QLM_DBEXEI_S;"), 10);
    EXPECT_EQ(detail.dbcod, 944);
    Da out(1);
    label("OUT", out);
    out.type(0, 496, 4);
    ASSERT_EQ(run("DECLARE M CURSOR FOR SELECT A FROM " + t("MORE") + ";"), 0);
    ASSERT_EQ(run("OPEN M;"), 0);
    ASSERT_EQ(run("FETCH M USING DESCRIPTOR :OUT;"), 0);
    EXPECT_EQ(std::int32_t(host::load_be32(out.data(0))), 2);
    run("CLOSE M;");
    run("PURGE M;");
    // A failing execution reports the driver's error; a missing table is -204.
    EXPECT_EQ(run("EXECUTE IMMEDIATE DROP TABLE " + t("NO_SUCH") + ";"), 10);
    EXPECT_EQ(detail.dbcod, 410);
    EXPECT_EQ(detail.sqlca.sqlcode, -204);
    EXPECT_EQ(run("EXECUTE IMMEDIATE INSERT INTO " + t("NO_SUCH") + " (A) VALUES (1);"), 10);
    EXPECT_EQ(detail.dbcod, 410);
    EXPECT_EQ(run("EXECUTE IMMEDIATE;"), 10);
    EXPECT_EQ(detail.dbcod, 310);
}

// The environment's part of the schema script, each statement run as EXECUTE IMMEDIATE, under
// table names of their own.
TEST_P(Transactions, SchemaScriptRunsThroughExecuteImmediate) {
    std::string script(qdb::drv::schema_script());
    script = script.substr(script.find("CREATE TABLE &ENV."));
    int done = 0;
    std::string stmt;
    bool quoted = false;
    for (char c : script) {
        if (c == '\'') quoted = !quoted;
        if (c != ';' || quoted) {
            stmt += c == '\n' ? ' ' : c;
            continue;
        }
        std::string text;
        for (std::size_t i = 0; i < stmt.size(); ++i) {
            if (stmt.compare(i, 5, "&ENV.") == 0) {
                text += env_ + ".S_";
                i += 4;
            } else {
                text += stmt[i];
            }
        }
        stmt.clear();
        if (text.find_first_not_of(' ') == std::string::npos) continue;
        ASSERT_EQ(run("EXECUTE IMMEDIATE " + text + ";"), 0) << text << " " << detail.dbcod << " " << first_param(detail);
        ++done;
    }
    EXPECT_GT(done, 10);
    ASSERT_EQ(run("COMMIT WORK;"), 0);
    EXPECT_EQ(run("EXECUTE IMMEDIATE INSERT INTO " + t("S_ZONE") + " ($COID, $COMPID, S_ZONE_NAME) VALUES ('1', '2', 'Z');"),
              0)
        << detail.dbcod;
    EXPECT_EQ(run("EXECUTE IMMEDIATE INSERT INTO " + t("S_ZONE") + " ($COID, $COMPID, S_ZONE_NAME) VALUES ('1', '2', 'Y');"),
              10);
    EXPECT_EQ(detail.sqlca.sqlcode, -803);
}

// Raises or lowers the capability that lets root write whatever the permissions say.
bool override_permissions(bool on) {
    __user_cap_header_struct h{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct d[2]{};
    if (syscall(SYS_capget, &h, d) != 0) return false;
    if (on) d[0].effective |= 1u << CAP_DAC_OVERRIDE;
    else d[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
    return syscall(SYS_capset, &h, d) == 0;
}

// The database fails between two statements of a transaction: the failing statement reports the
// driver's error, nothing of it stays, and the session connects again and works.
TEST_P(Transactions, DatabaseFailingMidTransaction) {
    ASSERT_EQ(insert(1), 0);
    ASSERT_EQ(run("COMMIT WORK;"), 0);
    ASSERT_EQ(rows(), "1 ");  // the transaction has begun with a read
    const auto db = dir_ / "db.sqlite";
    bool restored = true;
    if (GetParam() == qdbtest::Dialect::Sqlite) {
        // The file and its folder unwritable: the journal of the next write cannot be made.
        if (::geteuid() == 0 && !override_permissions(false)) GTEST_SKIP() << "capabilities cannot be changed";
        restored = false;
        ::chmod(db.c_str(), 0444);
        ::chmod(dir_.c_str(), 0555);
    } else {
        // The server process of the session ended from a second connection.
        auto& be = qdb::drv::driver().be;
        qdb::drv::DbError e;
        auto pid = be->prepare("SELECT pg_backend_pid()", 0, e);
        ASSERT_TRUE(pid) << e.message;
        ASSERT_EQ(pid->execute({}, e), qdb::drv::Rc::Ok);
        ASSERT_EQ(pid->fetch(e), qdb::drv::Rc::Ok);
        const std::string backend = std::to_string(pid->column(0).i);
        pid->close();
        auto other = qdb::drv::make_postgres_backend();
        qdb::drv::ConnOptions o;
        o.target = std::string("postgresql:") + qdbtest::pg_conn();
        ASSERT_TRUE(other->connect(o, e)) << e.message;
        auto kill = other->prepare("SELECT pg_terminate_backend(" + backend + ")", 0, e);
        ASSERT_TRUE(kill) << e.message;
        ASSERT_EQ(kill->execute({}, e), qdb::drv::Rc::Ok) << e.message;
        kill->close();
        other->disconnect();
    }
    EXPECT_EQ(insert(2), 10);
    EXPECT_EQ(detail.dbcod, 410);
    EXPECT_LT(detail.sqlca.sqlcode, 0);
    run("ROLLBACK WORK;");
    if (!restored) {
        ::chmod(dir_.c_str(), 0755);
        ::chmod(db.c_str(), 0644);
        ASSERT_TRUE(override_permissions(true));
    }
    // A clean connection again, on which the failed row is absent and new work commits.
    dbdisc(&ca);
    dbconn(env_.c_str(), &ca, env_.size());
    ASSERT_EQ(ca.dbcod, 0) << first_param(ca);
    EXPECT_EQ(rows(), "1 ");
    ASSERT_EQ(insert(3), 0) << detail.dbcod;
    ASSERT_EQ(run("COMMIT WORK;"), 0);
    EXPECT_EQ(rows(), "1 3 ");
}

INSTANTIATE_TEST_SUITE_P(Backends, Transactions, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
