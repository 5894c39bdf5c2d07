// The same statement texts run again and again through DBEXEC and DBEXC of the module, on SQLite
// and on PostgreSQL: each run answers what the database, the variables and the labels hold at that
// moment, whatever an earlier run of the same text found; and the small driver services ORRETM and
// DBEXFC.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "qdbfront/runtime/internal.h"
#include "host/dbdriver/tests/driver_fixture.h"
#include "qdbfront/sql/tests/connected_fixture.h"

namespace {

using qdb::Dbca;
using qdbtest::Da;

using LabD = int(const char*, Dbca*, std::size_t);
using Exc = int(const char*, Dbca*, Dbca*, std::size_t);
using RetM = int(char*, char*, int*, std::size_t, std::size_t);
using ExFc = int(const char*, int*, void*, Dbca*, std::size_t);
using AuIn = int(const int*);
using LfDe = int(const char*, const char*, const int*, Dbca*, Dbca*, std::size_t, std::size_t);
const host::Bound<LabD> dblabd{"QDBFRONT", "DBLABD"};
const host::Bound<Exc> dbexc{"QDBFRONT", "DBEXC"};
const host::Bound<RetM> orretm{"QDBFRONT", "ORRETM"};
const host::Bound<ExFc> dbexfc{"QDBFRONT", "DBEXFC"};
const host::Bound<AuIn> orauin{"QDBFRONT", "ORAUIN"};
const host::Bound<LfDe> dblfde{"QDBFRONT", "DBLFDE"};

// Transaction exits in place of the site's module: the calls they saw, and the error the
// pre-commit exit leaves.
std::string exit_calls;
int exit_refusal = 0;
int exit_prepare(Dbca* d) {
    exit_calls += "P";
    if (exit_refusal) d->dbcod = exit_refusal;
    return 0;
}
int exit_commit(Dbca*) { return exit_calls += "C", 0; }
int exit_rollback(Dbca*) { return exit_calls += "R", 0; }

class Repeated : public qdbtest::Connected {
protected:
    void SetUp() override { QDB_CONNECT("CREATE TABLE &ENV.NUMS (N INTEGER, S CHAR(4));\n"); }

