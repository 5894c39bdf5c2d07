// Errors callers test, transactions and cursors side by side, on each backend.
#include <algorithm>
#include <cstdio>

#include "host/dbdriver/tests/driver_fixture.h"

namespace qdbtest {
namespace {

using Statements = DriverTest;

// The session's options with USER alone, or with nothing for an empty user.
void set_user(std::string_view user) {
    std::string opts(500, '\0');
    int end = 2, code = 1;
    if (!user.empty()) {
        host::store_be16(opts.data(), std::uint16_t(10 + user.size()));
        std::memcpy(opts.data() + 2, "USER    ", 8);
        std::memcpy(opts.data() + 10, user.data(), user.size());
        end = int(12 + user.size());
    }
    dbcopt(opts.data(), &end, &code, opts.size());
    ASSERT_EQ(code, 0);
}

class Parts : public DriverTest {
protected:
    int add(std::string_view coid, std::string_view number) {
        if (prepare(9, "INSERT INTO " + t("PART_LIST") + " ($COID, $COMPID, S_PART_NUMBER) VALUES (?, '00000000', ?)"))
            return ca.dbcod;
        Da in(2);
        in.chars(0, coid, 8);
        in.chars(1, number, 20);
        return run(9, &in);
    }
    int count() {
        Da out(1);
        out.type(0, qdb::kInteger + 1, 4);
        if (prepare(8, "SELECT COUNT(*) FROM " + t("PART_LIST")) || open(8)) return -1;
        fetch(8, out);
        close(8);
        return std::int32_t(host::load_be32(out.data(0)));
    }
};

TEST_P(Parts, FetchPastTheEndAnswers430) {
    ASSERT_EQ(add("AAAAAAAA", "P1"), 0) << sqlerrm();
    ASSERT_EQ(prepare(1, "DECLARE C CURSOR FOR SELECT S_PART_NUMBER FROM " + t("PART_LIST")), 0) << sqlerrm();
    int n = 1;
    dblddc(&n, &ca);
    ASSERT_EQ(ca.dbcod, 0);
    ASSERT_EQ(open(1), 0);
    Da out(1);
    out.type(0, qdb::kChar + 1, 20);
    EXPECT_EQ(fetch(1, out), 0);
    EXPECT_EQ(out.text(0), std::string("P1") + std::string(18, ' '));
    for (int again = 0; again < 2; ++again) {
        EXPECT_EQ(fetch(1, out), 430);
        EXPECT_EQ(ca.sqlca.sqlcode, 100);
        EXPECT_EQ(std::string(ca.sqlca.sqlext, 5), "02000");
    }
    EXPECT_EQ(close(1), 0);
    EXPECT_EQ(close(1), 410);  // not open: refused, the state stays
    EXPECT_EQ(fetch(1, out), 410);
    EXPECT_EQ(ca.sqlca.sqlcode, -501);
}

// An UPDATE or DELETE that changes no row ends as a fetch past the end does; a key holding zero
// bytes (the binary form of a key) matches no row on either database.
TEST_P(Parts, UpdateOrDeleteOfNoRowAnswers430) {
    ASSERT_EQ(add("CCCCCCCC", "P1"), 0) << sqlerrm();
    const std::string pl = t("PART_LIST");
    const std::string binary("CC\0\0\0\0\0\0", 8);
    struct Case {
        const char* what;
        std::string text;  // run immediately, or prepared with the key below as its last marker
        std::string key;
        int dbcod;
    } cases[] = {
        {"immediate update of no row", "UPDATE " + pl + " SET S_PART_NUMBER = 'P2' WHERE $COID = 'ZZZZZZZZ'", "", 430},
        {"immediate delete of no row", "DELETE FROM " + pl + " WHERE $COID = 'ZZZZZZZZ'", "", 430},
        {"immediate update of a row", "UPDATE " + pl + " SET S_PART_NUMBER = 'P3' WHERE $COID = 'CCCCCCCC'", "", 0},
        {"update of no row", "UPDATE " + pl + " SET S_PART_NUMBER = 'P4' WHERE $COMPID = '00000000' AND $COID = ?",
         "ZZZZZZZZ", 430},
        {"update by a binary key", "UPDATE " + pl + " SET S_PART_NUMBER = 'P4' WHERE $COID = ?", binary, 430},
        {"delete by a binary key", "DELETE FROM " + pl + " WHERE $COID=?", binary, 430},
        {"update of a row", "UPDATE " + pl + " SET S_PART_NUMBER = 'P5' WHERE $COID = ?", "CCCCCCCC", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.key.empty()) {
            EXPECT_EQ(exec(c.text), c.dbcod) << sqlerrm();
        } else {
            ASSERT_EQ(prepare(2, c.text), 0) << sqlerrm();
            Da in(1);
            in.chars(0, c.key, 8);
            EXPECT_EQ(run(2, &in), c.dbcod) << sqlerrm();
        }
        EXPECT_EQ(ca.sqlca.sqlcode, c.dbcod == 430 ? 100 : 0);
        EXPECT_EQ(std::string(ca.sqlca.sqlext, 5), c.dbcod == 430 ? "02000" : "00000");
    }
    EXPECT_EQ(count(), 1);
    // Zero bytes that would be stored, or compared otherwise than for equality, are still refused
    // by the server that cannot hold them.
    if (GetParam() != Dialect::Postgres) return;
    for (std::string text : {"UPDATE " + pl + " SET S_PART_NUMBER = ? WHERE $COID = 'CCCCCCCC'",
                             "DELETE FROM " + pl + " WHERE NOT $COID = ?", "DELETE FROM " + pl + " WHERE $COID <> ?",
                             "DELETE FROM " + pl + " WHERE $COID = 'X' OR $COID = ?"}) {
        SCOPED_TRACE(text);
        ASSERT_EQ(prepare(2, text), 0) << sqlerrm();
        Da in(1);
        in.chars(0, binary, 8);
        EXPECT_EQ(run(2, &in), 410);
        EXPECT_EQ(ca.sqlca.sqlcode, -302);
    }
    EXPECT_EQ(count(), 1);
}

TEST_P(Parts, DuplicateKeyGives803WithTheIndexName) {
    ASSERT_EQ(add("BBBBBBBB", "P1"), 0);
    EXPECT_EQ(add("BBBBBBBB", "P2"), 410);
    EXPECT_EQ(ca.sqlca.sqlcode, -803);
    EXPECT_EQ(std::string(ca.sqlca.sqlext, 5), "23505");
    // The data-management layer finds the index name after the bytes X'FC' X'DD' of the code,
    // up to the next X'FF'.
    const auto* raw = reinterpret_cast<const char*>(&ca);
    std::string_view all(raw, sizeof ca);
    auto sqlca = all.find("SQLCA");
    ASSERT_NE(sqlca, std::string_view::npos);
    auto code = all.find("\xFC\xDD", sqlca);
    ASSERT_NE(code, std::string_view::npos);
    auto rest = all.substr(code + 2);
    auto name = rest.substr(0, rest.find('\xFF'));
    EXPECT_EQ(name.substr(2), "PART_LIST_X");  // after the 2-byte token length
    // The failed statement undid only itself: the transaction goes on.
    EXPECT_EQ(add("CCCCCCCC", "P3"), 0) << sqlerrm();
    EXPECT_EQ(count(), 2);
}

TEST_P(Statements, MissingTableGives204) {
    EXPECT_EQ(prepare(1, "SELECT A FROM " + t("NO_SUCH_TABLE")), 410);
    EXPECT_EQ(ca.sqlca.sqlcode, -204) << sqlerrm() << std::string(ca.sqlca.sqlext, 5);
    EXPECT_EQ(exec("DELETE FROM " + t("NO_SUCH_TABLE")), 410);
    EXPECT_EQ(ca.sqlca.sqlcode, -204) << std::string(ca.sqlca.sqlext, 5) << sqlerrm();
    EXPECT_EQ(prepare(1, "SELECT NO_SUCH_COLUMN FROM " + t("PART_LIST")), 410);
    EXPECT_EQ(ca.sqlca.sqlcode, -206);
    EXPECT_EQ(std::string(ca.sqlca.sqlcaid, 8), "SQLCA   ");
    EXPECT_EQ(ca.sqlca.sqlcabc, 136);
}

// Refused statements undo only themselves and leave nothing of theirs in the transaction: the
// work before them stays, and on the server no savepoint of theirs stays open (each one left would
// nest every later statement a level deeper and slow it).
TEST_P(Statements, RefusedStatementsLeaveNoSavepoint) {
    ASSERT_EQ(exec("CREATE TABLE " + t("KEPT") + " (K CHAR(8))"), 0) << sqlerrm();
    ASSERT_EQ(exec("INSERT INTO " + t("KEPT") + " (K) VALUES ('ROW00001')"), 0) << sqlerrm();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(exec("DELETE FROM " + t("NO_SUCH_TABLE")), 410);
    ASSERT_EQ(prepare(1, "SELECT K FROM " + t("KEPT")), 0) << sqlerrm();
    ASSERT_EQ(open(1), 0);
    Da out(1);
    out.type(0, qdb::kChar + 1, 8);
    ASSERT_EQ(fetch(1, out), 0) << sqlerrm();
    EXPECT_EQ(out.text(0), "ROW00001");
    close(1);
    if (GetParam() == Dialect::Postgres) {
        // Releasing the driver's savepoint by name once more than the statement itself set finds none.
        qdb::drv::DbError e;
        EXPECT_EQ(qdb::drv::driver().be->execImmediate("RELEASE SAVEPOINT qdb_stmt", e), qdb::drv::Rc::Error);
    }
}

// A server connection lost while a cursor is read: every later call fails, none reports success
// or the end of the rows.
TEST_P(Statements, ALostConnectionFailsEveryLaterCall) {
    if (GetParam() != Dialect::Postgres) GTEST_SKIP() << "only a server connection can be lost";
    constexpr int kRows = 3000;  // more than the batches read before the connection goes
    ASSERT_EQ(exec("CREATE TABLE " + t("MANY") + " (K INTEGER)"), 0) << sqlerrm();
    qdb::drv::DbError e;  // the rows made in the server's own terms
    ASSERT_EQ(qdb::drv::driver().be->execImmediate("INSERT INTO \"" + env_ + "\".\"MANY\" (\"K\") SELECT generate_series(1, " +
                                                       std::to_string(kRows) + ")",
                                                   e),
              qdb::drv::Rc::Ok)
        << e.message;
    ASSERT_EQ(prepare(1, "SELECT K FROM " + t("MANY")), 0) << sqlerrm();
    ASSERT_EQ(open(1), 0) << sqlerrm();
    Da out(1);
    out.type(0, qdb::kInteger + 1, 4);
    ASSERT_EQ(fetch(1, out), 0);
    auto& d = qdb::drv::driver();
    EXPECT_EQ(d.be->execImmediate("SELECT pg_terminate_backend(pg_backend_pid())", e), qdb::drv::Rc::Error);
    int rows = 1;
    while (rows < kRows && fetch(1, out) == 0) ++rows;
    EXPECT_LT(rows, kRows);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(fetch(1, out), 410);
        EXPECT_EQ(ca.sqlca.sqlcode, -30081);
        EXPECT_EQ(exec("DELETE FROM " + t("MANY")), 410);
        EXPECT_EQ(ca.sqlca.sqlcode, -30081);
    }
    // A new connection for the end of the test.
    int code = 0;
    dbdedb(&code);
    dbcodb(&ca);
    ASSERT_EQ(ca.dbcod, 0) << sqlerrm();
}

TEST_P(Parts, CommitKeepsAndRollbackDrops) {
    ASSERT_EQ(add("DDDDDDDD", "KEPT"), 0);
    dbldcw(&ca);
    ASSERT_EQ(ca.dbcod, 0);
    ASSERT_EQ(add("EEEEEEEE", "DROPPED"), 0);
    EXPECT_EQ(count(), 2);  // visible inside its own transaction
    dbldrw(&ca);
    ASSERT_EQ(ca.dbcod, 0);
    EXPECT_EQ(count(), 1);
    // A second connection sees only what was committed.
    ASSERT_EQ(add("FFFFFFFF", "UNCOMMITTED"), 0);
    auto& d = qdb::drv::driver();
    auto other = GetParam() == Dialect::Sqlite ? qdb::drv::make_sqlite_backend() : qdb::drv::make_postgres_backend();
    qdb::drv::ConnOptions o;
    o.target = qdb::drv::database_target();
    qdb::drv::DbError e;
    ASSERT_TRUE(other->connect(o, e)) << e.message;
    const std::string text = "SELECT S_PART_NUMBER FROM " + t("PART_LIST");
    auto tr = qdb::drv::translate(text, 1, d.context(text));
    auto st = other->prepare(tr.sql, 0, e);
    ASSERT_TRUE(st) << e.message;
    ASSERT_EQ(st->execute({}, e), qdb::drv::Rc::Ok) << e.message;
    std::vector<std::string> seen;
    while (st->fetch(e) == qdb::drv::Rc::Ok) seen.emplace_back(host::rtrim(st->column(0).s));
    EXPECT_EQ(seen, std::vector<std::string>{"KEPT"});
    st->close();
    st.reset();
    other->rollback(e);
    other.reset();
}

// Cursors longer than the server's batches, read by turns while other statements run; a failure
// met in a later batch is the fetch's that reaches it, and leaves the transaction and the other
// cursors as they were.
TEST_P(Statements, LongCursorsInterleaveAcrossBatches) {
    constexpr int kRows = 3000;
    ASSERT_EQ(exec("CREATE TABLE " + t("MANY") + " (K CHAR(8) NOT NULL, I INTEGER)"), 0) << sqlerrm();
    ASSERT_EQ(exec("CREATE TABLE " + t("SIDE") + " (K CHAR(8))"), 0) << sqlerrm();
    ASSERT_EQ(prepare(9, "INSERT INTO " + t("MANY") + " (K, I) VALUES (?, ?)"), 0) << sqlerrm();
    Da in(2);
    char key[16];
    for (int i = 0; i < kRows; ++i) {
        std::snprintf(key, sizeof key, "P%07d", i);
        in.chars(0, key, 8);
        in.i32(1, i);
        ASSERT_EQ(run(9, &in), 0) << sqlerrm();
    }
    ASSERT_EQ(prepare(1, "SELECT K FROM " + t("MANY") + " ORDER BY K"), 0) << sqlerrm();
    ASSERT_EQ(prepare(2, "SELECT K, I FROM " + t("MANY") + " ORDER BY K DESC"), 0) << sqlerrm();
    // Unsorted, so that each value is made as its row is read (rows come in the order written).
    ASSERT_EQ(prepare(3, "SELECT 1 / (I - 2000) FROM " + t("MANY")), 0) << sqlerrm();
    ASSERT_EQ(prepare(4, "INSERT INTO " + t("SIDE") + " (K) VALUES ('SIDE0001')"), 0) << sqlerrm();
    ASSERT_EQ(open(1), 0);
    ASSERT_EQ(open(2), 0);
    ASSERT_EQ(open(3), 0) << sqlerrm();
    Da a(1), b(2), c(1);
    a.type(0, qdb::kChar + 1, 8);
    b.type(0, qdb::kChar + 1, 8);
    b.type(1, qdb::kInteger + 1, 4);
    c.type(0, qdb::kInteger + 1, 4);
    int failed_at = -1;
    for (int i = 0; i < kRows; ++i) {
        ASSERT_EQ(fetch(1, a), 0) << i << " " << sqlerrm();
        std::snprintf(key, sizeof key, "P%07d", i);
        ASSERT_EQ(a.text(0), key);
        ASSERT_EQ(fetch(2, b), 0) << i;
        std::snprintf(key, sizeof key, "P%07d", kRows - 1 - i);
        ASSERT_EQ(b.text(0), key);
        ASSERT_EQ(std::int32_t(host::load_be32(b.data(1))), kRows - 1 - i);
        if (failed_at < 0 && i <= 2000) {
            if (fetch(3, c) != 0) failed_at = i;
        }
        if (i % 700 == 0) {
            ASSERT_EQ(run(4, nullptr), 0) << sqlerrm();
        }
    }
    EXPECT_EQ(fetch(1, a), 430);
    EXPECT_EQ(fetch(2, b), 430);
    if (GetParam() == Dialect::Postgres) {
        // The division by zero lies in a batch after the first two: every row before it came.
        EXPECT_EQ(failed_at, 2000);
    }
    EXPECT_EQ(close(1), 0);
    EXPECT_EQ(close(2), 0);
    close(3);
    dbldcw(&ca);
    ASSERT_EQ(ca.dbcod, 0) << sqlerrm();
    EXPECT_EQ(rows_in("SIDE"), 5);  // every insert made it past the failure
}

TEST_P(Parts, TwoOpenCursorsInterleaveWithAnInsert) {
    for (auto id : {"A0000001", "A0000002", "A0000003"}) ASSERT_EQ(add(id, id), 0);
    ASSERT_EQ(prepare(1, "SELECT $COID FROM " + t("PART_LIST") + " ORDER BY $COID"), 0);
    ASSERT_EQ(prepare(2, "SELECT $COID FROM " + t("PART_LIST") + " WHERE $COID > ? ORDER BY $COID DESC"), 0);
    Da key(1);
    key.chars(0, "A0000001", 8);
    ASSERT_EQ(open(1), 0);
    ASSERT_EQ(open(2, &key), 0);
    int n = 1, answer = 0;
    orgtcr(&n, &answer);
    EXPECT_EQ(answer, 0);  // an open cursor's number is busy
    Da a(1), b(1);
    a.type(0, qdb::kChar + 1, 8);
    b.type(0, qdb::kChar + 1, 8);
    std::vector<std::string> got;
    ASSERT_EQ(fetch(1, a), 0);
    got.push_back(a.text(0));
    ASSERT_EQ(fetch(2, b), 0);
    got.push_back(b.text(0));
    ASSERT_EQ(add("A0000004", "NEW"), 0) << sqlerrm();  // a third number, while both are open
    // The caller moves the data area between fetches: the row goes where the entry now points.
    Da moved(1);
    const host::A32 first_area = a.var(0).sqldata;
    a.var(0).sqldata = moved.var(0).sqldata;
    ASSERT_EQ(fetch(1, a), 0);
    got.emplace_back(reinterpret_cast<char*>(moved.data(0)), 8);
    a.var(0).sqldata = first_area;
    ASSERT_EQ(fetch(2, b), 0);
    got.push_back(b.text(0));
    EXPECT_EQ(got, (std::vector<std::string>{"A0000001", "A0000003", "A0000002", "A0000002"}));
    EXPECT_EQ(close(1), 0);
    EXPECT_EQ(close(2), 0);
    EXPECT_EQ(count(), 4);
}

TEST_P(Statements, ValuesNeverBecomeStatementText) {
    const std::string evil = "x'); DROP TABLE " + t("PART_LIST") + "; --";
    ASSERT_EQ(prepare(1, "INSERT INTO " + t("$LOCK") + " ($COID, $COMPID, C_COMPNAME) VALUES (?, ?, ?)"), 0);
    Da in(3);
    in.chars(0, "L0000001", 8);
    in.chars(1, "L0000002", 8);
    in.chars(2, evil.substr(0, 18), 18);
    ASSERT_EQ(run(1, &in), 0) << sqlerrm();
    // The user name becomes a literal with its quote doubled.
    set_user("O'NEIL");
    EXPECT_EQ(exec("UPDATE " + t("$LOCK") + " SET C_RESPONSIBLE = USER"), 0) << sqlerrm();
    ASSERT_EQ(prepare(2, "SELECT C_COMPNAME, C_RESPONSIBLE FROM " + t("$LOCK")), 0);
    ASSERT_EQ(open(2), 0);
    Da out(2);
    out.type(0, qdb::kChar + 1, 18);
    out.type(1, qdb::kChar + 1, 8);
    ASSERT_EQ(fetch(2, out), 0);
    EXPECT_EQ(out.text(0), evil.substr(0, 18));
    EXPECT_EQ(out.text(1), "O'NEIL  ");
    close(2);
    set_user("");
}

TEST_P(Statements, TheSameTextNamingUserWritesTheUserOfTheMoment) {
    // The translation of a text is kept for the next time; one naming USER, for each user apart.
    ASSERT_EQ(exec("INSERT INTO " + t("$LOCK") + " ($COID, $COMPID, C_COMPNAME) VALUES ('U0000001', 'U0000001', 'X')"),
              0)
        << sqlerrm();
    const std::string update = "UPDATE " + t("$LOCK") + " SET C_RESPONSIBLE = USER";
    for (const char* user : {"ALPHA", "BETA", "ALPHA"}) {
        set_user(user);
        ASSERT_EQ(exec(update), 0) << sqlerrm();
        ASSERT_EQ(prepare(2, "SELECT C_RESPONSIBLE FROM " + t("$LOCK")), 0);
        ASSERT_EQ(open(2), 0);
        Da out(1);
        out.type(0, qdb::kChar + 1, 8);
        ASSERT_EQ(fetch(2, out), 0);
        EXPECT_EQ(host::rtrim(out.text(0)), std::string(user));
        close(2);
    }
    set_user("");
}

TEST_P(Statements, IdentifiersAreUniqueOrderedAndStorable) {
    std::vector<std::string> ids;
    for (int i = 0; i < 200; ++i) {
        char id[8];
        orgnid(id, sizeof id);
        ids.emplace_back(id, 8);
        EXPECT_EQ(std::count_if(id, id + 8, [](char c) { return c <= ' ' || c > '~'; }), 0);
    }
    for (std::size_t i = 1; i < ids.size(); ++i) {
        int r = 0, l = 8;
        dbcmco(ids[i].data(), ids[i - 1].data(), &r, &l, &l);
        EXPECT_EQ(r, 1);
    }
    // Stored in reverse order, they come back in creation order under ORDER BY.
    ASSERT_EQ(prepare(1, "INSERT INTO " + t("ZONE") + " ($COID, $COMPID) VALUES (?, ?)"), 0);
    Da in(2);
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        in.chars(0, *it, 8);
        in.chars(1, *it, 8);
        ASSERT_EQ(run(1, &in), 0) << sqlerrm();
    }
    ASSERT_EQ(prepare(2, "SELECT $COID FROM " + t("ZONE") + " ORDER BY $COID"), 0);
    ASSERT_EQ(open(2), 0);
    Da out(1);
    out.type(0, qdb::kChar + 1, 8);
    std::vector<std::string> back;
    while (fetch(2, out) == 0) back.push_back(out.text(0));
    EXPECT_EQ(back, ids);
}

