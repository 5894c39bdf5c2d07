// Formatted cursors on a real database (SQLite, and PostgreSQL beside the private server of
// scripts/pg): ten slots declared, opened, fetched into their column buffers, closed and purged;
// character columns cut to their width limit or to their display format; the sort column of the
// session; refusals that leave the slots as they were.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "host/arena/arena.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/formatted_cursor.h"
#include "pdsqlcor/number_formats.h"
#include "pdsqlcor/pdsqlcor.h"
#include "pdsqlcor/tests/global_pool.h"
#include "host/dbdriver/sqlda.h"
#include "qdbfront/sql/tests/connected_fixture.h"

namespace {

// Fixture for the tests of cursor slots and line layout. Each test gets a fresh session with two
// small tables. MIXED holds one full row (I = 42) and one row (I = -3) whose other columns are
// null. LINES holds one row whose N and NC are null. The slot table and the type table are reached
// through pdsql and belong to no fixture object, so a test that changes them has to put them back
// or purge its slots.
class FormattedCursor : public qdbtest::Connected {
protected:
    // The journal is reset before the connect so that a failure armed by an earlier test cannot
    // strike here. dbfoin runs before any declare.
    void SetUp() override {
        host::journal::reset();
        QDB_CONNECT(
            "CREATE TABLE &ENV.MIXED (I INTEGER NOT NULL, S SMALLINT, F FLOAT, C CHAR(30), C12 CHAR(12), "
            "V VARCHAR(40), L CHAR(80));\n"
            "CREATE TABLE &ENV.LINES (QTY INTEGER NOT NULL, LABEL VARCHAR(10), QUANTITY_ORDERED INTEGER, "
            "D DECIMAL(5,2), F FLOAT, C CHAR(30), N INTEGER, NC CHAR(5));\n");
        dbfoin();
        // The values are chosen to hurt: a quote, a percent sign and text that looks like macro
        // references. They must come back from the table exactly as they went in.
        ASSERT_EQ(exec("INSERT INTO " + t("MIXED") +
                       " (I, S, F, C, C12, V, L) VALUES (42, 7, 2.5, 'it''s 100%', 'short', '&$VIEWS_X $NAME', "
                       "'a long text')"),
                  0);
        ASSERT_EQ(exec("INSERT INTO " + t("MIXED") + " (I) VALUES (-3)"), 0);
        // QUANTITY_ORDERED has eight digits, one more than the seven places of an integer field,
        // so its display is a row of asterisks. N and NC stay null and show as a question mark.
        ASSERT_EQ(exec("INSERT INTO " + t("LINES") +
                       " (QTY, LABEL, QUANTITY_ORDERED, D, F, C) VALUES (42, 'ABCDE', 12345678, -123.45, 123.456, "
                       "'ABCDEFGHIJKLMNOPQRSTUVWXYZ0123')"),
                  0);
    }
    // A test that stops at a failed ASSERT may leave slots declared, and the next test counts on
    // getting slot 1. Only slots with a locator are purged, since a free one would just answer
    // -10. The purge comes before close_session because it still goes through the open session.
    void TearDown() override {
        for (int s = 1; s <= 10; ++s) {
            int ier = 0;
            if (pdsql::cursor_table().slot[s - 1].locator != 0) dbfopu(&s, &ier, &pair);
        }
        pool_.clear();
        host::journal::reset();
        guerjo();
        close_session();
    }

    int exec(const std::string& s) { return dmexec(s.data(), &pair, s.size()); }
    std::string t(const char* table) const { return env_ + "." + table; }

    // The outputs start at -9, a value no test expects, so an output the routine fails to write
    // shows up as a mismatch.
    struct Declared {
        int ier = -9, icurs = -9, roww = -9;
    };
    // maxw is the width limit for character columns. On success icurs is the slot number from 1 to
    // 10, and roww is the sum over the columns of field width plus a gap of 3.
    Declared declare(const std::string& stmt, int maxw = 20) {
        Declared d;
        dbfodc(stmt.data(), &maxw, &d.roww, &d.icurs, &d.ier, &pair, stmt.size());
        return d;
    }
    // Both routines take the table name as a blank-padded field of 18 characters, and the formats
    // are looked up under that name. With dbfod2 the WIDTH of a format cuts the column; with
    // dbfod3 only the heading changes and the column keeps its declared length.
    Declared declare_with_formats(bool cut, const std::string& stmt, const std::string& table) {
        Declared d;
        const std::string t18 = (table + std::string(18, ' ')).substr(0, 18);
        (cut ? dbfod2 : dbfod3)(stmt.data(), t18.data(), &d.roww, &d.icurs, &d.ier, &pair, stmt.size(), 18);
        return d;
    }
    // Slots count from 1 while the table is indexed from 0. The slot holds a 32-bit address of its
    // descriptor, which has to be turned into a pointer before use. Call it only for a slot that
    // is declared.
    static const qdb::Sqlda& da(int slot) {
        return *host::ptr_as<const qdb::Sqlda>(host::A32(pdsql::cursor_table().slot[slot - 1].address));
    }
    // Fetches through the plain executor into the column buffers, without laying out a line. Slot
    // 2 gives "FETCH CURS02 USING DESCRIPTOR :SQLD02". The result is 0 for a row and 2 when there
    // is none, whereas dbfofe reports the end of the rows as ier 100.
    int fetch(int slot) {
        const std::string s = "FETCH CURS0" + std::to_string(slot) + " USING DESCRIPTOR :SQLD0" + std::to_string(slot);
        return dmexec(s.data(), &pair, s.size());
    }

    void global(const std::string& name, const std::string& value) { pool_.set(name, value); }
    static void forget(const std::string& name) { pdtest::GlobalPool::forget(name); }