    // Runs a statement through DBEXEC, or through DBEXC when inner.
    int exec(const std::string& s, bool inner) {
        if (!inner) return run(s);
        dbexc(s.data(), &summary, &detail, s.size());
        return summary.dbcod;
    }
    // The N of every row that the condition selects, in order; always the same statement texts
    // but for the condition.
    std::string values(const std::string& where = "", bool inner = false) {
        Da out(1);
        label("NUMOUT", out);
        out.type(0, 496, 4);
        return values_into(out, where, inner);
    }
    std::string values_into(Da& out, const std::string& where, bool inner) {
        std::string seen;
        if (exec("DECLARE R CURSOR FOR SELECT N FROM " + t("NUMS") + where + " ORDER BY N;", inner) != 0)
            return "declare " + std::to_string(detail.dbcod);
        if (exec("OPEN R;", inner) != 0) return "open " + std::to_string(detail.dbcod);
        while (exec("FETCH R USING DESCRIPTOR :NUMOUT;", inner) == 0)
            seen += std::to_string(std::int32_t(host::load_be32(out.data(0)))) + " ";
        const int end = detail.dbcod;
        exec("CLOSE R;", inner);
        exec("PURGE R;", inner);
        return end == 430 ? seen : "fetch " + std::to_string(end);
    }
    int insert(int n, bool inner = false) {
        return exec("EXECUTE IMMEDIATE INSERT INTO " + t("NUMS") + " (N) VALUES (" + std::to_string(n) + ");", inner);
    }
    void set(const std::string& name, const std::string& value) { set_global(name, value); }
    static std::string command(const Dbca& d) { return {d.dbor.text, std::size_t(std::max<int>(0, d.dbor.len))}; }
};

TEST_P(Repeated, SameTextsAfterRollbackAndAfterTheTableIsMadeAgain) {
    ASSERT_EQ(insert(1), 0) << detail.dbcod << " " << first_param(detail);
    EXPECT_EQ(values(), "1 ");
    ASSERT_EQ(run("ROLLBACK WORK;"), 0);
    EXPECT_EQ(values(), "");
    ASSERT_EQ(insert(1), 0);
    ASSERT_EQ(insert(2), 0);
    ASSERT_EQ(run("COMMIT WORK;"), 0);
    EXPECT_EQ(values(), "1 2 ");
    // The table dropped and made again with other rows: the same texts read the new one.
    ASSERT_EQ(run("EXECUTE IMMEDIATE DROP TABLE " + t("NUMS") + ";"), 0) << detail.dbcod << " " << first_param(detail);
    EXPECT_EQ(values(), "declare 410");
    ASSERT_EQ(run("EXECUTE IMMEDIATE CREATE TABLE " + t("NUMS") + " (N INTEGER, S CHAR(4));"), 0) << detail.dbcod;
    ASSERT_EQ(insert(9), 0);
    EXPECT_EQ(values(), "9 ");
    ASSERT_EQ(run("COMMIT WORK;"), 0);
    // A new session on the environment: the same texts, the committed rows.
    dbdisc(&ca);
    ASSERT_EQ(ca.dbcod, 0);
    dbconn(env_.c_str(), &ca, env_.size());
    ASSERT_EQ(ca.dbcod, 0) << qdbtest::first_param(ca);
    EXPECT_EQ(values(), "9 ");
    ASSERT_EQ(insert(10), 0);
    EXPECT_EQ(values(), "9 10 ");
}

TEST_P(Repeated, SameTextsWithOtherVariablesAndTextsThatDifferLate) {
    for (int n : {1, 2, 3}) ASSERT_EQ(insert(n), 0);
    // One text whose variable changes its value between runs.
    for (const char* v : {"1", "3", "2", "2"}) {
        set("$WANT", v);
        EXPECT_EQ(values(" WHERE N = &$WANT"), std::string(v) + " ") << v;
    }
    // One text run twice in a row, its variable changed in between.
    for (const char* c : {"A", "B"})
        ASSERT_EQ(run(std::string("DECLARE ") + c + " CURSOR FOR SELECT N FROM " + t("NUMS") + ";"), 0) << c;
    for (const char* c : {"A", "B"}) {
        set("$CUR", c);
        EXPECT_EQ(run("PURGE &$CUR;"), 0) << c << " " << detail.dbcod;
    }
    for (const char* c : {"A", "B"}) {
        const std::string purge = std::string("PURGE ") + c + ";";
        EXPECT_EQ(run(purge), 10) << c;
        EXPECT_EQ(detail.dbcod, 944) << c;
    }
    // Texts that differ only past their 80th and past their 254th character.
    for (int pad : {80, 260})
        for (const char* v : {"1", "3", "2"}) {
            const std::string where = std::string(std::size_t(pad), ' ') + " WHERE N = " + v;
            EXPECT_EQ(values(where), std::string(v) + " ") << pad << " " << v;
            const std::string declare = "DECLARE R CURSOR FOR SELECT N FROM " + t("NUMS") + where + ";";
            ASSERT_EQ(run(declare), 0);
            EXPECT_EQ(command(summary), qdbtest::trimmed(declare.substr(0, std::min<std::size_t>(254, declare.size() - 1))));
            EXPECT_EQ(run("PURGE R;"), 0);
        }
    // The same text with the other executor in between, which shares the token table.
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(values(" WHERE N > 1", true), "2 3 ");
        EXPECT_EQ(values(" WHERE N > 1"), "2 3 ");
        EXPECT_EQ(values(" WHERE N < 3", true), "1 2 ");
    }
}