TEST_P(Statements, DescribeServiceAnswersFromItsTables) {
    char owner[8], table[18];
    dbcsti(owner, table, sizeof owner, sizeof table);
    EXPECT_EQ(std::string(owner, 8), "QLMSYS  ");
    EXPECT_EQ(std::string(table, 18), "$OBJECTS          ");
    // The front end's coroutine probe needs its row.
    ASSERT_EQ(prepare(1, "SELECT CURRENT TIMESTAMP, USER FROM QLMSYS.$OBJECTS WHERE $OBJ = '$COROUTINES'"), 0)
        << sqlerrm();
    ASSERT_EQ(open(1), 0);
    Da row(2);
    row.type(0, qdb::kChar + 1, 26);
    row.type(1, qdb::kChar + 1, 14);
    EXPECT_EQ(fetch(1, row), 0);
    EXPECT_EQ(row.text(0)[10], '-');
    EXPECT_EQ(row.text(0).substr(13, 1), ".");
    close(1);
    ASSERT_EQ(exec("INSERT INTO QLMSYS.$OBJECTS ($CREATOR, $TABLE, $COID, $COMPID, $OBJ, $PARAM, $SEQNO) VALUES ('" + env_ +
                   "', 'BOUNDING_BOX', 'CO000001', 'CM000001', 'LF_RELATION', '" + env_ + ".LF_DATA', 1)"),
              0)
        << sqlerrm();
    ASSERT_EQ(exec("INSERT INTO QLMSYS.$COROUTINES ($COID, $TABLE, $CREATOR, $OPER, $MOMENT, $SEQNO, $NAME, $CONDITION, "
                   "$WORD, $TEXT) VALUES ('CO000001', '$ALL$', '" + env_ + "', 'U', 'B', 2, 'CORPROG1', '$ANY$', 'W', 'T')"),
              0)
        << sqlerrm();
    dbdsc3(&ca);
    ASSERT_EQ(ca.dbcod, 0) << sqlerrm();
    std::string own = env_, tab = "BOUNDING_BOX";
    own.resize(8, ' ');
    tab.resize(18, ' ');
    dbosc3(own.data(), tab.data(), &ca, 8, 18);
    ASSERT_EQ(ca.dbcod, 0) << sqlerrm();
    char n1[8], n2[8], obj[18], param[256];
    dbfsc3(n1, n2, obj, param, &ca, 8, 8, 18, 256);
    ASSERT_EQ(ca.dbcod, 0) << sqlerrm();
    EXPECT_EQ(std::string(n1, 8), "CO000001");
    EXPECT_EQ(std::string(obj, 18), "LF_RELATION       ");
    EXPECT_EQ(std::string(param + 2, host::load_be16(param)), env_ + ".LF_DATA");
    dbfsc3(n1, n2, obj, param, &ca, 8, 8, 18, 256);
    EXPECT_EQ(ca.dbcod, 430);
    dbcsc3(&ca);
    EXPECT_EQ(ca.dbcod, 0);

    dbdsc4(&ca);
    ASSERT_EQ(ca.dbcod, 0) << sqlerrm();
    dbosc4("CO000001", "BOUNDING_BOX      ", "$ALL$             ", own.data(), "$ALL$             ", "U", "$", "B", &ca,
           8, 18, 18, 8, 18, 1, 1, 1);
    ASSERT_EQ(ca.dbcod, 0) << sqlerrm();
    char cond[256], name[8], text[256], word[18];
    short seq = 0;
    dbfsc4(cond, name, text, word, &seq, &ca, 256, 8, 256, 18);
    ASSERT_EQ(ca.dbcod, 0) << sqlerrm();
    EXPECT_EQ(std::string(name, 8), "CORPROG1");
    EXPECT_EQ(std::string(cond + 2, host::load_be16(cond)), "$ANY$");
    EXPECT_EQ(seq, 2);
    dbfsc4(cond, name, text, word, &seq, &ca, 256, 8, 256, 18);
    EXPECT_EQ(ca.dbcod, 430);
    dbcsc4(&ca);
}

