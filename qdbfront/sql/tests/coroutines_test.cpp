// Coroutines through DBEXEC on both backends: the coroutines of a stored object fire around the
// execution of its prepared inserts and updates and before the opening of its cursors, in the
// order of their sequence numbers, once selected and then kept; each sees the statement's row
// through the row services; a refusal, a program that does not answer, a missing program and a
// view whose base table cannot be read stop the statement.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "qdbfront/sql/coroutines.h"
#include "qdbfront/sql/tests/connected_fixture.h"

namespace {

using qdb::Dbca;
using qdbtest::first_param;
using qdbtest::trimmed;

// What a coroutine's program saw.
struct Seen {
    // The strings are copies, so a test can read them after the program has returned and its
    // argument fields are gone.
    std::string name, owner, view_owner, table, view, coid, compid, op, moment, text, word;
    // Holds the count that DBGATD reports or, when DBGATD fails, its error code negated: 4 for an
    // insert of four columns, -135 where the row services refuse.
    int attributes = -1;
    std::string s_name;  // the value of S_NAME in the row, "" when the row services refused
    int s_name_type = 0;
    char mode = ' ';
};
// Entries stand in the order in which the programs ran. The programs are plain functions with no
// pointer to the test, so the record is global; it outlives a test, and SetUp must empty it.
std::vector<Seen> seen;
// The answer each program gives: 1 accept, 2 refuse (error 105), 0 no answer at all.
int answer_of_cord = 1;

using Gatd = int(int*, Dbca*);
using Gatv = int(const char*, char*, std::int16_t*, std::int16_t*, host::A32*, std::int16_t*, Dbca*, std::size_t,
                 std::size_t);
using Erco = int(const int*, const int*, const char*, const int*, const char*, Dbca*, int*, std::size_t, std::size_t);
// The row services and the answer routine are bound at file scope because program() calls them
// from outside the fixture.
const host::Bound<Gatd> dbgatd{"QDBFRONT", "DBGATD"};
const host::Bound<Gatv> dbgatv{"QDBFRONT", "DBGATV"};
const host::Bound<Erco> dberco{"QDBFRONT", "DBERCO"};

// Reads a varying string: a two-byte big-endian length, then the text without a terminator. The
// bytes 00 05 followed by ITEMS give "ITEMS", whatever stands behind them.
std::string vc(const char* v) { return std::string(v + 2, host::load_be16(v)); }

// The common body of the four programs: it copies its arguments, queries the row services while
// the coroutine is active, appends the record, and answers through DBERCO into reply. The return
// value is 0 on every path, so acceptance or refusal travels only in reply.
int program(const char* name, char* owners, char* tables, char* coid, char* compid, char* op, char* moment, char* text,
            char* word, void*, Dbca* reply) {
    Seen s;
    s.name = name;
    // Two owners lie side by side in fields of 8, padded with blanks: the base table's first, the
    // view's from byte 8.
    s.owner = trimmed(std::string(owners, 8));
    s.view_owner = trimmed(std::string(owners + 8, 8));
    // Two varying strings follow each other at a distance of 20 bytes: the base table's name, then
    // the view's. Without a view both hold the same name.
    s.table = vc(tables);
    s.view = vc(tables + 20);
    // The identifiers stay untrimmed at 8 characters, so a statement without an identifier shows
    // up as eight blanks and not as an empty string.
    s.coid = std::string(coid, 8);
    s.compid = std::string(compid, 8);
    s.op = std::string(op, 1);
    s.moment = std::string(moment, 1);
    s.text = trimmed(std::string(text, 256));
    s.word = trimmed(std::string(word, 20));
    Dbca diag{};
    dbgatd(&s.attributes, &diag);
    // Negating the code keeps count and refusal apart in one field: error 135 becomes -135, which
    // no count can equal.
    if (diag.dbcod != 0) s.attributes = -diag.dbcod;
    char mod = ' ';
    std::int16_t type = 0, len = 0, nul = 0;
    host::A32 adr = 0;
    dbgatv("S_NAME            ", &mod, &type, &len, &adr, &nul, &diag, 18, 1);
    // The value arrives as a 32-bit host address with a separate length, not as a terminated
    // string. It is read only when the service succeeded and gave an address; otherwise s_name
    // stays empty.
    if (diag.dbcod == 0 && adr) s.s_name = trimmed(std::string(host::ptr_as<char>(adr), std::size_t(len)));
    s.s_name_type = type;
    s.mode = mod;
    seen.push_back(s);
    // Only CORD follows answer_of_cord; the other programs accept. A test can therefore steer one
    // coroutine without changing its neighbours.
    const int diagword = std::string(name) == "CORD" ? answer_of_cord : 1, modified = 0, code = 0;
    // The record is already in seen at this point, but DBERCO is not called and reply stays as it
    // was handed in. The statement then has to fail with 130.
    if (diagword == 0) return 0;  // the program forgets its answer
    int ierr = 0;
    const std::string name8 = qdb::fixed(name, 8);
    // The last two arguments are the lengths of the character arguments: 8 for the padded name and
    // 1 for the single blank.
    dberco(&diagword, &modified, name8.data(), &code, " ", reply, &ierr, 8, 1);
    return 0;
}

// Each entry point differs only in the name it passes on, which is how program() knows as whom it
// was called. The trailing lengths are accepted for the calling convention and ignored, since
// program() works with fixed widths.
#define PROGRAM(N)                                                                                                  \
    int prog_##N(char* o, char* t, char* c, char* p, char* op, char* m, char* x, char* w, void* da, Dbca* r,        \
                 std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t,       \
                 std::size_t) {                                                                                     \
        return program(#N, o, t, c, p, op, m, x, w, da, r);                                                         \
    }
PROGRAM(CORA)
PROGRAM(CORB)
PROGRAM(CORC)
PROGRAM(CORD)
#undef PROGRAM

// The access module of the programs: it serves their symbols (CORX is served but has no program).
int dbentry(int* count, char* symbols, char* entries, std::size_t, std::size_t) {
    // CORZ must stay out of this list: a test relies on a name that the dictionary does not know.
    // Adding a name means changing the count and the loop bound too.
    const char* names[] = {"CORA", "CORB", "CORC", "CORD", "CORX"};
    *count = 5;
    for (int i = 0; i < 5; ++i) {
        // The two arrays run in parallel with different strides, 18 bytes for a symbol and 8 for
        // an entry name. CORX, at index 4, goes to byte 72 of the symbols and byte 32 of the
        // entries.
        qdb::put_fixed(symbols + 18 * i, 18, names[i]);
        qdb::put_fixed(entries + 8 * i, 8, names[i]);
    }
    return 0;
}

// Gives each test a connected session whose environment names CORLIB as its module, a table ITEMS,
// and catalogue rows that tie tables to the names under which coroutines are stored. Tests add
// their coroutine rows with coroutine(), run statements, and then compare what the programs left
// in seen.
class Coroutines : public qdbtest::Connected {
protected:
    void SetUp() override {
        // The module is registered under both spellings, and TearDown removes both. CORX gets no
        // routine here although dbentry serves its symbol.
        for (const char* m : {"corlib", "CORLIB"}) {
            host::binder::register_routine(m, "DBENTRY", reinterpret_cast<void*>(&dbentry));
            host::binder::register_routine(m, "CORA", reinterpret_cast<void*>(&prog_CORA));
            host::binder::register_routine(m, "CORB", reinterpret_cast<void*>(&prog_CORB));
            host::binder::register_routine(m, "CORC", reinterpret_cast<void*>(&prog_CORC));
            host::binder::register_routine(m, "CORD", reinterpret_cast<void*>(&prog_CORD));
        }
        // Both globals may carry values from the preceding test, so they are reset before anything
        // can fire.
        seen.clear();
        answer_of_cord = 1;
        // This stays the last step, because the macro returns from SetUp when the connection is
        // skipped or fails. VITEMS and BADVIEW are created as ordinary tables; their VCO_COMPONENT
        // rows are what makes the front end treat them as views. The parameter of VITEMS names the
        // base table as owner, point and table, while that of BADVIEW has no point.
        QDB_CONNECT(
            "CREATE TABLE &ENV.ITEMS ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, S_NAME CHAR(12), N INTEGER);\n"
            "CREATE TABLE &ENV.VITEMS (N INTEGER);\nCREATE TABLE &ENV.BADVIEW (N INTEGER);\n"
            "INSERT INTO QLMSYS.$OBJECTS ($CREATOR, $TABLE, $COID, $COMPID, $OBJ, $PARAM, $SEQNO)\n"
            "  VALUES ('&ENV', 'ITEMS', 'CATITEMS', '00000000', 'CO_COMPONENT', NULL, 1);\n"
            "INSERT INTO QLMSYS.$OBJECTS ($CREATOR, $TABLE, $COID, $COMPID, $OBJ, $PARAM, $SEQNO)\n"
            "  VALUES ('&ENV', 'VITEMS', 'CATVIEW', '00000000', 'VCO_COMPONENT', '&ENV.ITEMS', 1);\n"
            "INSERT INTO QLMSYS.$OBJECTS ($CREATOR, $TABLE, $COID, $COMPID, $OBJ, $PARAM, $SEQNO)\n"
            "  VALUES ('&ENV', 'BADVIEW', 'CATBAD', '00000000', 'VCO_COMPONENT', 'NOPOINT', 1);\n",
            "VLKQLM.DBCONN.&ENV.MODULE STRING CORLIB\n");
    }
    // The session closes while its programs are still registered; only then are the modules
    // withdrawn. GoogleTest runs this even when SetUp skipped or failed.
    void TearDown() override {
        Connected::TearDown();
        host::binder::unregister_module("corlib");
        host::binder::unregister_module("CORLIB");
    }
    // A coroutine row: for coid (catalogue name) and table, operation, moment, sequence, name and
    // condition (NULL when empty).
    void coroutine(const char* table, const char* coid, char op, char moment, int seq, const char* name,
                   const std::string& condition = "") {
        // The condition goes into the statement as a literal with its quotes not doubled, so it
        // must not contain an apostrophe.
        const std::string cond = condition.empty() ? "NULL" : "'" + condition + "'";
        // The word and text are derived from the name, for example W_CORB and TEXT OF CORB, so
        // that a test can tell whose row reached the program. A failing assertion leaves only this
        // helper; the calling test goes on.
        ASSERT_EQ(run("EXECUTE IMMEDIATE INSERT INTO QLMSYS.$COROUTINES ($COID, $TABLE, $CREATOR, $OPER, $MOMENT, $SEQNO,"
                      " $NAME, $CONDITION, $WORD, $TEXT) VALUES ('" + std::string(coid) + "', '" + table + "', '" + env_ +
                      "', '" + op + "', '" + moment + "', " + std::to_string(seq) + ", '" + name + "', " + cond +
                      ", 'W_" + name + "', 'TEXT OF " + name + "');"),
                  0)
            << first_param(detail);
    }
    // Joins name and moment: "CORBB" is CORB before the statement, "CORDA" is CORD after it.
    std::vector<std::string> names() const {
        std::vector<std::string> n;
        for (const Seen& s : seen) n.push_back(s.name + s.moment);
        return n;
    }
    // Inserts one row through the prepared statement INS with the label IN.
    int insert(qdbtest::Da& in, const char* coid, const char* name) {
        // The variables are set in the order of the statement's markers, so INS has to list $COID,
        // $COMPID, S_NAME and N in that order. The caller must have prepared INS and labelled this
        // descriptor IN.
        in.chars(0, coid, 8);
        in.chars(1, "00000000", 8);
        in.chars(2, name, 12);
        in.i32(3, 1);
        return run("EXECUTE INS USING DESCRIPTOR :IN;");
    }
    // Counts the rows of ITEMS by fetching them through a cursor, and gives -1 when the cursor
    // cannot be declared. Opening the cursor would itself fire a coroutine stored for selections
    // on ITEMS and add to seen; the tests that call this store none.
    int rows() {
        qdbtest::Da out(1);
        label("CNT", out);
        int n = 0;
        if (run("DECLARE CN CURSOR FOR SELECT N FROM " + t("ITEMS") + ";") != 0) return -1;
        run("DESCRIBE CN INTO DESCRIPTOR :CNT;");
        run("OPEN CN;");
        while (run("FETCH CN USING DESCRIPTOR :CNT;") == 0) ++n;
        run("CLOSE CN;");
        // Purging releases the name CN, since one test counts twice and declares the cursor anew
        // each time.
        run("PURGE CN;");
        return n;
    }
};

// The rows are stored out of order on purpose, so that neither the order of insertion nor that of
// the names can pass for the sequence.
TEST_P(Coroutines, InsertFiresInSequenceOrderAndSeesTheRow) {
    coroutine("ITEMS", "CATITEMS", 'I', 'B', 20, "CORA");
    coroutine("ITEMS", "CATITEMS", 'I', 'B', 10, "CORB");
    coroutine("ITEMS", "CATITEMS", 'I', 'B', 15, "CORC");
    coroutine("ITEMS", "CATITEMS", 'I', 'A', 5, "CORD");
    coroutine("ITEMS", "CATITEMS", 'U', 'B', 1, "CORX");  // another operation: not selected
    ASSERT_EQ(run("COMMIT WORK;"), 0);
    ASSERT_EQ(run("PREPARE INS FROM INSERT INTO " + t("ITEMS") + " ($COID, $COMPID, S_NAME, N) VALUES (?, ?, ?, ?);"), 0)
        << first_param(detail);
    qdbtest::Da in(4);
    label("IN", in);
    ASSERT_EQ(insert(in, "OBJ00001", "FIRST"), 0) << detail.dbcod << " " << first_param(detail);
    // The moment outranks the sequence number. Before the insert come CORB with 10, CORC with 15
    // and CORA with 20; CORD has the lowest number, 5, yet runs last because it belongs to the
    // moment after.
    EXPECT_EQ(names(), (std::vector<std::string>{"CORBB", "CORCB", "CORAB", "CORDA"}));
    ASSERT_EQ(seen.size(), 4u);
    const Seen& b = seen[0];
    EXPECT_EQ(b.owner, env_);
    EXPECT_EQ(b.table, "ITEMS");
    EXPECT_EQ(b.view, "ITEMS");
    EXPECT_EQ(b.coid, "OBJ00001");  // the marker's value from the caller's descriptor
    EXPECT_EQ(b.op, "I");
    EXPECT_EQ(b.text, "TEXT OF CORB");
    EXPECT_EQ(b.word, "W_CORB");
    // One attribute for each of the four columns in the insert's list.
    EXPECT_EQ(b.attributes, 4);
    EXPECT_EQ(b.s_name, "FIRST");
    EXPECT_EQ(b.mode, '?');
    // In an SQLDA the type code one above the plain one marks a value that may be null; S_NAME is
    // declared without NOT NULL.
    EXPECT_EQ(b.s_name_type, qdb::kChar + 1);
    // The list is kept with the statement: the coroutine table is not read again.
    ASSERT_EQ(run("EXECUTE IMMEDIATE DELETE FROM QLMSYS.$COROUTINES WHERE $NAME = 'CORA';"), 0) << first_param(detail);
    seen.clear();
    ASSERT_EQ(insert(in, "OBJ00002", "SECOND"), 0) << first_param(detail);
    // A fresh reading of the coroutine table would give only CORBB, CORCB and CORDA, as the row of
    // CORA has been deleted.
    EXPECT_EQ(names(), (std::vector<std::string>{"CORBB", "CORCB", "CORAB", "CORDA"}));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].s_name, "SECOND");
    EXPECT_EQ(rows(), 2);
    // Outside a coroutine the row services refuse.
    int n = 0;
    Dbca diag{};
    dbgatd(&n, &diag);
    EXPECT_EQ(diag.dbcod, 135);
    EXPECT_EQ(run("PURGE INS;"), 0);
}