TEST_P(Repeated, LabelDeclaredAgainTakesTheNewArea) {
    ASSERT_EQ(insert(4), 0);
    Da first(1), second(1);
    first.type(0, 496, 4);
    second.type(0, 496, 4);
    host::store_be32(first.data(0), 0);
    label("NUMOUT", first);
    EXPECT_EQ(values_into(first, "", false), "4 ");
    // Declared again on another area; then deleted and declared anew after another label took
    // its place.
    host::store_be32(second.data(0), 0);
    label("NUMOUT", second);
    host::store_be32(first.data(0), 0);
    EXPECT_EQ(values_into(second, "", false), "4 ");
    EXPECT_EQ(host::load_be32(first.data(0)), 0u);
    char name[18];
    qdb::put_fixed(name, 18, "NUMOUT");
    Dbca d{};
    dblabd(name, &d, 18);
    ASSERT_EQ(d.dbcod, 0);
    label("OTHER", second);
    label("NUMOUT", first);
    host::store_be32(second.data(0), 0);
    EXPECT_EQ(values_into(first, "", false), "4 ");
    EXPECT_EQ(host::load_be32(second.data(0)), 0u);
    qdb::put_fixed(name, 18, "OTHER");
    dblabd(name, &d, 18);
}

TEST_P(Repeated, CommandTextsOfManyByteCharacters) {
    // Texts of bytes above X'7F' that differ in one byte, each repeated: the areas carry each
    // statement's own text.
    ASSERT_EQ(insert(1), 0);
    const std::string texts[] = {"EXECUTE IMMEDIATE UPDATE " + t("NUMS") + " SET S = '\xC3\xA9' WHERE N = 1;",
                                 "EXECUTE IMMEDIATE UPDATE " + t("NUMS") + " SET S = '\xC3\xA8' WHERE N = 1;"};
    for (int k = 0; k < 3; ++k)
        for (const std::string& s : texts) {
            ASSERT_EQ(run(s), 0) << detail.dbcod;
            EXPECT_EQ(command(summary), s.substr(0, s.size() - 1));
            EXPECT_EQ(command(detail), s);
        }
    // A refused statement keeps the text of its own run too.
    const std::string bad = "EXECUTE IMMEDIATE UPDATE " + t("NUMS") + " SET Q = '\xC3\xA9';";
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(run(bad), 10);
        EXPECT_EQ(command(summary), bad.substr(0, bad.size() - 1));
    }
}

TEST_P(Repeated, DatabaseTimeAndUser) {
    // The database's own answer to the same query, as fixed texts.
    if (GetParam() == qdbtest::Dialect::Sqlite) ::setenv("USER", "qtester", 1);
    Da row(2);
    label("NOWOUT", row);
    ASSERT_EQ(run("DECLARE NOW CURSOR FOR SELECT CURRENT TIMESTAMP,USER FROM QLMSYS.$OBJECTS WHERE $OBJ='$COROUTINES';"), 0)
        << detail.dbcod;
    ASSERT_EQ(run("OPEN NOW;"), 0);
    row.type(0, 452, 26);
    row.type(1, 452, 14);
    ASSERT_EQ(run("FETCH NOW USING DESCRIPTOR :NOWOUT;"), 0) << detail.dbcod;
    run("CLOSE NOW;");
    run("PURGE NOW;");
    char stamp[26];
    char user[2 + 14];
    std::memset(stamp, '?', sizeof stamp);
    std::memset(user, '?', sizeof user);
    int ier = -1;
    EXPECT_EQ(orretm(stamp, user, &ier, sizeof stamp, sizeof user), 0);
    ASSERT_EQ(ier, 0);
    // The timestamp as 26 characters of the same form, the user as a text of its characters.
    const std::string ts(stamp, sizeof stamp), want = row.text(0);
    for (std::size_t i = 0; i < want.size(); ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(want[i])) != 0;
        EXPECT_EQ(std::isdigit(static_cast<unsigned char>(ts[i])) != 0, digit) << ts << " " << want;
        if (!digit) {
            EXPECT_EQ(ts[i], want[i]) << ts << " " << want;
        }
    }
    EXPECT_EQ(std::string(user + 2, host::load_be16(user)), qdbtest::trimmed(row.text(1)));
    if (GetParam() == qdbtest::Dialect::Sqlite) {
        EXPECT_EQ(row.text(1), "QTESTER       ");
        ::unsetenv("USER");
    }
    // Its cursor and label are gone: the caller can use both names.
    Da out(2);
    label("ORRETM_1", out);
    ASSERT_EQ(run("DECLARE ORRETM CURSOR FOR SELECT N FROM " + t("NUMS") + ";"), 0) << detail.dbcod;
    EXPECT_EQ(run("PURGE ORRETM;"), 0);
    char name[18];
    qdb::put_fixed(name, 18, "ORRETM_1");
    Dbca d{};
    dblabd(name, &d, 18);
}