// A text prepared again gives a statement as new: from its first row, with no values left from
// before, and described as the table stands now, also after the table was made anew.
TEST_P(Statements, ATextPreparedAgainStartsAnewAndSeesTheTableAsItIs) {
    ASSERT_EQ(exec("CREATE TABLE " + t("AGAIN") + " (K INTEGER NOT NULL, V CHAR(4))"), 0) << sqlerrm();
    for (const char* row : {"(1, 'a')", "(2, 'b')", "(3, 'c')"})
        ASSERT_EQ(exec("INSERT INTO " + t("AGAIN") + " (K, V) VALUES " + row), 0) << sqlerrm();
    const std::string query = "SELECT K FROM " + t("AGAIN") + " WHERE K >= ? ORDER BY K";
    Da out(1);
    out.type(0, qdb::kInteger + 1, 4);
    const auto first = [&](int number, int from) {
        Da in(1);
        in.i32(0, from);
        if (prepare(number, query) || open(number, &in) || fetch(number, out)) return -1;
        return int(std::int32_t(host::load_be32(out.data(0))));
    };
    EXPECT_EQ(first(2, 2), 2);
    ASSERT_EQ(fetch(2, out), 0);  // closed in the middle of its rows, then given up
    ASSERT_EQ(close(2), 0);
    ASSERT_EQ(prepare(2, "SELECT V FROM " + t("AGAIN")), 0) << sqlerrm();
    EXPECT_EQ(first(3, 1), 1);
    EXPECT_EQ(first(4, 3), 3) << "beside the same text open on another number";
    close(3);
    close(4);
    const std::string all = "SELECT * FROM " + t("AGAIN");
    ASSERT_EQ(prepare(3, all), 0) << sqlerrm();
    ASSERT_EQ(prepare(3, "SELECT 1 FROM " + t("AGAIN")), 0) << sqlerrm();
    ASSERT_EQ(exec("DROP TABLE " + t("AGAIN")), 0) << sqlerrm();
    ASSERT_EQ(exec("CREATE TABLE " + t("AGAIN") + " (V VARCHAR(12), W SMALLINT NOT NULL, K INTEGER)"), 0) << sqlerrm();
    ASSERT_EQ(prepare(3, all), 0) << sqlerrm();
    Da described(3);
    int n = 3;
    dbldds(&n, described.get());
    ASSERT_EQ(ca.dbcod, 0);
    ASSERT_EQ(described.get()->sqld, 3);
    const std::pair<int, int> now[] = {{qdb::kVarchar + 1, 12}, {qdb::kSmallint, 2}, {qdb::kInteger + 1, 4}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(described.var(i).sqltype, now[i].first) << i;
        EXPECT_EQ(described.var(i).sqllen, now[i].second) << i;
    }
}

