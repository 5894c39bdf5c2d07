// Statements through DBEXEC of the module, on SQLite and on PostgreSQL: tables of statements with
// the outcome in both communication areas; cursors declared, described, opened, fetched to the end,
// closed and purged; prepared inserts executed with labels bound to descriptor areas.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/decl/decl.h"
#include "qdbfront/runtime/internal.h"
#include "host/dbdriver/tests/driver_fixture.h"
#include "qdbfront/sql/tests/connected_fixture.h"

namespace {

using qdb::Dbca;
using qdbtest::Da;

using LabD = int(const char*, Dbca*, std::size_t);
// The trailing size_t carries the length of the name, which is a fixed field without a terminating
// zero; callers here pass 18.
const host::Bound<LabD> dblabd_statements{"QDBFRONT", "DBLABD"};

// Each test gets its own ROWS table and talks to the layer through run(), which returns the
// summary code and leaves the finer code in detail. The helpers use ASSERT, which leaves only the
// helper: a test goes on after a failed insert_rows() or label().
class Statements : public qdbtest::Connected {
protected:
    // Both identifier columns are NOT NULL, so inserts must supply them. No catalogue row is
    // written here, so ROWS is an ordinary table until a test adds one.
    void SetUp() override {
        connect("CREATE TABLE &ENV.ROWS ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, S_NAME CHAR(20), X FLOAT, "
                "N INTEGER);\n");
    }
    // A label whose registration the test may look at afterwards.
    void label(const char* name, Da& da) {
        char n[18];
        qdb::put_fixed(n, 18, name);
        // The length comes from SQLN, the number of entries the area has room for, because SQLD is
        // not set until a DESCRIBE has run.
        const int len = int(qdb::sqlda_size(da.get()->sqln));
        // The label keeps the address of the area and not its content, so the area must live as
        // long as statements name the label.
        dblabw(n, da.get(), &len, &lab, 18);
        // 845 reports that the name was known already and is now bound to the new area. Tests
        // reuse IN and OUT, so it counts as success here.
        ASSERT_TRUE(lab.dbcod == 0 || lab.dbcod == 845);
    }
    // Fills ROWS with n rows whose values follow from the row number: i = 3 gives $COID 00000003,
    // S_NAME ROW3, X 1.5 and N 3. Tests compare against these values, so changing the pattern
    // breaks them.
    void insert_rows(int n) {
        ASSERT_EQ(run("PREPARE INS FROM INSERT INTO " + t("ROWS") + " ($COID, $COMPID, S_NAME, X, N) VALUES (?, ?, ?, ?, ?);"), 0)
            << detail.dbcod << " " << std::string(detail.sqlca.sqlerrmc, std::size_t(std::max<int>(0, detail.sqlca.sqlerrml)));
        // The area ends with this function while the label IN stays registered, so a test that
        // executes through IN afterwards has to call label() with its own area first.
        Da in(5);
        label("IN", in);
        for (int i = 0; i < n; ++i) {
            char id[12];
            std::snprintf(id, sizeof id, "%08d", i);
            in.chars(0, id, 8);
            in.chars(1, "00000000", 8);
            in.chars(2, std::string("ROW") + std::to_string(i), 20);
            in.f64(3, i * 0.5);
            in.i32(4, i);
            // The statement is prepared once and executed n times; each round reads the values
            // that stand in the area at that moment.
            ASSERT_EQ(run("EXECUTE INS USING DESCRIPTOR :IN;"), 0) << detail.dbcod << " " << first_param(detail);
        }
        // Frees the name INS again; a second PREPARE under a name still in use is refused with
        // 940.
        ASSERT_EQ(run("PURGE INS;"), 0);
    }