// One prepared insert goes through refusal, silence and acceptance in turn, which also shows that
// a stopped execution leaves the statement usable.
TEST_P(Coroutines, RefusalAndFailuresStopTheStatement) {
    coroutine("ITEMS", "CATITEMS", 'I', 'B', 1, "CORD");
    ASSERT_EQ(run("PREPARE INS FROM INSERT INTO " + t("ITEMS") + " ($COID, $COMPID, S_NAME, N) VALUES (?, ?, ?, ?);"), 0);
    qdbtest::Da in(4);
    label("IN", in);
    answer_of_cord = 2;  // refuses: the statement fails with the coroutine's 105, no row
    // The result of run is the general code 10; the cause, here 105, is found in detail.
    EXPECT_EQ(insert(in, "OBJ00001", "REFUSED"), 10);
    EXPECT_EQ(detail.dbcod, 105);
    answer_of_cord = 0;  // no answer: error 130 naming the program
    EXPECT_EQ(insert(in, "OBJ00002", "SILENT"), 10);
    EXPECT_EQ(detail.dbcod, 130);
    EXPECT_EQ(first_param(detail), "CORD");
    // CORD runs before the insert, so neither the refused nor the unanswered execution may have
    // stored its row.
    EXPECT_EQ(rows(), 0);
    answer_of_cord = 1;
    EXPECT_EQ(insert(in, "OBJ00003", "ACCEPTED"), 0);
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(run("PURGE INS;"), 0);
    // A program that the symbol dictionary does not know.
    coroutine("ITEMS", "CATITEMS", 'U', 'B', 1, "CORZ", "$ANY$");
    ASSERT_EQ(run("PREPARE UPD FROM UPDATE " + t("ITEMS") + " SET N = ? WHERE $COID = ? AND $COMPID = '00000000';"), 0)
        << first_param(detail);
    qdbtest::Da up(2);
    label("UP", up);
    up.i32(0, 5);
    up.chars(1, "OBJ00003", 8);
    // Preparing the update succeeded; the unknown program is reported only when the statement is
    // executed.
    EXPECT_EQ(run("EXECUTE UPD USING DESCRIPTOR :UP;"), 10);
    EXPECT_EQ(detail.dbcod, 930);
    EXPECT_EQ(first_param(detail), "CORZ");
    EXPECT_EQ(run("PURGE UPD;"), 0);
}