// A statement still in use while the table is made anew is not given again once given up: it
// describes the table as it was.
TEST_P(Statements, AStatementInUseAcrossAChangeOfTheTableIsNotGivenAgain) {
    ASSERT_EQ(exec("CREATE TABLE " + t("SHAPE") + " (K INTEGER NOT NULL)"), 0) << sqlerrm();
    const std::string all = "SELECT * FROM " + t("SHAPE");
    ASSERT_EQ(prepare(5, all), 0) << sqlerrm();
    ASSERT_EQ(exec("DROP TABLE " + t("SHAPE")), 0) << sqlerrm();
    ASSERT_EQ(exec("CREATE TABLE " + t("SHAPE") + " (V VARCHAR(12), K INTEGER)"), 0) << sqlerrm();
    ASSERT_EQ(prepare(5, "SELECT 1 FROM " + t("SHAPE")), 0) << sqlerrm();
    ASSERT_EQ(prepare(3, all), 0) << sqlerrm();
    Da described(2);
    int n = 3;
    dbldds(&n, described.get());
    ASSERT_EQ(ca.dbcod, 0);
    ASSERT_EQ(described.get()->sqld, 2);
    EXPECT_EQ(described.var(0).sqltype, qdb::kVarchar + 1);
    EXPECT_EQ(described.var(1).sqltype, qdb::kInteger + 1);
}