    pdsql::ErrorPair pair{};
    pdtest::GlobalPool pool_;
};

// The name is not zero-terminated; namelen gives its length.
std::string name_of(const qdb::SqlVar& v) { return std::string(v.name, std::size_t(v.namelen)); }
// The last byte of the name field carries a mark for character columns: 'T' when the declare cut
// the column, 'N' when it kept its full length. A heading must therefore never be read from the
// whole field.
char mark(const qdb::SqlVar& v) { return v.name[qdb::kSqlNameLen - 1]; }

TEST_P(FormattedCursor, MixedColumnsCutToTheLimitAndFetched) {
    const Declared d = declare("SELECT I, S, F, C, C12, V FROM " + t("MIXED") + " ORDER BY I DESC", 20);
    ASSERT_EQ(d.ier, 0) << qdbtest::first_param(pair.detail);
    EXPECT_EQ(d.icurs, 1);
    const qdb::Sqlda& a = da(1);
    ASSERT_EQ(int(a.sqld), 6);
    struct Column {
        int type, len;
        char mark;  // 0: numeric, no mark
    };
    const std::vector<Column> expected = {{496, 4, 0}, {501, 2, 0}, {481, 8, 0},
                                          {453, 20, 'T'}, {453, 12, 'N'}, {449, 20, 'T'}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const qdb::SqlVar& v = a.var[i];
        EXPECT_EQ(int(v.sqltype), expected[i].type);
        if (expected[i].mark) {
            EXPECT_EQ(int(v.sqllen), expected[i].len);
            EXPECT_EQ(mark(v), expected[i].mark);
        }
        EXPECT_NE(v.sqldata, 0u);
    }
    // 7+3, 6+3, 12+3, 20+3, 12+3, 20+3
    EXPECT_EQ(d.roww, 10 + 9 + 15 + 23 + 15 + 23);

    int ier = 0;
    dbfoop(&d.icurs, &ier, &pair);
    ASSERT_EQ(ier, 0) << qdbtest::first_param(pair.detail);
    ASSERT_EQ(fetch(1), 0) << qdbtest::first_param(pair.detail);
    // Numbers lie in the buffers in big-endian order, whatever the machine, so they are read with
    // the load helpers and not through a cast pointer.
    EXPECT_EQ(host::load_be32(host::ptr(a.var[0].sqldata)), 42u);
    EXPECT_EQ(std::string(host::ptr_as<const char>(a.var[3].sqldata), 20), "it's 100%           ");
    // A varchar buffer starts with a two-byte length, and the text follows it. Only that many
    // characters belong to the value.
    const char* vc = host::ptr_as<const char>(a.var[5].sqldata);
    EXPECT_EQ(std::string(vc + 2, host::load_be16(vc)), "&$VIEWS_X $NAME");
    ASSERT_EQ(fetch(1), 0);
    EXPECT_EQ(std::int32_t(host::load_be32(host::ptr(a.var[0].sqldata))), -3);
    EXPECT_EQ(std::int16_t(host::load_be16(host::ptr(a.var[3].sqlind))), -1);  // C is null
    EXPECT_EQ(fetch(1), 2);
    dbfocl(&d.icurs, &ier, &pair);
    EXPECT_EQ(ier, 0);
    // Closed, it opens again.
    dbfoop(&d.icurs, &ier, &pair);
    EXPECT_EQ(ier, 0);
    dbfocl(&d.icurs, &ier, &pair);
    dbfopu(&d.icurs, &ier, &pair);
    EXPECT_EQ(ier, 0);
    // A locator of 0 is what marks a slot as free; closing alone does not free it.
    EXPECT_EQ(pdsql::cursor_table().slot[0].locator, 0);
}

TEST_P(FormattedCursor, RowWidthOfIntegerAndVarchar) {
    // The integer takes 7 and V is cut from 40 to 30, each with its gap of 3: 10 + 33 = 43.
    const Declared d = declare("SELECT I, V FROM " + t("MIXED"), 30);
    ASSERT_EQ(d.ier, 0);
    EXPECT_EQ(d.roww, (7 + 3) + (30 + 3));
}

TEST_P(FormattedCursor, EmptyResultFetchesNoRow) {
    const Declared d = declare("SELECT I FROM " + t("MIXED") + " WHERE I = 1000");
    ASSERT_EQ(d.ier, 0);
    int ier = 0;
    dbfoop(&d.icurs, &ier, &pair);
    ASSERT_EQ(ier, 0);
    EXPECT_EQ(fetch(d.icurs), 2);
}

TEST_P(FormattedCursor, TenSlotsThenNone) {
    const std::string stmt = "SELECT I FROM " + t("MIXED");
    // A declare takes the lowest free slot, so ten declares in a row number themselves 1 to 10.
    // The eleventh fails with -1 and sets icurs to 0, which is no valid slot.
    for (int s = 1; s <= 10; ++s) EXPECT_EQ(declare(stmt).icurs, s);
    const Declared eleventh = declare(stmt);
    EXPECT_EQ(eleventh.ier, -1);
    EXPECT_EQ(eleventh.icurs, 0);
    int two = 2, ier = 0;
    dbfopu(&two, &ier, &pair);
    ASSERT_EQ(ier, 0);
    const Declared again = declare(stmt);
    EXPECT_EQ(again.ier, 0);
    EXPECT_EQ(again.icurs, 2);
    // The reused slot has to work from end to end, not merely be handed out: nothing of its former
    // cursor may remain in the way.
    dbfoop(&two, &ier, &pair);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(fetch(2), 0);
}

TEST_P(FormattedCursor, SlotChecks) {
    const Declared d = declare("SELECT I FROM " + t("MIXED"));
    ASSERT_EQ(d.ier, 0);
    using Op = int (*)(const int*, int*, void*);
    // The three routines share one signature, so the same slots are tried on each. Slots 0 and 11
    // lie outside 1 to 10 and give -11; slot 5 is in range but not declared and gives -10.
    for (Op op : {Op(&dbfoop), Op(&dbfocl), Op(&dbfopu)}) {
        for (const auto& [slot, code] : std::vector<std::pair<int, int>>{{0, -11}, {11, -11}, {5, -10}}) {
            int ier = 0;
            op(&slot, &ier, &pair);
            EXPECT_EQ(ier, code) << slot;
        }
    }
    // Closing a closed cursor is the layer's refusal.
    int ier = 0;
    dbfocl(&d.icurs, &ier, &pair);
    EXPECT_EQ(ier, 1);
    // The refused close leaves the cursor declared, so the slot is still taken and can be opened
    // or purged later.
    EXPECT_NE(pdsql::cursor_table().slot[0].locator, 0);
}

TEST_P(FormattedCursor, RefusedDeclaresLeaveTheSlotFree) {
    // A select list of 257 columns is too long for the descriptor of a slot and ends with -3.
    std::string wide = "SELECT ";
    for (int i = 0; i < 257; ++i) wide += (i ? ", " : "") + std::string("I");
    wide += " FROM " + t("MIXED");
    Declared d = declare(wide);
    EXPECT_EQ(d.ier, -3);
    EXPECT_EQ(pdsql::cursor_table().slot[0].locator, 0);

    // The armed failure is that of the storage request, reported as -2. It strikes one call only:
    // the declares below get past this point, the next one failing with 1 because the SQL layer
    // refuses the unknown column.
    host::journal::fail("ALTES", 5);
    d = declare("SELECT I FROM " + t("MIXED"));
    EXPECT_EQ(d.ier, -2);
    EXPECT_EQ(pdsql::cursor_table().slot[0].locator, 0);

    d = declare("SELECT NOSUCH FROM " + t("MIXED"));
    EXPECT_EQ(d.ier, 1);
    EXPECT_EQ(pdsql::cursor_table().slot[0].locator, 0);
    // The slot serves the next declare.
    d = declare("SELECT I FROM " + t("MIXED"));
    EXPECT_EQ(d.ier, 0);
    EXPECT_EQ(d.icurs, 1);
}

TEST_P(FormattedCursor, RefusedStorageLeavesTheSlotForTheNextDeclare) {
    host::journal::fail("ALTES", 5);
    Declared d = declare("SELECT I FROM " + t("MIXED"));
    EXPECT_EQ(d.ier, -2);
    d = declare("SELECT I FROM " + t("MIXED"));
    EXPECT_EQ(d.ier, 0) << qdbtest::first_param(pair.detail);
    EXPECT_EQ(d.icurs, 1);
}

// A width limit below one keeps no character of a text column: its field is empty and the columns
// after it keep their places.
TEST_P(FormattedCursor, WidthLimitBelowOneKeepsTextFieldsEmpty) {
    for (int maxw : {0, -5, -30000}) {
        SCOPED_TRACE(maxw);
        const Declared d = declare("SELECT V, C, I FROM " + t("MIXED") + " ORDER BY I DESC", maxw);
        ASSERT_EQ(d.ier, 0) << qdbtest::first_param(pair.detail);
        const qdb::Sqlda& a = da(d.icurs);
        EXPECT_EQ(int(a.var[0].sqllen), 0);
        EXPECT_EQ(int(a.var[1].sqllen), 0);
        // An empty text field still counts its gap, so the row is 3 + 3 + (7 + 3) = 16 wide.
        EXPECT_EQ(d.roww, 3 + 3 + 10);
        int ier = 0;
        dbfoop(&d.icurs, &ier, &pair);
        ASSERT_EQ(ier, 0);
        // One extra byte in front of the line acts as a guard: a negative width taken as an offset
        // would write before the start and change the '#'.
        char buffer[1 + 20];
        std::memset(buffer, '#', sizeof buffer);
        const int linelen = 20;
        dbfofe(&d.icurs, &linelen, buffer + 1, &ier, &pair, 20);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(buffer[0], '#');
        // Two empty fields leave two gaps of 3, then the integer takes 7 places, and 7 blanks fill
        // the line to 20.
        EXPECT_EQ(std::string(buffer + 1, 20), std::string(6, ' ') + "     42" + std::string(7, ' '));
        dbfocl(&d.icurs, &ier, &pair);
        dbfopu(&d.icurs, &ier, &pair);
    }
}

TEST_P(FormattedCursor, DisplayFormatsGiveLimitAndHeading) {
    // The name of a format is $FORMAT_ followed by table and column. SYNONYM replaces the heading;
    // WIDTH is a limit that counts only for the declare that cuts. Here L has 80 characters, so
    // the row is 10 + 13 = 23 wide when cut and 10 + 83 = 93 when not.
    global("$FORMAT_MIXED.L", "SYNONYM(\"Remark\"),WIDTH(10)");
    global("$FORMAT_MIXED.I", "SYNONYM(\"Number\")");
    const std::string stmt = "SELECT I, L FROM " + t("MIXED");
    for (bool cut : {true, false}) {
        SCOPED_TRACE(cut);
        const Declared d = declare_with_formats(cut, stmt, "MIXED");
        ASSERT_EQ(d.ier, 0) << qdbtest::first_param(pair.detail);
        const qdb::Sqlda& a = da(d.icurs);
        EXPECT_EQ(name_of(a.var[0]), "Number");
        EXPECT_EQ(name_of(a.var[1]), "Remark");
        EXPECT_EQ(int(a.var[1].sqllen), cut ? 10 : 80);
        EXPECT_EQ(mark(a.var[1]), cut ? 'T' : 'N');
        EXPECT_EQ(d.roww, (7 + 3) + ((cut ? 10 : 80) + 3));
        int ier = 0;
        dbfoop(&d.icurs, &ier, &pair);
        ASSERT_EQ(ier, 0);
        ASSERT_EQ(fetch(d.icurs), 0);
        dbfocl(&d.icurs, &ier, &pair);
        dbfopu(&d.icurs, &ier, &pair);
    }
    // A format that does not follow the grammar ends the declare with its code.
    global("$FORMAT_MIXED.L", "SYNONYM(");
    const Declared bad = declare_with_formats(true, stmt, "MIXED");
    EXPECT_EQ(bad.ier, 106);
    EXPECT_EQ(pdsql::cursor_table().slot[0].locator, 0);
}

TEST_P(FormattedCursor, SortColumnOfTheSession) {
    const Declared d = declare("SELECT I, C12, V FROM " + t("MIXED"));
    ASSERT_EQ(d.ier, 0);
    struct Case {
        std::string value;  // empty: not set
        int keycol;
    };
    // Blanks are dropped wherever they stand, and only the first name of the list counts: " V , I"
    // gives V, the third column, and "C 12" gives C12, the second. The answer is -1 both when
    // nothing is set and when the name is not in the select list, and ier stays 0 in either case.
    for (const Case& c : std::vector<Case>{{"", -1}, {" V , I", 3}, {"C 12", 2}, {"NOSUCH", -1}, {"I", 1}}) {
        SCOPED_TRACE(c.value);
        forget("$SORT_RESULT");
        if (!c.value.empty()) global("$SORT_RESULT", c.value);
        int keycol = 0, ier = -1;
        dbfoso(&d.icurs, &keycol, &ier);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(keycol, c.keycol);
    }
}

// Values travel in the input descriptor: a quote in one does not change the statement.
TEST_P(FormattedCursor, OpenWithInputValues) {
    const Declared d = declare("SELECT I FROM " + t("MIXED") + " WHERE C = ?");
    ASSERT_EQ(d.ier, 0) << qdbtest::first_param(pair.detail);
    qdbtest::Da in(1);
    // The value is given as 30 characters to match the CHAR(30) column it is compared with.
    in.chars(0, "it's 100%", 30);
    const int len = int(qdb::sqlda_size(1));
    // The open refers to the descriptor by its label, so the label has to be written first. It is
    // deleted at the end of the test.
    ASSERT_EQ(dmlabw(" ", "INVALUES", in.get(), &len, &pair, 1, 8, std::size_t(len)), 0);
    int ier = -1;
    dbfood(&d.icurs, "INVALUES", &ier, &pair, 8);
    ASSERT_EQ(ier, 0) << qdbtest::first_param(pair.detail);
    const int linelen = 10;
    char line[10];
    dbfofe(&d.icurs, &linelen, line, &ier, &pair, sizeof line);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(std::string(line, 10), "     42   ");
    dbfofe(&d.icurs, &linelen, line, &ier, &pair, sizeof line);
    EXPECT_EQ(ier, 100);
    dmlabd("INVALUES", &pair, 8);
}

TEST_P(FormattedCursor, OpenWithInputDescriptorNamesOnlyALabel) {
    const Declared d = declare("SELECT I FROM " + t("MIXED"));
    ASSERT_EQ(d.ier, 0);
    int ier = 0;
    // The label becomes part of a statement, so text that is more than a name must be refused with
    // 16410 before it gets there.
    dbfood(&d.icurs, "SQLD01; DROP TABLE X", &ier, &pair, 20);
    EXPECT_EQ(ier, 16410);
    guerjo();
}

// ---- rows and headings as lines

struct Lines {
    int ier_row = -9, ier_names = -9, ncol = -9;
    std::string row, names;
    std::vector<int> posn;
};

TEST_P(FormattedCursor, RowsAndHeadingsShareTheirLayout) {
    struct Case {
        std::string columns;
        int maxw, rule, linelen;
        std::string row, names;
        std::vector<int> posn;  // MAXPOS 4
    };
    // POSN holds the start of each column counted from 1, and then the place after the last one.
    // For QTY, LABEL this is 1, then 1 + 7 + 3 = 11, then 11 + 10 = 21. In a line of 12, QTY fits,
    // LABEL would end at 20 and gets 0, and the entry after it stays at 11. With rule 0 a field
    // grows to its heading: QUANTITY_ORDERED needs 16, so the seven asterisks are right-aligned in
    // 16. With rule 1 the heading is cut to the field.
    const std::vector<Case> cases = {
        {"QTY, LABEL", 20, 1, 80, "     42   ABCDE", "    QTY   LABEL", {1, 11, 21, 0}},
        {"QUANTITY_ORDERED", 20, 0, 80, "         *******", "QUANTITY_ORDERED", {1, 17, 0, 0}},
        {"QTY, QUANTITY_ORDERED", 20, 1, 80, "     42   *******", "    QTY   QUANTIT", {1, 11, 18, 0}},
        {"F", 20, 1, 80, " 0.12346E+03", "           F", {1, 13, 0, 0}},
        {"D", 20, 1, 80, "          -123.45", "                D", {1, 18, 0, 0}},
        {"C", 20, 1, 80, "ABCDEFGHIJKLMNOPQRS>", "C", {1, 21, 0, 0}},
        {"N, NC", 20, 1, 80, "      ?   ?", "      N   NC", {1, 11, 16, 0}},
        // Fields that do not end within the line are left out; POSN of the column after the last
        // tells how far the layout went.
        {"QTY, LABEL", 20, 1, 6, "", "", {0, 0, 1, 0}},
        {"QTY, LABEL", 20, 1, 12, "     42", "    QTY", {1, 0, 11, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns + " rule " + std::to_string(c.rule) + " line " + std::to_string(c.linelen));
        // The rule is set before the declare so that the whole layout of the cursor, row and
        // headings alike, follows from it.
        pdsql::type_table().width_rule = c.rule;
        const Declared d = declare("SELECT " + c.columns + " FROM " + t("LINES"), c.maxw);
        ASSERT_EQ(d.ier, 0) << qdbtest::first_param(pair.detail);
        int ier = 0;
        dbfoop(&d.icurs, &ier, &pair);
        ASSERT_EQ(ier, 0);
        Lines l;
        char line[100], names[100];
        const int maxpos = 4;
        l.posn.assign(4, 0);
        dbfonm(&d.icurs, &c.linelen, names, &maxpos, &l.ncol, l.posn.data(), &l.ier_names, sizeof names);
        dbfofe(&d.icurs, &c.linelen, line, &l.ier_row, &pair, sizeof line);
        EXPECT_EQ(l.ier_row, 0);
        EXPECT_EQ(l.ier_names, 0);
        // The line is compared over all 100 bytes although linelen is at most 80: dbfofe blanks
        // the rest of the buffer too.
        EXPECT_EQ(std::string(line, 100), (c.row + std::string(100, ' ')).substr(0, 100));
        if (!c.posn.empty()) {
            EXPECT_EQ(std::string(names, std::size_t(c.linelen)), (c.names + std::string(100, ' ')).substr(0, std::size_t(c.linelen)));
            EXPECT_EQ(l.posn, c.posn);
        }
        // After the last row: 100 and a blank line.
        dbfofe(&d.icurs, &c.linelen, line, &l.ier_row, &pair, sizeof line);
        EXPECT_EQ(l.ier_row, 100);
        EXPECT_EQ(std::string(line, 100), std::string(100, ' '));
        dbfocl(&d.icurs, &ier, &pair);
        dbfopu(&d.icurs, &ier, &pair);
    }
    // Rule 1 is also what applies when the session has no setting for it.
    pdsql::type_table().width_rule = 1;
}

TEST_P(FormattedCursor, ValuesOfAnyTextStayInTheirFields) {
    const Declared d = declare("SELECT C, V, I FROM " + t("MIXED") + " ORDER BY I DESC", 20);
    ASSERT_EQ(d.ier, 0);
    int ier = 0;
    dbfoop(&d.icurs, &ier, &pair);
    const int linelen = 80;
    char line[80];
    dbfofe(&d.icurs, &linelen, line, &ier, &pair, sizeof line);
    ASSERT_EQ(ier, 0);
    // C is cut to 20 at declare: its field ends with the mark whatever the value's length.
    EXPECT_EQ(std::string(line, 80), std::string("it's 100%") + std::string(10, ' ') + ">   " + "&$VIEWS_X $NAME     " +
                                         "   " + "     42" + std::string(80 - 53, ' '));
}

// The three line routines give the same slot codes as open, close and purge. dbfofi also says so
// in its result.
TEST_P(FormattedCursor, CursorLineRoutinesCheckTheSlot) {
    const int linelen = 20, maxpos = 2;
    char line[20];
    int posn[2], ncol = 0;
    for (const auto& [slot, code] : std::vector<std::pair<int, int>>{{0, -11}, {11, -11}, {4, -10}}) {
        int ier = 0;
        dbfofe(&slot, &linelen, line, &ier, &pair, sizeof line);
        EXPECT_EQ(ier, code);
        dbfonm(&slot, &linelen, line, &maxpos, &ncol, posn, &ier, sizeof line);
        EXPECT_EQ(ier, code);
        EXPECT_EQ(dbfofi(&slot, &linelen, line, &ier, sizeof line), 1);
        EXPECT_EQ(ier, code);
    }
}

TEST_P(FormattedCursor, LayoutCheckReadsNoFurtherThanSixtyEightColumns) {
    for (const int n : {68, 70}) {
        SCOPED_TRACE(n);
        std::string stmt = "SELECT ";
        for (int i = 0; i < n; ++i) stmt += (i ? ", " : "") + std::string("QTY");
        const Declared d = declare(stmt + " FROM " + t("LINES"));
        ASSERT_EQ(d.ier, 0);
        // 68 integer fields need 68 * 7 + 67 * 3 = 677 places and fit in 680. With 70 columns the
        // check ends with -4. The line is filled with 'x' first to show that it is blanked in both
        // outcomes.
        const int linelen = 10 * 68;
        std::vector<char> line(std::size_t(linelen), 'x');
        int ier = 0;
        EXPECT_EQ(dbfofi(&d.icurs, &linelen, line.data(), &ier, line.size()), n == 70 ? 1 : 0);
        EXPECT_EQ(ier, n == 70 ? -4 : 0);
        EXPECT_EQ(std::string(line.data(), line.size()), std::string(line.size(), ' '));
        dbfopu(&d.icurs, &ier, &pair);
    }
}

TEST(NumberFormats, EditDescriptors) {
    struct Case {
        const char* format;
        bool real;
        double value;
        int width;
        const char* text;
    };
    // The format gives the text and the width gives the field. A shorter text is right-aligned, as
    // with "(I4)" in 7 places, and a value or descriptor that does not fit turns into asterisks.
    // The sign counts, so -1234567 needs eight places and fails in seven. Rounding may move the
    // exponent: 0.000999996 is 0.999996E-03, which rounds at five digits to 0.10000E-02.
    const std::vector<Case> cases = {
        {"(I7)", false, 42, 7, "     42"},
        {"(I7)", false, -42, 7, "    -42"},
        {"(I7)", false, 12345678, 7, "*******"},
        {"(I7)", false, -1234567, 7, "*******"},
        {"(I4)", false, 42, 7, "     42"},
        {"(SS,E12.5)", true, 123.456, 12, " 0.12346E+03"},
        {"(SS,E12.5)", true, -0.5, 12, "-0.50000E+00"},
        {"(SS,E12.5)", true, 0, 12, " 0.00000E+00"},
        {"(SS,E12.5)", true, 0.000999996, 12, " 0.10000E-02"},
        {"(E10.3)", true, -1.0e-7, 10, "-0.100E-06"},
        {"(E9.3)", true, -1.0e-7, 10, " *********"},  // the descriptor's own text does not fit its 9
        {"(F8.2)", true, 3.14159, 8, "    3.14"},
        {"(E12.5)", true, 1e300, 12, "************"},
        {"(E12.0)", true, 123.0, 12, "************"},  // no digit would show the value
        {"(I9)", false, 1, 7, "*******"},  // more than the field holds
        {"(Q7)", false, 1, 7, "*******"},
        {"I7", false, 1, 7, "*******"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.value));
        const std::string s = c.real ? pdsql::format_real(c.format, c.value, c.width)
                                     : pdsql::format_integer(c.format, (long long)c.value, c.width);
        EXPECT_EQ(s, c.text);
    }
}

// ---- the session's display settings and single values

TEST_P(FormattedCursor, DisplaySettingsOfTheSessionShapeTheLines) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> settings;
        int rule;
        std::string row, names;
    };
    // QTY 42, F 123.456, LABEL ABCDE, with a long heading for QTY.
    const std::vector<Case> cases = {
        {{}, 1, "     42    0.12346E+03   ABCDE", "    QTY              F   LABEL"},
        {{{"$INTEGER_LEN", "5"}, {"$INTEGER_FMT", "(I5)"}}, 1, "   42    0.12346E+03   ABCDE",
         "  QTY              F   LABEL"},
        {{{"$INTEGER_LEN", " 5"}}, 1, "     42    0.12346E+03   ABCDE", "    QTY              F   LABEL"},
        {{{"$INTEGER_FMT", "(I5)"}}, 1, "     42    0.12346E+03   ABCDE", "    QTY              F   LABEL"},
        {{{"$FLOAT_LEN", "10"}, {"$FLOAT_FMT", "(F10.3)"}}, 1, "     42      123.456   ABCDE",
         "    QTY            F   LABEL"},
        {{{"$FLOAT_LEN", "x1"}, {"$FLOAT_FMT", "(F10.3)"}}, 1, "     42    0.12346E+03   ABCDE",
         "    QTY              F   LABEL"},
        {{{"$TRUNC_COLNAME", "NO"}}, 0, "     42    0.12346E+03   ABCDE", "    QTY              F   LABEL"},
        {{{"$TRUNC_COLNAME", "YES"}}, 1, "     42    0.12346E+03   ABCDE", "    QTY              F   LABEL"},
        {{{"$TRUNC_COLNAME", "no"}}, 1, "     42    0.12346E+03   ABCDE", "    QTY              F   LABEL"},
    };
    // A length and its format take effect together. A format alone, or one beside a length that is
    // not a plain number such as "x1", leaves the built-in width and format in place.
    // $TRUNC_COLNAME gives rule 0 only for "NO" in capitals.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings.empty() ? "none" : c.settings[0].first + "=" + c.settings[0].second);
        // Globals outlive the pass that set them, so all five are dropped before each case sets
        // its own.
        for (const char* n : {"$INTEGER_LEN", "$INTEGER_FMT", "$FLOAT_LEN", "$FLOAT_FMT", "$TRUNC_COLNAME"}) forget(n);
        for (const auto& [n, v] : c.settings) global(n, v);
        // The settings reach the type table only through this call, so it has to come after the
        // globals are set and before the declare that uses them.
        dbfoi2();
        EXPECT_EQ(int(pdsql::type_table().width_rule), c.rule);
        const Declared d = declare("SELECT QTY, F, LABEL FROM " + t("LINES"), 20);
        ASSERT_EQ(d.ier, 0);
        int ier = 0, ncol = 0, posn[4];
        dbfoop(&d.icurs, &ier, &pair);
        const int linelen = 60, maxpos = 4;
        char line[60], names[60];
        dbfonm(&d.icurs, &linelen, names, &maxpos, &ncol, posn, &ier, sizeof names);
        dbfofe(&d.icurs, &linelen, line, &ier, &pair, sizeof line);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(host::rtrim({line, 60}), c.row);
        EXPECT_EQ(host::rtrim({names, 60}), c.names);
        dbfocl(&d.icurs, &ier, &pair);
        dbfopu(&d.icurs, &ier, &pair);
    }
    for (const char* n : {"$INTEGER_LEN", "$INTEGER_FMT", "$FLOAT_LEN", "$FLOAT_FMT", "$TRUNC_COLNAME"}) forget(n);
    // Dropping the globals does not change the type table; this second call brings back its
    // built-in widths for the code that follows.
    dbfoi2();
}