TEST_P(Coroutines, UpdateConditions) {
    struct Case {
        const char* name;
        const char* condition;
        bool fires;
    };
    // The update below sets S_NAME and N. Excepting both leaves no column to fire for, excepting
    // S_NAME alone still leaves N, and a plain list fires when one of its names is set. The blank
    // before the comma in "OTHER , N" must not hide N.
    const Case cases[] = {
        {"CORA", "$ANY$", true},
        {"CORB", "$ANY$ EXCEPT S_NAME, N", false},
        {"CORC", "$ANY$ EXCEPT S_NAME", true},
        {"CORD", "OTHER , N", true},
    };
    int seq = 0;
    for (const Case& c : cases) coroutine("ITEMS", "CATITEMS", 'U', 'B', ++seq, c.name, c.condition);
    // S_NAMES merely begins like the updated S_NAME, so names have to be compared whole. CORX has
    // no program and could leave no trace in seen; the zero result of the execution is what shows
    // that it was not called.
    coroutine("ITEMS", "CATITEMS", 'U', 'A', 1, "CORX", "OTHER,S_NAMES");
    ASSERT_EQ(run("EXECUTE IMMEDIATE INSERT INTO " + t("ITEMS") + " ($COID, $COMPID, S_NAME, N) VALUES ('OBJ00001', "
                  "'00000000', 'OLD', 1);"),
              0)
        << first_param(detail);
    ASSERT_EQ(run("PREPARE UPD FROM UPDATE " + t("ITEMS") +
                  " SET S_NAME = ?, N = 3 WHERE $COID = 'OBJ00001' AND $COMPID = '00000000';"),
              0)
        << first_param(detail);
    qdbtest::Da up(1);
    label("UP", up);
    up.chars(0, "NEW", 12);
    ASSERT_EQ(run("EXECUTE UPD USING DESCRIPTOR :UP;"), 0) << detail.dbcod << " " << first_param(detail);
    // The sequence numbers rise with the cases, so the expected calls are the firing cases in
    // table order: CORAB, CORCB, CORDB.
    std::vector<std::string> want;
    for (const Case& c : cases)
        if (c.fires) want.push_back(std::string(c.name) + "B");
    EXPECT_EQ(names(), want);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].coid, "OBJ00001");  // written in the statement
    EXPECT_EQ(seen[0].s_name, "NEW");
    EXPECT_EQ(run("PURGE UPD;"), 0);
}