TEST_P(Repeated, TokenStartsOfATranslationFollowTheUser) {
    // On SQLite the user is the login name: a quote in it makes the translated USER one longer,
    // so that the tokens after it start one later in the text the driver was given.
    if (GetParam() != qdbtest::Dialect::Sqlite) GTEST_SKIP() << "the user is the connection's";
    const std::string s = "DECLARE U CURSOR FOR SELECT USER, N FROM " + t("NUMS") + ";";
    auto starts = [&](const char* user) {
        ::setenv("USER", user, 1);
        if (run(s) != 0) return std::vector<int>{};
        std::vector<int> v = qdbtest::token_starts();
        run("PURGE U;");
        return v;
    };
    const std::vector<int> plain = starts("AB"), quoted = starts("A'B"), again = starts("AB");
    ASSERT_GT(plain.size(), 8u);
    ASSERT_EQ(quoted.size(), plain.size());
    EXPECT_EQ(again, plain);
    // The comma after USER (token 7) moved with the literal; no token moved otherwise.
    EXPECT_EQ(quoted[6], plain[6] + 1);
    for (std::size_t k = 0; k < plain.size(); ++k) {
        const int moved = quoted[k] - plain[k];
        EXPECT_TRUE(moved == 0 || (moved == 1 && k > 5)) << k;
    }
    EXPECT_EQ(starts("A'B"), quoted);
    ::unsetenv("USER");
}

TEST_P(Repeated, DatabaseTimeWhenItsCursorIsTaken) {
    // The caller holds a cursor of the service's name: the service gets no time and says so.
    ASSERT_EQ(run("DECLARE ORRETM CURSOR FOR SELECT N FROM " + t("NUMS") + ";"), 0) << detail.dbcod;
    char stamp[26];
    char user[2 + 14];
    std::memset(stamp, '?', sizeof stamp);
    std::memset(user, 0, sizeof user);
    int ier = -1;
    EXPECT_EQ(orretm(stamp, user, &ier, sizeof stamp, sizeof user), 1);
    EXPECT_EQ(ier, 940);
    EXPECT_EQ(std::string(stamp, 26), std::string(26, '?'));
}

TEST_P(Repeated, ProgramByNameThatIsNotKnown) {
    int irc = -1;
    Dbca d{};
    char area[8] = {};
    const std::string name = "NOSUCHPROGRAM";
    dbexfc(name.data(), &irc, area, &d, name.size());
    EXPECT_EQ(irc, 28);
    EXPECT_EQ(d.dbcod, 930);
    EXPECT_EQ(qdbtest::first_param(d), name);
    EXPECT_EQ(command(d), "LOAD AND EXECUTE FUNCTION");
}