// A name conversion that fails ends the abnormal way; should that return, no later setting applies.
TEST_P(FormattedCursor, FailedConversionEndsTheDisplaySettings) {
    global("$INTEGER_LEN", "5");
    global("$INTEGER_FMT", "(I5)");
    for (int nth : {1, 2}) {
        SCOPED_TRACE(nth);
        // The conversion is made to fail at its first call and then at its second. In both cases
        // the integer entry must keep width 7 and "(I7)": a width taken without its format would
        // leave the two at odds.
        host::journal::fail("DBC2VF", 5, nth);
        dbfoi2();
        EXPECT_EQ(int(pdsql::type_table().width[0]), 7);
        EXPECT_EQ(std::string(pdsql::type_table().format[0], 4), "(I7)");
    }
    forget("$INTEGER_LEN");
    forget("$INTEGER_FMT");
    dbfoi2();
}

TEST_P(FormattedCursor, SessionWidthInTheTypeTableForSingleValues) {
    global("$INTEGER_LEN", "5");
    global("$INTEGER_FMT", "(I5)");
    dbfoi2();
    // Mode 1 takes the width of the type table, here 5. In mode 0 the same integer would come out
    // in 11 places.
    const int one = 1;
    const std::int16_t type = 496, len = 4, ind = 0;
    unsigned char data[4];
    host::store_be32(data, 42);
    char text[256];
    int outlen = 0, ier = -1;
    EXPECT_EQ(dbfojj(&one, &type, &len, &ind, data, &outlen, text, &ier, sizeof text), 0);
    EXPECT_EQ(outlen, 5);
    EXPECT_EQ(std::string(text, 5), "   42");
    forget("$INTEGER_LEN");
    forget("$INTEGER_FMT");
    dbfoi2();
}