// Identifiers supplied through markers beside literals: the coroutine sees the values of the
// caller's variables that the markers stand for.
TEST_P(Coroutines, IdentifierMarkersAmongLiterals) {
    // One coroutine for each operation, all served by CORA, so every statement below must produce
    // exactly one record.
    for (char op : {'I', 'U', 'D'}) coroutine("ITEMS", "CATITEMS", op, 'B', 1, "CORA", "$ANY$");
    struct Case {
        std::string prepare;
        std::vector<std::string> values;  // the caller's variables, all characters of 8
        const char* coid;
        const char* compid;
    };
    // The cases depend on their order: the first inserts the row, the next two update it, and the
    // last deletes it. The markers move on purpose: $COMPID is the second marker in the third case
    // and $COID the third, the reverse of the order in which a program receives them.
    const Case cases[] = {
        {"INSERT INTO " + t("ITEMS") + " ($COID, S_NAME, $COMPID, N) VALUES ('OBJ00007', ?, ?, 1)",
         {"NAME7   ", "COMP0007"}, "OBJ00007", "COMP0007"},
        {"UPDATE " + t("ITEMS") + " SET S_NAME = ?, N = 2 WHERE $COID = 'OBJ00007' AND $COMPID = ?",
         {"RENAMED ", "COMP0007"}, "OBJ00007", "COMP0007"},
        {"UPDATE " + t("ITEMS") + " SET S_NAME = ? WHERE $COMPID = ? AND $COID = ?", {"AGAIN   ", "COMP0007", "OBJ00007"},
         "OBJ00007", "COMP0007"},
        {"DELETE FROM " + t("ITEMS") + " WHERE $COMPID = 'COMP0007' AND $COID = ?", {"OBJ00007"}, "OBJ00007",
         "COMP0007"},
    };
    for (const Case& c : cases) {
        seen.clear();
        ASSERT_EQ(run("PREPARE P FROM " + c.prepare + ";"), 0) << c.prepare << " " << first_param(detail);
        // The descriptor has as many variables as the statement has markers, and the label IN is
        // pointed at the new one in each round.
        qdbtest::Da in(int(c.values.size()));
        label("IN", in);
        for (std::size_t i = 0; i < c.values.size(); ++i) in.chars(int(i), c.values[i], 8);
        EXPECT_EQ(run("EXECUTE P USING DESCRIPTOR :IN;"), 0) << c.prepare << " " << detail.dbcod << " " << first_param(detail);
        ASSERT_EQ(seen.size(), 1u) << c.prepare;
        EXPECT_EQ(seen[0].coid, c.coid) << c.prepare;
        EXPECT_EQ(seen[0].compid, c.compid) << c.prepare;
        EXPECT_EQ(run("PURGE P;"), 0);
    }
    // No row is left only if the insert and the delete worked on the same identifiers.
    EXPECT_EQ(rows(), 0);
}