    // Declares the cursor C for a select, hands every row read through the area OUT to a reader, and
    // purges the cursor again.
    template <class Reader>
    void read_all(const std::string& select, Da& out, Reader reader) {
        ASSERT_EQ(run("DECLARE C CURSOR FOR " + select + ";"), 0) << detail.dbcod << " " << first_param(detail);
        label("OUT", out);
        // DESCRIBE fills the area from the select list and has to precede the FETCH that delivers
        // rows through it.
        ASSERT_EQ(run("DESCRIBE C INTO DESCRIPTOR :OUT;"), 0);
        ASSERT_EQ(run("OPEN C;"), 0) << detail.dbcod << " " << first_param(detail);
        while (run("FETCH C USING DESCRIPTOR :OUT;") == 0) reader();
        // The loop stops at whatever code is not zero, so this check tells the end of the rows,
        // 430, from a fetch that failed. EXPECT is used so that the cursor is still closed and
        // purged.
        EXPECT_EQ(detail.dbcod, 430) << first_param(detail);
        // CLOSE has to come before PURGE, since purging an open cursor is refused with 950.
        ASSERT_EQ(run("CLOSE C;"), 0);
        ASSERT_EQ(run("PURGE C;"), 0);
    }

    // Label calls report here and not in summary or detail, so the outcome of the last statement
    // stays readable after a label is defined.
    Dbca lab{};
};

// Runs one statement per row and compares both codes. Apart from SET TRACE each row is refused, so
// no cursor or statement is left behind and the names C1 and S1 can be used again from row to row.
TEST_P(Statements, OutcomesOfStatementForms) {
    struct Row {
        std::string text;
        int summary, detail;
        // An empty text means that the parameter is not compared.
        std::string param;
    };
    // A semicolon inside quotes does not end a statement, so 'a ; b' without a final one still
    // gives 302. The name ABCDEFGHIJKLMNOPQRS has 19 letters and is refused with the limit 18 as
    // parameter. An unknown cursor is reported as 944 although the label L is not registered
    // either, so the name is judged before the label.
    const std::vector<Row> rows = {
        {"SET TRACE ( 0 ) ;", 0, 0, ""},
        {"   ;", 10, 305, ""},
        {"SELECT A FROM T", 10, 302, ""},
        {"SELECT 'a ; b' FROM T", 10, 302, ""},
        {"OPENX C1;", 10, 311, "OPENX"},
        {" SET TRACE ( 3 ) ;", 10, 311, "SET"},
        {"SELECT A FROM T;", 10, 311, "SELECT"},
        {"FETCH C9 USING DESCRIPTOR :L;", 10, 944, "C9"},
        {"CLOSE C9;", 10, 944, "C9"},
        {"OPEN C9;", 10, 944, "C9"},
        {"DESCRIBE C9 INTO DESCRIPTOR :L;", 10, 944, "C9"},
        {"EXECUTE S9;", 10, 944, "S9"},
        {"PURGE C9;", 10, 944, "C9"},
        {"DECLARE C1 CURSOR FOR SELECT A FROM T;", 10, 310, ""},
        {"DECLARE C1 CURSOR FOR SELECT A FROM T WHERE;", 10, 311, "WHERE"},
        {"DECLARE C1 CURSOR SELECT A FROM O.T;", 10, 311, "SELECT"},
        {"DECLARE C1 CURSOR FOR SELECT X'GG' FROM O.T;", 10, 320, "X'GG'"},
        {"DECLARE C1 CURSOR FOR SELECT 1..2 FROM O.T;", 10, 321, "1.."},
        {"FETCH ABCDEFGHIJKLMNOPQRS USING DESCRIPTOR :L;", 10, 327, "18"},
        {"FETCH C1 USING DESCRIPTOR :ABCDEFGHIJKLMNOPQRS;", 10, 327, "18"},
        {"EXECUTE S9 USING :L;", 10, 944, "S9"},
        // A table without catalogue rows is no table of stored objects: only the driver judges it.
        {"PREPARE S1 FROM INSERT INTO O.T ($COID, A) VALUES (?, 5);", 10, 410, ""},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(run(r.text), r.summary) << r.text;
        EXPECT_EQ(detail.dbcod, r.detail) << r.text;
        if (!r.param.empty()) {
            EXPECT_EQ(first_param(detail), r.param) << r.text;
        }
    }
    // Substituted variables: an undefined one is refused.
    EXPECT_EQ(run("DECLARE C1 CURSOR FOR SELECT &NOSUCHVAR FROM O.T;"), 10);
    EXPECT_EQ(detail.dbcod, 750);
}

// Takes one cursor through its states and tries the wrong call in each: FETCH before OPEN gives
// 948, a second OPEN 946, PURGE while open 950, a second CLOSE 948, and OPEN after PURGE 944.
TEST_P(Statements, CursorFetchedToTheEndAndPurged) {
    insert_rows(5);
    // ORDER BY N is needed because the loop below compares each row with a running counter;
    // without it the database may deliver the rows in another order.
    const std::string declare = "DECLARE C1 CURSOR FOR SELECT $COID, S_NAME, X, N FROM " + t("ROWS") + " ORDER BY N;";
    ASSERT_EQ(run(declare), 0) << detail.dbcod << " " << first_param(detail);
    // The refused second declaration leaves the first one intact: DESCRIBE and OPEN below still
    // work on it.
    EXPECT_EQ(run(declare), 10);
    EXPECT_EQ(detail.dbcod, 940);
    Da out(4);
    label("OUT", out);
    ASSERT_EQ(run("DESCRIBE C1 INTO DESCRIPTOR :OUT;"), 0);
    EXPECT_EQ(out.get()->sqld, 4);
    EXPECT_EQ(run("FETCH C1 USING DESCRIPTOR :OUT;"), 10);
    EXPECT_EQ(detail.dbcod, 948);
    ASSERT_EQ(run("OPEN C1;"), 0) << detail.dbcod;
    EXPECT_EQ(run("OPEN C1;"), 10);
    EXPECT_EQ(detail.dbcod, 946);
    int rows = 0;
    // The break comes before the increment, so rows counts successful fetches only and stands at 5
    // after the failing sixth.
    for (;; ++rows) {
        if (run("FETCH C1 USING DESCRIPTOR :OUT;") != 0) break;
        // Seven zeros and one digit match the eight-digit identifier only while the counter stays
        // below 10.
        EXPECT_EQ(out.text(0), (std::string(7, '0') + std::to_string(rows)));
        // Numbers lie in the area with the high byte first, so they are loaded through the
        // big-endian helpers and not read in place.
        EXPECT_EQ(std::int32_t(host::load_be32(out.data(3))), rows);
        EXPECT_DOUBLE_EQ(host::load_be_f64(out.data(2)), rows * 0.5);
    }
    EXPECT_EQ(rows, 5);
    // The end of the rows has the same summary code, 10, as a refusal; only the detail code 430
    // and the SQL code 100 tell them apart.
    EXPECT_EQ(summary.dbcod, 10);
    EXPECT_EQ(detail.dbcod, 430);
    EXPECT_EQ(detail.sqlca.sqlcode, 100);
    // Reaching the end does not close the cursor, so PURGE is refused until CLOSE has run.
    EXPECT_EQ(run("PURGE C1;"), 10);
    EXPECT_EQ(detail.dbcod, 950);
    ASSERT_EQ(run("CLOSE C1;"), 0);
    EXPECT_EQ(run("CLOSE C1;"), 10);
    EXPECT_EQ(detail.dbcod, 948);
    // Closed cursors open again from the first row.
    ASSERT_EQ(run("OPEN C1;"), 0);
    ASSERT_EQ(run("FETCH C1 USING DESCRIPTOR :OUT;"), 0);
    EXPECT_EQ(out.text(0), "00000000");
    ASSERT_EQ(run("CLOSE C1;"), 0);
    // LOCAL here and GLOBAL further down are both accepted for a cursor declared with neither
    // word.
    ASSERT_EQ(run("PURGE LOCAL C1;"), 0);
    EXPECT_EQ(run("OPEN C1;"), 10);
    EXPECT_EQ(detail.dbcod, 944);
    // The name is free again.
    ASSERT_EQ(run(declare), 0);
    ASSERT_EQ(run("PURGE GLOBAL C1;"), 0);
}

TEST_P(Statements, PreparedStatementsAndLabels) {
    ASSERT_EQ(run("PREPARE INS FROM INSERT INTO " + t("ROWS") + " ($COID, $COMPID, N) VALUES (?, ?, ?);"), 0);
    // The name is what counts: even the identical text is refused while INS exists.
    EXPECT_EQ(run("PREPARE INS FROM INSERT INTO " + t("ROWS") + " ($COID, $COMPID, N) VALUES (?, ?, ?);"), 10);
    EXPECT_EQ(detail.dbcod, 940);
    // The colon decides how the word is judged: with it, an unknown label gives 840; without it,
    // the word is a syntax error, 311. Neither failure harms INS, which is executed below.
    EXPECT_EQ(run("EXECUTE INS USING DESCRIPTOR :NOLABEL;"), 10);
    EXPECT_EQ(detail.dbcod, 840);
    EXPECT_EQ(first_param(detail), "NOLABEL");
    EXPECT_EQ(run("EXECUTE INS USING DESCRIPTOR NOLABEL;"), 10);
    EXPECT_EQ(detail.dbcod, 311);
    EXPECT_EQ(first_param(detail), "NOLABEL");
    Da in(3);
    label("IN", in);
    // Entries count from 0 in the order of the markers, so entry 2 belongs to N, the third column
    // of the insert.
    in.chars(0, "ID000001", 8);
    in.chars(1, "00000000", 8);
    in.i32(2, 42);
    ASSERT_EQ(run("EXECUTE INS USING DESCRIPTOR :IN;"), 0) << detail.dbcod << " " << first_param(detail);
    // A redefined label takes the new area.
    Da other(3);
    label("IN", other);
    // 845 is no refusal; the EXECUTE below takes its values from the new area and inserts the row
    // with N = 43.
    EXPECT_EQ(lab.dbcod, 845);
    other.chars(0, "ID000002", 8);
    other.chars(1, "00000000", 8);
    other.i32(2, 43);
    ASSERT_EQ(run("EXECUTE INS USING DESCRIPTOR :IN;"), 0);
    // EXECUTE IMMEDIATE, after one blank or several.
    ASSERT_EQ(run("EXECUTE IMMEDIATE UPDATE " + t("ROWS") + " SET N = 44 WHERE N = 43;"), 0) << detail.dbcod;
    ASSERT_EQ(run("EXECUTE    IMMEDIATE UPDATE " + t("ROWS") + " SET N = 43 WHERE N = 44;"), 0) << detail.dbcod;
    // A statement without markers is executed without a USING clause.
    ASSERT_EQ(run("PREPARE DEL FROM DELETE FROM " + t("ROWS") + " WHERE N = 42;"), 0) << first_param(detail);
    ASSERT_EQ(run("EXECUTE DEL;"), 0);
    ASSERT_EQ(run("PURGE DEL;"), 0);
    ASSERT_EQ(run("PURGE INS;"), 0);
    ASSERT_EQ(run("DECLARE C2 CURSOR FOR SELECT N FROM " + t("ROWS") + ";"), 0);
    Da out(1);
    label("OUT", out);
    ASSERT_EQ(run("DESCRIBE C2 INTO DESCRIPTOR :OUT;"), 0);
    ASSERT_EQ(run("OPEN C2;"), 0);
    ASSERT_EQ(run("FETCH C2 USING DESCRIPTOR :OUT;"), 0);
    // Of the two rows inserted, the one with N = 42 was deleted, so one fetch delivers 43 and the
    // next meets the end.
    EXPECT_EQ(std::int32_t(host::load_be32(out.data(0))), 43);
    EXPECT_EQ(run("FETCH C2 USING DESCRIPTOR :OUT;"), 10);
    EXPECT_EQ(detail.dbcod, 430);
    // C2 is closed but not purged, so its name would still be known without the COMMIT.
    ASSERT_EQ(run("CLOSE C2;"), 0);
    // After a commit no cursor is left.
    ASSERT_EQ(run("COMMIT WORK;"), 0);
    EXPECT_EQ(run("OPEN C2;"), 10);
    EXPECT_EQ(detail.dbcod, 944);
    // Labels are not bound to the transaction: IN is still there after the COMMIT and is deleted
    // with 0, while the second deletion finds nothing.
    char n[18];
    qdb::put_fixed(n, 18, "IN");
    dblabd_statements(n, &lab, 18);
    EXPECT_EQ(lab.dbcod, 0);
    dblabd_statements(n, &lab, 18);
    EXPECT_EQ(lab.dbcod, 840);
}

TEST_P(Statements, TooManyCursors) {
    int declared = 0;
    // The bound of 60 keeps the loop finite if no declaration is refused; the break leaves
    // declared at the number that succeeded.
    for (; declared < 60; ++declared) {
        if (run("DECLARE K" + std::to_string(declared) + " CURSOR FOR SELECT N FROM " + t("ROWS") + ";") != 0) break;
    }
    EXPECT_EQ(declared, 31);  // numbers 0 to 30; the last ten are kept for the layer itself
    EXPECT_EQ(detail.dbcod, 942);
    // One purge frees one place, which K99 can take although its name was never used before.
    ASSERT_EQ(run("PURGE K7;"), 0);
    EXPECT_EQ(run("DECLARE K99 CURSOR FOR SELECT N FROM " + t("ROWS") + ";"), 0);
    ASSERT_EQ(run("ROLLBACK WORK;"), 0);
    // K0 was declared above and not purged, so without the ROLLBACK clearing it this would give
    // 940.
    EXPECT_EQ(run("DECLARE K0 CURSOR FOR SELECT N FROM " + t("ROWS") + ";"), 0);
}

// With a catalogue row, PREPARE checks the statement by the rules for stored objects before it is
// accepted. The first part lists refused forms; the second runs an insert, an update and a delete
// on one object.
TEST_P(Statements, PreparationOfStoredObjectStatements) {
    // A catalogue row makes ROWS a table of stored objects.
    qdb::drv::run_script("INSERT INTO QLMSYS.$OBJECTS ($CREATOR, $TABLE, $COID, $COMPID, $OBJ, $PARAM, $SEQNO)\n"
                         "  VALUES ('&ENV', 'ROWS', '00000000', '00000000', 'OBJECT', NULL, 0);\n",
                         env_, &ca);
    ASSERT_EQ(ca.dbcod, 0);
    const std::string T = t("ROWS");
    struct Row {
        std::string text;
        int detail;
        // The expected parameters in their order; parameters beyond those listed are not compared.
        std::vector<std::string> params;
    };
    // All rows but the last use the name P and expect their own code, not the 940 of a name in
    // use. The literal '123456789' has nine characters for a CHAR(8) column and is reported cut to
    // its opening quote and eight characters.
    const std::vector<Row> rows = {
        {"PREPARE P FROM UPDATE " + T + " SET $COID = ? WHERE $COID = ? AND $COMPID = ?;", 353, {"$COID"}},
        {"PREPARE P FROM UPDATE " + T + " SET N = N + ? WHERE $COID = ? AND $COMPID = ?;", 360, {"N"}},
        {"PREPARE P FROM UPDATE " + T + " SET N = ? WHERE $COID = ?;", 310, {}},
        {"PREPARE P FROM DELETE FROM " + T + " WHERE $COMPID = ? AND $COMPID = ?;", 350, {"$COMPID"}},
        {"PREPARE P FROM DELETE FROM " + T + " WHERE N = 1 AND $COMPID = ?;", 352, {"N"}},
        {"PREPARE P FROM INSERT INTO " + T + " ($COID, N) VALUES (?, 5);", 354, {"$COMPID"}},
        {"PREPARE P FROM INSERT INTO " + T + " ($COID, $COMPID, N) VALUES (?, ?);", 356, {}},
        {"PREPARE P FROM INSERT INTO " + T + " ($COID, $COMPID) VALUES (USER, ?);", 969, {"USER"}},
        {"PREPARE P FROM INSERT INTO " + T + " ($COID, $COMPID, N) VALUES ('123456789', ?, 1);", 969,
         {"$COID", "'12345678"}},
        {"PREPARE P FROM INSERT INTO " + T + " ($COID) VALUES (?);", 358, {}},
        {"PREPARE ABCDEFGHIJKLMNOPQRS FROM DELETE FROM " + T + " WHERE $COID = ? AND $COMPID = ?;", 327, {"  18"}},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(run(r.text), 10) << r.text;
        EXPECT_EQ(detail.dbcod, r.detail) << r.text;
        // A negative length is raised to 0 first, because converted to size_t it would become a
        // huge count.
        std::string p(detail.dbparm.text, std::size_t(std::max<int>(0, detail.dbparm.len)));
        for (const std::string& want : r.params) {
            // Parameters are separated by the byte 0xFF. Only blanks at the end are cut, so a
            // right-aligned number keeps those in front, hence the expected "  18".
            std::string got = p.substr(0, p.find('\xFF'));
            while (!got.empty() && got.back() == ' ') got.pop_back();
            EXPECT_EQ(got, want) << r.text;
            // Behind the last separator the rest becomes empty, so a parameter that is expected
            // but missing is compared with an empty text and fails.
            p = p.find('\xFF') == std::string::npos ? "" : p.substr(p.find('\xFF') + 1);
        }
    }
    // The accepted forms run: an insert with literal and marker identifiers, an update and a delete
    // addressing one object by both identifiers.
    ASSERT_EQ(run("PREPARE I FROM INSERT INTO " + T + " ($COID, $COMPID, N) VALUES (X'3030303030303031', ?, ?);"), 0)
        << detail.dbcod << " " << first_param(detail);
    // The literal for $COID takes no entry, so entry 0 belongs to $COMPID and entry 1 to N.
    Da in(2);
    label("IN", in);
    in.chars(0, "00000000", 8);
    in.i32(1, 5);
    ASSERT_EQ(run("EXECUTE I USING DESCRIPTOR :IN;"), 0) << detail.dbcod;
    ASSERT_EQ(run("PREPARE U FROM UPDATE " + T + " SET N = ?, S_NAME = 'x' WHERE $COID = '00000001' AND $COMPID = ?;"), 0)
        << detail.dbcod << " " << first_param(detail);
    in.i32(0, 6);
    in.chars(1, "00000000", 8);
    ASSERT_EQ(run("EXECUTE U USING DESCRIPTOR :IN;"), 0) << detail.dbcod;
    ASSERT_EQ(run("DECLARE C CURSOR FOR SELECT N, S_NAME FROM " + T + ";"), 0);
    Da out(2);
    label("OUT", out);
    ASSERT_EQ(run("DESCRIBE C INTO DESCRIPTOR :OUT;"), 0);
    ASSERT_EQ(run("OPEN C;"), 0);
    ASSERT_EQ(run("FETCH C USING DESCRIPTOR :OUT;"), 0);
    EXPECT_EQ(std::int32_t(host::load_be32(out.data(0))), 6);
    // S_NAME is CHAR(20), so the single letter comes back followed by blanks.
    EXPECT_EQ(out.text(1).substr(0, 2), "x ");
    ASSERT_EQ(run("CLOSE C;"), 0);
    ASSERT_EQ(run("PREPARE D FROM DELETE FROM " + T + " WHERE $COMPID = '00000000' AND $COID = ?;"), 0);
    Da key(1);
    // D has one marker, so IN is bound to an area with a single entry in place of the one with
    // two.
    label("IN", key);
    key.chars(0, "00000001", 8);
    ASSERT_EQ(run("EXECUTE D USING DESCRIPTOR :IN;"), 0) << detail.dbcod;
    // C was closed but not purged, so it opens again under its old declaration; the first fetch
    // already meets the end because the only row is gone.
    ASSERT_EQ(run("OPEN C;"), 0);
    EXPECT_EQ(run("FETCH C USING DESCRIPTOR :OUT;"), 10);
    EXPECT_EQ(detail.dbcod, 430);
    ASSERT_EQ(run("CLOSE C;"), 0);
    for (const char* p : {"PURGE I;", "PURGE U;", "PURGE D;", "PURGE C;"}) EXPECT_EQ(run(p), 0) << p;
}

// Values of global variables are put into the statement text. The test shows that such a value can
// fill a place in its statement but cannot add a second statement.
TEST_P(Statements, SubstitutedValuesStayInTheirStatement) {
    insert_rows(3);
    // The executor reads the parameters without the temporary global pool, which the session does
    // not create: a GLOBAL_ reference finds the global pool.
    set_global("$N", "7");
    ASSERT_EQ(run("EXECUTE IMMEDIATE UPDATE " + t("ROWS") + " SET N = &GLOBAL_$N WHERE N = 0;"), 0)
        << detail.dbcod << " " << first_param(detail);
    // A quoted ";" in a value is text; an unquoted one would end the statement and start another,
    // which the driver refuses.
    set_global("$S", "'a;b'");
    // The quotes are part of the value, so the statement receives a complete literal and the
    // semicolon in it is stored as text.
    ASSERT_EQ(run("EXECUTE IMMEDIATE UPDATE " + t("ROWS") + " SET S_NAME = &$S WHERE N = 1;"), 0) << detail.dbcod;
    // The second value carries nothing but a trailing semicolon and is refused as well, so it does
    // not take a further statement behind it to cause 410.
    for (const std::string& v : {"0; DELETE FROM " + t("ROWS"), std::string("0;")}) {
        set_global("$V", v);
        EXPECT_EQ(run("EXECUTE IMMEDIATE UPDATE " + t("ROWS") + " SET N = &$V WHERE N = 2;"), 10) << v;
        EXPECT_EQ(detail.dbcod, 410) << v;
    }
    set_global("$D", "N FROM " + t("ROWS") + "; DELETE FROM " + t("ROWS"));
    EXPECT_EQ(run("PREPARE P FROM SELECT &$D;"), 10);
    EXPECT_EQ(detail.dbcod, 410);
    // Every row is still there, unchanged but for the two updates.
    Da out(2);
    std::vector<std::pair<int, std::string>> rows;
    // Three characters are enough to compare: ROW2 is cut to ROW, and a;b is read in full.
    read_all("SELECT N, S_NAME FROM " + t("ROWS") + " ORDER BY N", out,
             [&] { rows.emplace_back(std::int32_t(host::load_be32(out.data(0))), out.text(1).substr(0, 3)); });
    // The row that had N = 0 now has 7 and therefore comes last in the order by N.
    const std::vector<std::pair<int, std::string>> want = {{1, "a;b"}, {2, "ROW"}, {7, "ROW"}};
    EXPECT_EQ(rows, want);
}

// A zero byte inside a statement: the whole statement is refused, with a negative SQL code as
// every refusal has, and changes nothing, instead of running up to the zero byte.
TEST_P(Statements, ZeroByteInStatementIsRefusedWhole) {
    insert_rows(3);
    ASSERT_EQ(run("COMMIT WORK;"), 0);
    // This deletion stays uncommitted while the refusals follow, so the final list without 1 also
    // shows that they do not undo earlier work of the transaction.
    ASSERT_EQ(run("EXECUTE IMMEDIATE DELETE FROM " + t("ROWS") + " WHERE N = 1;"), 0) << detail.dbcod << " " << first_param(detail);
    // Built with a count, because a "\0" literal added to a string ends at its first byte and
    // would add nothing.
    const std::string nul(1, '\0');
    // In the first two texts the part before the zero byte would match each of the rows, since
    // S_NAME = S_NAME holds for them; running up to that byte would empty the table.
    for (const std::string& s : {"EXECUTE IMMEDIATE DELETE FROM " + t("ROWS") + " WHERE S_NAME = S_NAME" + nul + " AND N = 1;",
                                 "PREPARE D FROM DELETE FROM " + t("ROWS") + " WHERE S_NAME = S_NAME" + nul + " AND N = 1;",
                                 "DECLARE Z CURSOR FOR SELECT N FROM " + t("ROWS") + nul + "; DELETE FROM " + t("ROWS") + ";"}) {
        // The blanks read as a positive SQL code, so the check below passes only if this refusal
        // itself sets a negative one, not one left over from the round before.
        std::memset(static_cast<void*>(&detail.sqlca), ' ', sizeof detail.sqlca);
        EXPECT_EQ(run(s), 10);
        EXPECT_EQ(detail.dbcod, 410) << first_param(detail);
        // Twenty characters end before the zero byte, which keeps the message printable.
        EXPECT_LT(detail.sqlca.sqlcode, 0) << s.substr(0, 20);
    }
    // The refused PREPARE must not leave a statement D behind.
    EXPECT_EQ(run("EXECUTE D;"), 10);
    EXPECT_EQ(detail.dbcod, 944);
    // Only the row deleted before is gone.
    Da out(1);
    std::vector<int> ns;
    read_all("SELECT N FROM " + t("ROWS") + " ORDER BY N", out, [&] { ns.push_back(std::int32_t(host::load_be32(out.data(0)))); });
    EXPECT_EQ(ns, (std::vector<int>{0, 2}));
}

// Each test above runs once per dialect, so an expected code has to hold on both databases.
INSTANTIATE_TEST_SUITE_P(Backends, Statements,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