// A table made anew by another connection is described as it stands once a statement over it ran.
TEST_P(Statements, ATableMadeAnewElsewhereIsDescribedAsItStands) {
    ASSERT_EQ(exec("CREATE TABLE " + t("SHAPE") + " (K INTEGER NOT NULL)"), 0) << sqlerrm();
    const std::string all = "SELECT * FROM " + t("SHAPE");
    Da described(2);
    int n = 3;
    ASSERT_EQ(prepare(3, all), 0) << sqlerrm();
    dbldds(&n, described.get());
    ASSERT_EQ(described.get()->sqld, 1);
    ASSERT_EQ(prepare(3, "SELECT 1 FROM " + t("SHAPE")), 0) << sqlerrm();
    dbldcw(&ca);
    ASSERT_EQ(ca.dbcod, 0);
    ASSERT_EQ(elsewhere({"DROP TABLE " + t("SHAPE"),
                         "CREATE TABLE " + t("SHAPE") + " (V VARCHAR(12), K INTEGER)"}),
              0);
    ASSERT_EQ(prepare(3, all), 0) << sqlerrm();
    ASSERT_EQ(open(3), 0) << sqlerrm();
    ASSERT_EQ(close(3), 0);
    ASSERT_EQ(prepare(3, "SELECT 1 FROM " + t("SHAPE")), 0) << sqlerrm();
    ASSERT_EQ(prepare(3, all), 0) << sqlerrm();
    dbldds(&n, described.get());
    ASSERT_EQ(ca.dbcod, 0);
    ASSERT_EQ(described.get()->sqld, 2);
    EXPECT_EQ(described.var(0).sqltype, qdb::kVarchar + 1);
    EXPECT_EQ(described.var(1).sqltype, qdb::kInteger + 1);
}