TEST_P(Coroutines, CursorOpenAndViews) {
    coroutine("ITEMS", "CATITEMS", 'S', 'B', 1, "CORA");
    // Both rows name ITEMS as their table and differ only in the catalogue name. A cursor on ITEMS
    // must pick CORA alone, and one on VITEMS must pick CORB alone.
    coroutine("ITEMS", "CATVIEW", 'S', 'B', 1, "CORB");  // the view's own catalogue name
    ASSERT_EQ(run("DECLARE C CURSOR FOR SELECT N FROM " + t("ITEMS") + ";"), 0) << first_param(detail);
    ASSERT_EQ(run("OPEN C;"), 0) << detail.dbcod << " " << first_param(detail);
    EXPECT_EQ(names(), (std::vector<std::string>{"CORAB"}));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].op, "S");
    // The selection names no identifier, so the program receives blanks.
    EXPECT_EQ(seen[0].coid, std::string(8, ' '));
    EXPECT_EQ(seen[0].attributes, -135);  // the row services serve inserts and updates only
    EXPECT_EQ(run("CLOSE C;"), 0);
    EXPECT_EQ(run("PURGE C;"), 0);
    // Through a view: the selection is made for the base table, the program sees both names.
    seen.clear();
    ASSERT_EQ(run("DECLARE V CURSOR FOR SELECT N FROM " + t("VITEMS") + ";"), 0) << first_param(detail);
    ASSERT_EQ(run("OPEN V;"), 0) << first_param(detail);
    EXPECT_EQ(names(), (std::vector<std::string>{"CORBB"}));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].table, "ITEMS");
    EXPECT_EQ(seen[0].view, "VITEMS");
    EXPECT_EQ(seen[0].owner, env_);
    EXPECT_EQ(run("CLOSE V;"), 0);
    EXPECT_EQ(run("PURGE V;"), 0);
    // A view whose parameter names no base table.
    ASSERT_EQ(run("DECLARE W CURSOR FOR SELECT N FROM " + t("BADVIEW") + ";"), 0) << first_param(detail);
    // The declaration succeeds; the base table is needed only at the opening, which fails with the
    // unusable parameter in detail. The cursor never opened, so it is purged without a CLOSE.
    EXPECT_EQ(run("OPEN W;"), 10);
    EXPECT_EQ(detail.dbcod, 931);
    EXPECT_EQ(first_param(detail), "NOPOINT");
    EXPECT_EQ(run("PURGE W;"), 0);
}