TEST_P(Repeated, ExecuteOfAPreparedStatementRefusesBadForms) {
    ASSERT_EQ(run("PREPARE P FROM INSERT INTO " + t("NUMS") + " (N) VALUES (?);"), 0) << detail.dbcod;
    Da in(1);
    label("IN", in);
    struct Row {
        const char* text;
        int detail;
        const char* param;
    };
    const Row rows[] = {
        {"EXECUTE P USING :IN;", 310, ""},
        {"EXECUTE P USING DESCRIPTOR IN;", 311, "IN"},
        {"EXECUTE P WITH DESCRIPTOR :IN;", 311, "WITH"},
        {"EXECUTE P USING DESCRIPTOR :ABCDEFGHIJKLMNOPQRS;", 327, "18"},
        {"EXECUTE P USING DESCRIPTOR :NOSUCH;", 840, "NOSUCH"},
        {"EXECUTE Q USING DESCRIPTOR :IN;", 944, "Q"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(run(r.text), 10) << r.text;
        EXPECT_EQ(detail.dbcod, r.detail) << r.text;
        EXPECT_EQ(qdbtest::first_param(detail), r.param) << r.text;
    }
    // Nothing was inserted by the refused forms; the good one inserts.
    in.i32(0, 6);
    ASSERT_EQ(run("EXECUTE P USING DESCRIPTOR :IN;"), 0) << detail.dbcod;
    EXPECT_EQ(values(), "6 ");
    run("PURGE P;");
}

// The same few statements in turn, as a program storing one row after the other runs them: the
// preparation, which rewrites its own text in the work area, and the rest come out as the first
// time, also with the other executor and a change of the table in between.
TEST_P(Repeated, StatementsInTurnComeOutAsTheFirstTime) {
    Da in(1);
    label("IN", in);
    std::string expected;
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        const bool inner = n % 2 == 0;
        if (n == 3) {
            ASSERT_EQ(run("EXECUTE IMMEDIATE ALTER TABLE " + t("NUMS") + " ADD COLUMN M INTEGER;"), 0) << detail.dbcod;
        }
        ASSERT_EQ(run("PURGE P;"), n == 1 ? 10 : 0);
        ASSERT_EQ(run("PREPARE P FROM INSERT INTO " + t("NUMS") + " (N) VALUES (?);"), 0) << detail.dbcod;
        in.i32(0, n);
        ASSERT_EQ(run("EXECUTE P USING DESCRIPTOR :IN;"), 0) << detail.dbcod;
        expected += std::to_string(n) + " ";
        EXPECT_EQ(values("", inner), expected);
        EXPECT_EQ(exec("DECLARE R CURSOR FOR SELECT N FROM " + t("NUMS") + " WHERE N = 9;", inner), 0);
        EXPECT_EQ(exec("PURGE R;", inner), 0);
    }
    run("PURGE P;");
}

TEST_P(Repeated, AutomaticCommitAfterEachGoodExecution) {
    const int on = 1, off = 0;
    orauin(&on);
    ASSERT_EQ(insert(1), 0);
    ASSERT_EQ(run("PREPARE P FROM INSERT INTO " + t("NUMS") + " (N) VALUES (2);"), 0) << detail.dbcod;
    ASSERT_EQ(run("EXECUTE P;"), 0) << detail.dbcod;
    // A statement the database refuses is not committed, and the commits before it stay.
    EXPECT_EQ(run("EXECUTE IMMEDIATE INSERT INTO " + t("NUMS") + " (Q) VALUES (3);"), 10);
    orauin(&off);
    ASSERT_EQ(run("ROLLBACK WORK;"), 0);
    EXPECT_EQ(values(), "1 2 ");
    // Switched off: a rollback undoes again.
    ASSERT_EQ(insert(4), 0);
    ASSERT_EQ(run("ROLLBACK WORK;"), 0);
    EXPECT_EQ(values(), "1 2 ");
}