TEST_P(FormattedCursor, ColumnValuesTakeTheSessionWidthAndFreeTheSlots) {
    // Declared before the settings change, only so that the end of the test can see that its slot
    // was freed.
    const Declared d = declare("SELECT I FROM " + t("MIXED"), 80);
    ASSERT_EQ(d.ier, 0);
    global("$INTEGER_LEN", "5");
    global("$INTEGER_FMT", "(I5)");
    const int mode = 2, ncol = 2;
    // The values lie in fixed elements of 12 bytes and the texts in elements of 512, as the two
    // lengths at the end of the call say. The integer uses only the first 4 bytes of its element.
    std::string values(2 * 12, ' ');
    host::store_be32(values.data(), 42);
    std::memcpy(values.data() + 12, "A'%&$VIEWS_X", 12);
    const int types[] = {496, 452}, lengths[] = {4, 12}, inds[] = {0, 0};
    std::string texts(2 * 512, 'x');
    int textlengths[2] = {}, ier = -1;
    EXPECT_EQ(dmufo2(&mode, &ncol, values.data(), types, lengths, inds, texts.data(), textlengths, &ier, 12, 512), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(texts.substr(0, 5), "   42");
    EXPECT_EQ(textlengths[0], 5);
    // In mode 2 a character value becomes an SQL literal. The 12 characters gain one doubled quote
    // and the two enclosing ones, which makes 15.
    EXPECT_EQ(texts.substr(512, 16), "'A''%&$VIEWS_X' ");
    EXPECT_EQ(textlengths[1], 15);
    // The integer column set the type table afresh: the cursor declared before is gone.
    EXPECT_EQ(pdsql::cursor_table().slot[d.icurs - 1].locator, 0);
    forget("$INTEGER_LEN");
    forget("$INTEGER_FMT");
    dbfoi2();
}

TEST_P(FormattedCursor, ColumnLiteralsStandInAStatementAsTheyAre) {
    // Quotes and macro references inside the literals reach the table unchanged.
    const std::string c = "O'Neil &$VIEWS_X &ENV '' x", c12 = "A'&$VIEWS_X'";
    const int mode = 2, ncol = 3;
    std::string values(3 * 30, ' ');
    host::store_be32(values.data(), 77);
    values.replace(30, c.size(), c);
    values.replace(60, c12.size(), c12);
    const int types[] = {496, 453, -453}, lengths[] = {4, 30, 12}, inds[] = {0, 0, 0};
    std::string texts(3 * 512, ' ');
    int tl[3] = {}, ier = -1;
    ASSERT_EQ(dmufo2(&mode, &ncol, values.data(), types, lengths, inds, texts.data(), tl, &ier, 30, 512), 0);
    // Each literal is taken by its returned length, since the rest of its 512-byte element is not
    // part of it.
    ASSERT_EQ(exec("INSERT INTO " + t("MIXED") + " (I, C, C12) VALUES (" + texts.substr(0, std::size_t(tl[0])) +
                   ", " + texts.substr(512, std::size_t(tl[1])) + ", " + texts.substr(1024, std::size_t(tl[2])) + ")"),
              0)
        << qdbtest::first_param(pair.detail);
    // The limit of 30 keeps C whole; the usual 20 would cut the value that is compared below.
    const Declared d = declare("SELECT C, C12 FROM " + t("MIXED") + " WHERE I = 77", 30);
    ASSERT_EQ(d.ier, 0);
    dbfoop(&d.icurs, &ier, &pair);
    ASSERT_EQ(ier, 0) << qdbtest::first_param(pair.detail);
    ASSERT_EQ(fetch(d.icurs), 0) << qdbtest::first_param(pair.detail);
    const qdb::Sqlda& a = da(d.icurs);
    EXPECT_EQ(std::string(host::ptr_as<const char>(a.var[0].sqldata), 30), c + std::string(30 - c.size(), ' '));
    EXPECT_EQ(std::string(host::ptr_as<const char>(a.var[1].sqldata), 12), c12);
}

TEST(SingleValues, AsText) {
    struct Case {
        int mode;
        std::int16_t type, len, ind;
        std::string data;
        int result, ier, outlen;
        std::string text;
    };
    const auto be32 = [](std::int32_t v) {
        std::string s(4, '\0');
        host::store_be32(s.data(), std::uint32_t(v));
        return s;
    };
    const auto be16 = [](int v) {
        std::string s(2, '\0');
        host::store_be16(s.data(), std::uint16_t(v));
        return s;
    };
    const auto f64 = [](double v) {
        std::string s(8, '\0');
        host::store_be64(s.data(), std::bit_cast<std::uint64_t>(v));
        return s;
    };
    const std::string odd = "it's 100% &$VIEWS_T $NAME";
    // In mode 0 a null is seen before the type, so the unsupported 457 still gives "?", while mode
    // 1 refuses the type first with -4. For a packed decimal the length is precision * 256 +
    // scale: 5 * 256 + 2 with the bytes 12 34 5C is 12345 with two decimals and a plus sign,
    // +123.45, and a last half-byte of D makes it negative. An integer gets 11 places because
    // -2147483648 needs them.
    const std::vector<Case> cases = {
        {0, 497, 4, -1, be32(7), 0, 0, 1, "?"},
        {0, 496, 4, 0, be32(42), 0, 0, 11, "         42"},
        {0, 497, 4, 0, be32(-2147483647 - 1), 0, 0, 11, "-2147483648"},
        {0, 500, 2, 0, be16(-7), 0, 0, 6, "    -7"},
        {0, 480, 8, 0, f64(123.456), 0, 0, 12, " 0.12346E+03"},
        {0, 448, 5, 0, be16(3) + "ABC", 0, 0, 3, "ABC"},
        {0, 449, 40, 0, be16(int(odd.size())) + odd, 0, 0, int(odd.size()), odd},
        {0, 448, 5, 0, be16(0), 0, 0, 0, ""},
        {0, 452, 4, 0, "WXYZ_NOT_THIS", 0, 0, 4, "WXYZ"},
        {1, 452, 4, 0, std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), 0, 0, 20, "ABCDEFGHIJKLMNOPQRST"},
        {0, 484, 5 * 256 + 2, 0, std::string("\x12\x34\x5C", 3), 0, 0, 17, "          +123.45"},
        {0, 485, 5 * 256 + 2, 0, std::string("\x12\x34\x5D", 3), 0, 0, 17, "          -123.45"},
        {0, 484, 16 * 256, 0, std::string(8, '\0'), 1, 16410, 17, ""},
        {0, 456, 10, 0, be16(1) + "A", 1, -4, 0, ""},
        {1, 456, 10, 0, be16(1) + "A", 1, -4, 33, ""},
        {0, 457, 10, -1, be16(1) + "A", 0, 0, 1, "?"},
        {1, 457, 10, -1, be16(1) + "A", 1, -4, 33, ""},
    };
    // This test has no fixture, so it sets up the type table itself.
    dbfoin();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.type) + " " + std::to_string(c.len));
        // The blanks behind the value keep a read beyond its end inside the string. The mode 1
        // case with type 452 relies on more than its length: it returns 20 characters although the
        // length says 4.
        std::string data = c.data + std::string(300, ' ');
        char text[256];
        std::memset(text, 'x', sizeof text);
        int outlen = -9, ier = -9;
        EXPECT_EQ(dbfojj(&c.mode, &c.type, &c.len, &c.ind, data.data(), &outlen, text, &ier, sizeof text), c.result);
        EXPECT_EQ(ier, c.ier);
        EXPECT_EQ(outlen, c.outlen);
        // All 256 bytes are compared: the text is padded with blanks to its full size, also when
        // the call fails.
        EXPECT_EQ(std::string(text, 256), (c.text + std::string(256, ' ')).substr(0, 256));
        guerjo();
    }
}