// A change of the table prepared before a statement over it and run after is described as well.
TEST_P(Statements, AChangeOfTheTablePreparedBeforeAndRunAfterIsDescribed) {
    ASSERT_EQ(exec("CREATE TABLE " + t("SHAPE") + " (K INTEGER NOT NULL)"), 0) << sqlerrm();
    const std::string all = "SELECT * FROM " + t("SHAPE");
    ASSERT_EQ(prepare(5, "ALTER TABLE " + t("SHAPE") + " ADD COLUMN V VARCHAR(12)"), 0) << sqlerrm();
    Da described(2);
    int n = 3;
    ASSERT_EQ(prepare(3, all), 0) << sqlerrm();
    dbldds(&n, described.get());
    ASSERT_EQ(described.get()->sqld, 1);
    ASSERT_EQ(prepare(3, "SELECT 1 FROM " + t("SHAPE")), 0) << sqlerrm();
    ASSERT_EQ(run(5, nullptr), 0) << sqlerrm();
    ASSERT_EQ(prepare(4, all), 0) << sqlerrm();
    n = 4;
    dbldds(&n, described.get());
    ASSERT_EQ(ca.dbcod, 0);
    ASSERT_EQ(described.get()->sqld, 2);
    EXPECT_EQ(described.var(1).sqltype, qdb::kVarchar + 1);
}