TEST_P(Repeated, TransactionExitsAroundCommitAndRollback) {
    host::binder::register_routine("HMQ04", "DBTRPRWK", reinterpret_cast<void*>(&exit_prepare));
    host::binder::register_routine("HMQ04", "DBTRCMWK", reinterpret_cast<void*>(&exit_commit));
    host::binder::register_routine("HMQ04", "DBTRRLWK", reinterpret_cast<void*>(&exit_rollback));
    exit_calls.clear();
    // A long field of the transactions' access method asks for the exits.
    auto touch = [&] {
        const std::string acc = "DBLFTRV ", data = "BIN PATH NOTHING";
        const int n = int(data.size());
        Dbca g{}, l{};
        dblfde(acc.data(), data.data(), &n, &g, &l, 8, data.size());
    };
    ASSERT_EQ(run("COMMIT WORK;"), 0);
    EXPECT_EQ(exit_calls, "");
    // The pre-commit exit refuses: no commit, no commit exit, and the exits are still asked for.
    ASSERT_EQ(insert(1), 0);
    touch();
    exit_refusal = 777;
    EXPECT_EQ(run("COMMIT WORK;"), 10);
    EXPECT_EQ(detail.dbcod, 777);
    EXPECT_EQ(exit_calls, "P");
    exit_refusal = 0;
    ASSERT_EQ(run("ROLLBACK WORK;"), 0);
    EXPECT_EQ(exit_calls, "PR");
    EXPECT_EQ(values(), "");
    ASSERT_EQ(run("ROLLBACK WORK;"), 0);
    EXPECT_EQ(exit_calls, "PR");
    // Accepted: the commit is made and followed by its exit, once.
    ASSERT_EQ(insert(2), 0);
    touch();
    ASSERT_EQ(run("COMMIT WORK;"), 0) << detail.dbcod;
    EXPECT_EQ(exit_calls, "PRPC");
    ASSERT_EQ(run("COMMIT WORK;"), 0);
    EXPECT_EQ(exit_calls, "PRPC");
    EXPECT_EQ(values(), "2 ");
    host::binder::unregister_module("HMQ04");
}

// A program of an access module, called by name: what it was given.
void* program_area = nullptr;
Dbca* program_dbca = nullptr;
int named_program(void* area, Dbca* dbca) {
    program_area = area;
    program_dbca = dbca;
    dbca->dbcod = 123;
    return 0;
}
int program_entries(int* count, char* symbols, char* entries, std::size_t, std::size_t) {
    *count = 1;
    qdb::put_fixed(symbols, 18, "NAMEDPROG");
    qdb::put_fixed(entries, 8, "NAMEDPRG");
    return 0;
}

class ProgramByName : public Repeated {
protected:
    void SetUp() override {
        for (const char* m : {"fnlib", "FNLIB"}) {
            host::binder::register_routine(m, "DBENTRY", reinterpret_cast<void*>(&program_entries));
            host::binder::register_routine(m, "NAMEDPRG", reinterpret_cast<void*>(&named_program));
        }
        QDB_CONNECT("", "VLKQLM.DBCONN.&ENV.MODULE STRING FNLIB\n");
    }
    void TearDown() override {
        Repeated::TearDown();
        host::binder::unregister_module("fnlib");
        host::binder::unregister_module("FNLIB");
    }
};

TEST_P(ProgramByName, KnownProgramGetsTheAreaAndReportsIntoTheDbca) {
    int irc = -1;
    Dbca d{};
    char area[8] = {};
    const std::string name = "NAMEDPROG";
    dbexfc(name.data(), &irc, area, &d, name.size());
    EXPECT_EQ(irc, 0);
    EXPECT_EQ(program_area, static_cast<void*>(area));
    EXPECT_EQ(program_dbca, &d);
    EXPECT_EQ(d.dbcod, 123);
}

INSTANTIATE_TEST_SUITE_P(Backends, ProgramByName, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

INSTANTIATE_TEST_SUITE_P(Backends, Repeated, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