// Each TEST_P above runs once per database; the plain TEST cases need none and run once.
INSTANTIATE_TEST_SUITE_P(Backends, FormattedCursor,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace

// A descriptor area handed in by a caller: a damaged length or column count writes nothing
// outside the line and the positions.
TEST(FormattedLines, DamagedDescriptorStaysInsideTheLine) {
    dbfoin();
    // The descriptor holds 32-bit addresses, so it and its value must come from the arena; an
    // ordinary local variable has no such address. The 8 extra bytes behind the two entries hold
    // the value itself.
    const host::A32 at = host::arena_alloc(qdb::sqlda_size(2) + 8);
    ASSERT_NE(at, 0u);
    auto* da = host::ptr_as<qdb::Sqlda>(at);
    std::memset(host::ptr(at), 0, qdb::sqlda_size(2) + 8);
    unsigned char* value = host::ptr_as<unsigned char>(at) + qdb::sqlda_size(2);
    host::store_be32(value, 42);
    da->sqln = 2;
    da->sqld = 2;
    da->var[0].sqltype = 452;
    da->var[0].sqllen = -10;
    da->var[0].sqldata = host::a32(value);
    da->var[1].sqltype = 496;
    da->var[1].sqllen = 4;
    da->var[1].sqldata = host::a32(value);
    // The 16 bytes before the line are a guard: with a length of -10 used as it stands, the second
    // field would start in front of the line.
    char buffer[16 + 20];
    std::memset(buffer, '#', sizeof buffer);
    const int linelen = 20;
    int ier = 9;
    dbfoda(da, &linelen, buffer + 16, &ier, 20);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(std::string(buffer, 16), std::string(16, '#'));
    // The damaged field counts as empty, so its gap of 3 and the 7 places of the integer give 10
    // characters, and 10 blanks follow.
    EXPECT_EQ(std::string(buffer + 16, 20), "        42" + std::string(10, ' '));

    da->sqld = -1;
    // The positions are handed over from the second element on, so posn[0] is a guard against a
    // store at index -1, where a column count of -1 could lead.
    int posn[3] = {7, 7, 7}, ncol = 0;
    const int maxpos = 2;
    dbfoco(da, &linelen, buffer + 16, &maxpos, &ncol, posn + 1, &ier, 20);
    EXPECT_EQ(posn[0], 7);
    host::arena_free(at);
}