TEST_P(Statements, ProductAndKind) {
    char name[18];
    int kind = 0;
    dbqdb(name, &kind, sizeof name);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(host::rtrim({name, 18}), GetParam() == Dialect::Sqlite ? "SQLITE" : "POSTGRESQL");
    int answer = 5;
    dbqurm(&answer);
    EXPECT_EQ(answer, 0);
}

// An integer column takes only what its type holds, on either backend: a literal or a bound
// value beyond its range is refused, not stored as a real.
TEST_P(Statements, ANumberOutOfAnIntegerColumnsRangeIsRefused) {
    ASSERT_EQ(exec("CREATE TABLE " + t("NUMS") + " (I INTEGER, S SMALLINT)"), 0) << sqlerrm();
    const std::string insert = "INSERT INTO " + t("NUMS") + " (I, S) VALUES ";
    for (const char* v : {"(2147483647, 32767)", "(-2147483648, -32768)", "(NULL, NULL)"})
        EXPECT_EQ(exec(insert + v), 0) << v << ": " << sqlerrm();
    for (const char* v : {"(2147483648, 0)", "(-2147483649, 0)", "(100000000000000000000000000, 0)", "(1E26, 0)",
                          "(1E999, 0)", "(0, 32768)", "(0, -32769)"}) {
        EXPECT_EQ(exec(insert + v), 410) << v;
        EXPECT_EQ(ca.sqlca.sqlcode, -406) << v << ": " << sqlerrm();
    }
    EXPECT_EQ(exec("UPDATE " + t("NUMS") + " SET I = 1E26"), 410);
    EXPECT_EQ(ca.sqlca.sqlcode, -406);
    // Bound, it is refused too (PostgreSQL reads the value as no integer at all).
    ASSERT_EQ(prepare(3, insert + "(?, 0)"), 0) << sqlerrm();
    Da in(1);
    in.f64(0, 1e26);
    EXPECT_EQ(run(3, &in), 410);
    EXPECT_LT(ca.sqlca.sqlcode, 0) << sqlerrm();
    Da out(1);
    out.type(0, qdb::kInteger + 1, 4);
    ASSERT_EQ(prepare(8, "SELECT COUNT(*) FROM " + t("NUMS") + " WHERE I IS NULL OR I BETWEEN -2147483648 AND 2147483647"), 0);
    ASSERT_EQ(open(8), 0);
    ASSERT_EQ(fetch(8, out), 0);
    EXPECT_EQ(std::int32_t(host::load_be32(out.data(0))), 3);
    close(8);
}