// A cursor reopened through a view: every opening hands the program the base table and the view.
TEST_P(Coroutines, ViewCursorReopenedKeepsBothNames) {
    // The cursor is declared once and opened twice, so the second round runs on whatever the first
    // left with the cursor. Emptying seen in each round keeps a good first opening from covering a
    // bad second one.
    coroutine("ITEMS", "CATVIEW", 'S', 'B', 1, "CORB");
    ASSERT_EQ(run("DECLARE V CURSOR FOR SELECT N FROM " + t("VITEMS") + ";"), 0) << first_param(detail);
    for (int i = 0; i < 2; ++i) {
        seen.clear();
        ASSERT_EQ(run("OPEN V;"), 0) << first_param(detail);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].table, "ITEMS") << "opening " << i + 1;
        EXPECT_EQ(seen[0].view, "VITEMS") << "opening " << i + 1;
        EXPECT_EQ(seen[0].owner, env_) << "opening " << i + 1;
        EXPECT_EQ(seen[0].view_owner, env_) << "opening " << i + 1;
        EXPECT_EQ(run("CLOSE V;"), 0);
    }
    EXPECT_EQ(run("PURGE V;"), 0);
}

// An update through a view fires the view's coroutines before and after, on every execution, and
// each sees the base table and the view.
TEST_P(Coroutines, UpdateThroughViewFiresBeforeAndAfter) {
    // VITEMS has no identifier columns, so this test builds its own table with $COID and $COMPID
    // and enters it in the catalogue as a view of ITEMS. The update changes the row stored in VIT2
    // itself, while the programs are told ITEMS as the table.
    ASSERT_EQ(run("EXECUTE IMMEDIATE CREATE TABLE " + t("VIT2") + " ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, N INTEGER);"), 0) << first_param(detail);
    ASSERT_EQ(run("EXECUTE IMMEDIATE INSERT INTO QLMSYS.$OBJECTS ($CREATOR, $TABLE, $COID, $COMPID, $OBJ, $PARAM, $SEQNO) VALUES ('" + env_ + "', 'VIT2', 'CATV2', '00000000', 'VCO_COMPONENT', '" + env_ + ".ITEMS', 1);"), 0) << first_param(detail);
    ASSERT_EQ(run("EXECUTE IMMEDIATE INSERT INTO " + t("VIT2") + " ($COID, $COMPID, N) VALUES ('OBJ00001', '00000000', 1);"), 0) << first_param(detail);
    coroutine("ITEMS", "CATV2", 'U', 'B', 1, "CORA", "$ANY$");
    coroutine("ITEMS", "CATV2", 'U', 'A', 1, "CORB", "$ANY$");
    ASSERT_EQ(run("PREPARE UPD FROM UPDATE " + t("VIT2") + " SET N = ? WHERE $COID = 'OBJ00001' AND $COMPID = '00000000';"), 0) << first_param(detail);
    qdbtest::Da up(1);
    label("UP", up);
    up.i32(0, 5);
    for (int i = 0; i < 2; ++i) {
        seen.clear();
        EXPECT_EQ(run("EXECUTE UPD USING DESCRIPTOR :UP;"), 0) << detail.dbcod << " " << first_param(detail);
        // This stops the test on a mismatch, so the loop below can rely on one record from each
        // moment.
        ASSERT_EQ(names(), (std::vector<std::string>{"CORAB", "CORBA"})) << "execution " << i + 1;
        for (const Seen& s : seen) {
            EXPECT_EQ(s.table, "ITEMS") << s.name << s.moment << " execution " << i + 1;
            EXPECT_EQ(s.view, "VIT2") << s.name << s.moment << " execution " << i + 1;
            EXPECT_EQ(s.coid, "OBJ00001") << s.name << s.moment << " execution " << i + 1;
        }
    }
    EXPECT_EQ(run("PURGE UPD;"), 0);
}

// Rows of equal sequence keep the order in which the selection returned them.
TEST(CoroutineOrder, StableBySequence) {
    // With the letters A to E in storage order, D has 5, B and C share 10, and A and E share 20,
    // which gives DBCAE. The two ties are what tests stability: a sort that swapped equals could
    // give DCBAE or DBCEA.
    const int seqs[] = {20, 10, 10, 5, 20};
    std::vector<char> rows(5 * 542, ' ');
    for (int i = 0; i < 5; ++i) {
        // Each row is 542 bytes long and starts with its sequence number as two big-endian bytes;
        // the letter in the third byte identifies the row after the sort.
        host::store_be16(&rows[std::size_t(i) * 542], std::uint16_t(seqs[i]));
        rows[std::size_t(i) * 542 + 2] = char('A' + i);
    }
    const int n = 5;
    dbstcr(rows.data(), &n);
    std::string order;
    for (int i = 0; i < 5; ++i) order += rows[std::size_t(i) * 542 + 2];
    EXPECT_EQ(order, "DBCAE");
}

// Runs each TEST_P of the fixture once for each backend. The ordering test above is a plain TEST,
// needs no session and runs once.
INSTANTIATE_TEST_SUITE_P(Backends, Coroutines, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