// A database that has no room for a change, or takes none, refuses the statement with its own
// reason: in the SQLCA's code and its message tokens.
TEST_P(Statements, ADatabaseThatCannotBeWrittenSaysWhy) {
    ASSERT_EQ(exec("CREATE TABLE " + t("NUMS") + " (I INTEGER)"), 0) << sqlerrm();
    dbldcw(&ca);
    ASSERT_EQ(ca.dbcod, 0);
    qdb::drv::DbError e;
    auto& be = *qdb::drv::driver().be;
    const bool sqlite = GetParam() == Dialect::Sqlite;
    if (sqlite) {
        // No room: the file may not grow past the pages it has.
        ASSERT_EQ(be.execImmediate("PRAGMA max_page_count = 1", e), qdb::drv::Rc::Ok) << e.message;
        EXPECT_EQ(exec("CREATE TABLE " + t("MORE") + " (I INTEGER)"), 410);
        EXPECT_EQ(ca.sqlca.sqlcode, -968);
        EXPECT_NE(sqlerrm().find("database or disk is full"), std::string::npos) << sqlerrm();
        dbldrw(&ca);
        ASSERT_EQ(be.execImmediate("PRAGMA max_page_count = 1073741823", e), qdb::drv::Rc::Ok) << e.message;
    }
    // No change at all (until the connection ends).
    ASSERT_EQ(be.execImmediate(sqlite ? "PRAGMA query_only = ON" : "SET default_transaction_read_only = on", e),
              qdb::drv::Rc::Ok)
        << e.message;
    dbldcw(&ca);
    EXPECT_EQ(exec("INSERT INTO " + t("NUMS") + " (I) VALUES (1)"), 410);
    EXPECT_EQ(ca.sqlca.sqlcode, -817);
    EXPECT_NE(sqlerrm().find(sqlite ? "attempt to write a readonly database" : "read-only transaction"),
              std::string::npos)
        << sqlerrm();
    dbldrw(&ca);
    if (!sqlite) {
        be.execImmediate("SET default_transaction_read_only = off", e);
        dbldcw(&ca);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, Statements, ::testing::Values(Dialect::Sqlite, Dialect::Postgres), dialect_name);
INSTANTIATE_TEST_SUITE_P(Backends, Parts, ::testing::Values(Dialect::Sqlite, Dialect::Postgres), dialect_name);

}  // namespace
}  // namespace qdbtest

namespace qdbtest {
namespace {

// A database that is not there answers 5004, one that cannot be reached 5000; neither is made.
TEST(Connect, UnreachableOrMissingDatabasesAreRefused) {
    const std::filesystem::path none = std::filesystem::temp_directory_path() /
                                       ("qdbdrv_none_" + std::to_string(::getpid()) + ".sqlite");
    const struct {
        std::string target;
        int number;
    } cases[] = {{"sqlite:/nonexistent-folder/x/db.sqlite", 5004},
                 {"sqlite:" + none.string(), 5004},
                 // SQLite's names of databases that are no file: nothing would stay.
                 {"sqlite:", 5004},
                 {"sqlite::memory:", 5004},
                 {"postgresql:host=127.0.0.1 port=1 connect_timeout=2", 5000},
                 {"oracle:anything", 5000}};
    for (const auto& c : cases) {
        ::setenv("VLK_DB", c.target.c_str(), 1);
        qdb::Dbca ca{};
        dbcodb(&ca);
        EXPECT_EQ(ca.dbcod, c.number) << c.target;
        EXPECT_LT(ca.sqlca.sqlcode, 0) << c.target;
        // Nothing runs without a connection.
        auto v = vc("DELETE FROM E.T");
        dbldei(v.data(), &ca);
        EXPECT_EQ(ca.dbcod, 410) << c.target;
    }
    EXPECT_FALSE(std::filesystem::exists(none));
}

}  // namespace
}  // namespace qdbtest
