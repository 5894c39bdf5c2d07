// Analysis of EXECUTE IMMEDIATE CREATE VIEW and CREATE TABLE statements: tables of statements with
// the names, columns, types and positions handed back, and the errors of the recognisers.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "qdbfront/runtime/internal.h"
#include "qdbfront/sql/create_analysis.h"

namespace {

using qdb::Dbca;

// Takes off trailing blanks and leaves leading and inner ones, so a field of nothing but blanks
// becomes an empty string.
std::string trim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}
// Parameters stand one after another in dbparm, each ended by X'FF'. The first is what precedes
// the first X'FF', or the whole text if there is none. A negative length is read as zero, giving
// an empty string.
std::string first_param_create_analysis(const Dbca& d) {
    std::string p(d.dbparm.text, std::size_t(std::max<int>(0, d.dbparm.len)));
    return trim(p.substr(0, p.find('\xFF')));
}
// Splits the parameter text at X'FF'. An X'FF' at the very end adds no empty entry, because the
// loop stops once it has passed the last byte: 8, X'FF', OWNERTWE, X'FF' gives two entries.
std::vector<std::string> params(const Dbca& d) {
    std::vector<std::string> out;
    std::string p(d.dbparm.text, std::size_t(std::max<int>(0, d.dbparm.len)));
    for (std::size_t at = 0; at < p.size();) {
        const std::size_t e = p.find('\xFF', at);
        // Without a further X'FF', e is npos and the count is larger than what remains, so substr
        // stops at the end of the text.
        out.push_back(trim(p.substr(at, e - at)));
        if (e == std::string::npos) break;
        at = e + 1;
    }
    return out;
}

// The counts start at -1, so a count the analysis did not set differs from a count of zero, and
// the copying loops then take nothing.
struct View {
    std::string view, table, dist;
    int ncol = -1, nsel = -1, endpos = -1, restlen = -1;
    std::vector<std::string> cols, sels;
    Dbca ca{};
};

// The names are filled with question marks beforehand, so one that the analysis did not write
// comes back as 27 of them. The sizes at the end of the call follow the order of the text
// arguments: the statement, view, table, dist, then the width of one entry in cols and in sels.
View analyse_view(const std::string& text) {
    View v;
    char view[27], table[27], dist[8], cols[10][18], sels[10][18];
    std::memset(view, '?', sizeof view);
    std::memset(table, '?', sizeof table);
    dbancv(text.data(), view, table, dist, &v.ncol, &cols[0][0], &v.nsel, &sels[0][0], &v.endpos, &v.restlen, &v.ca,
           text.size(), 27, 27, 8, 18, 18);
    v.view = trim(std::string(view, 27));
    v.table = trim(std::string(table, 27));
    v.dist = trim(std::string(dist, 8));
    // The arrays are not initialised, so entries beyond the returned counts must not be read.
    // There is room for ten entries of 18 characters; a statement with more columns needs larger
    // arrays here.
    for (int i = 0; i < v.ncol; ++i) v.cols.push_back(trim(std::string(cols[i], 18)));
    for (int i = 0; i < v.nsel; ++i) v.sels.push_back(trim(std::string(sels[i], 18)));
    return v;
}

TEST(CreateViewAnalysis, NamesColumnsAndPositions) {
    const View v = analyse_view(
        "EXECUTE IMMEDIATE CREATE VIEW OWN.V1 (A, B) AS SELECT DISTINCT X, Y FROM OWN2.T WHERE Z = 1;");
    EXPECT_EQ(v.ca.dbcod, 0) << first_param_create_analysis(v.ca);
    EXPECT_EQ(v.view, "OWN.V1");
    EXPECT_EQ(v.table, "OWN2.T");
    EXPECT_EQ(v.dist, "DISTINCT");
    EXPECT_EQ(v.cols, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(v.sels, (std::vector<std::string>{"X", "Y"}));
    // Counting the first character as 1, OWN2.T ends at 79 and 80 is the blank after it. The
    // position must be counted again if the statement text before WHERE is changed.
    EXPECT_EQ(v.endpos, 80);
    EXPECT_EQ(v.restlen, 14);
}

TEST(CreateViewAnalysis, TableOfStatements) {
    // An empty view means that the view name is not compared, while an empty table demands that
    // the field was left untouched. The param counts for refused statements.
    struct Row {
        const char* text;
        int err;
        const char* param;  // first parameter of the error
        const char* view;
        const char* table;
        const char* dist;
        std::vector<std::string> sels;
    };
    const std::string own12 = "OWNERTWELVE1";
    // What was recognised before an error stays in the results: SELECT * , A stops at the comma
    // with 311 and still hands back the asterisk. The dist expected is ALL even where the first
    // word is refused or the semicolon is missing, so it does not show that a SELECT was reached.
    const Row rows[] = {
        {"EXECUTE IMMEDIATE CREATE VIEW O.V AS SELECT * FROM O.T;", 0, "", "O.V", "O.T", "ALL", {"*"}},
        {"EXECUTE IMMEDIATE CREATE VIEW O.V AS SELECT ALL * FROM O.T;", 0, "", "O.V", "O.T", "ALL", {"*"}},
        {"EXECUTE IMMEDIATE CREATE VIEW O.V AS SELECT ALL A FROM O.T;", 0, "", "O.V", "O.T", "ALL", {"A"}},
        {"EXECUTE IMMEDIATE CREATE VIEW O.V AS SELECT * , A FROM O.T;", 311, ",", "O.V", "", "ALL", {"*"}},
        {"EXECUTE IMMEDIATE CREATE VIEW O.V AS SELECT A, B FROM O;", 310, "", "O.V", "", "ALL", {"A", "B"}},
        {"CREATE VIEW O.V AS SELECT * FROM O.T;", 311, "CREATE", "", "", "ALL", {}},
        {"EXECUTE IMMEDIATE CREATE TABLE O.V AS SELECT * FROM O.T;", 311, "TABLE", "", "", "ALL", {}},
        {"EXECUTE IMMEDIATE CREATE VIEW O.V AS SELECT A + B FROM O.T;", 311, "+", "O.V", "", "ALL", {"A"}},
        // An owner of 12 characters is refused, one of 8 taken.
        {"EXECUTE IMMEDIATE CREATE VIEW OWNERTWELVE1.V AS SELECT * FROM O.T;", 327, "8", "", "", "ALL", {}},
        {"EXECUTE IMMEDIATE CREATE VIEW OWNEIGHT.V AS SELECT * FROM OWNEIGHT.T;", 0, "", "OWNEIGHT.V", "OWNEIGHT.T",
         "ALL", {"*"}},
        {"EXECUTE IMMEDIATE CREATE VIEW O.V AS SELECT COLUMN_NAME_OF_NINETEEN FROM O.T;", 327, "18", "O.V", "", "ALL", {}},
        // Quoted names lose their enclosing quotes; a macro names the owner.
        {"EXECUTE IMMEDIATE CREATE VIEW \"Own\".\"V 1\" AS SELECT * FROM &X.T;", 0, "", "Own.V 1", "&X.T", "ALL",
         {"*"}},
        // Whatever follows the table name is not looked at.
        {"EXECUTE IMMEDIATE CREATE VIEW O.V AS SELECT A FROM O.T WHERE ) ( ;", 0, "", "O.V", "O.T", "ALL", {"A"}},
        {"EXECUTE IMMEDIATE CREATE VIEW O.V AS SELECT X'0G' FROM O.T;", 320, "X'0G'", "", "", "ALL", {}},
        {"EXECUTE IMMEDIATE CREATE VIEW O.V AS SELECT A FROM O.T", 302, "", "", "", "ALL", {}},
    };
    for (const Row& r : rows) {
        const View v = analyse_view(r.text);
        EXPECT_EQ(v.ca.dbcod, r.err) << r.text << " " << first_param_create_analysis(v.ca);
        if (r.err) {
            EXPECT_EQ(first_param_create_analysis(v.ca), r.param) << r.text;
        }
        if (*r.view) {
            EXPECT_EQ(v.view, r.view) << r.text;
        }
        // A name not reached is not written.
        EXPECT_EQ(v.table, *r.table ? std::string(r.table) : std::string(27, '?')) << r.text;
        EXPECT_EQ(v.dist, r.dist) << r.text;
        EXPECT_EQ(v.sels, r.sels) << r.text;
    }
    // The rows compare the first parameter alone. Here both are checked: the permitted length 8,
    // then the refused owner cut to that length, OWNERTWELVE1 becoming OWNERTWE.
    const View v = analyse_view("EXECUTE IMMEDIATE CREATE VIEW " + own12 + ".V AS SELECT * FROM O.T;");
    EXPECT_EQ(params(v.ca), (std::vector<std::string>{"8", "OWNERTWE"}));
}

struct Table {
    std::string table;
    int ncol = -1, endpos = -1;
    std::vector<std::string> names, lens;
    std::vector<int> types;
    Dbca ca{};
};

// The length fields are filled with # first, to tell a field written as blanks (INTEGER) from one
// not written (LONG VARCHAR). Names and types have no such filling, so they mean something just
// for the first ncol columns.
Table analyse_table(const std::string& text) {
    Table t;
    char table[27], names[10][18], lens[10][7];
    std::int16_t types[10];
    std::memset(lens, '#', sizeof lens);
    dbanct(text.data(), table, &t.ncol, &names[0][0], types, &lens[0][0], &t.endpos, &t.ca, text.size(), 27, 18, 7);
    t.table = trim(std::string(table, 27));
    for (int i = 0; i < t.ncol; ++i) {
        t.names.push_back(trim(std::string(names[i], 18)));
        t.types.push_back(types[i]);
        // Kept at its full seven characters, since trimming would hide the padding that the tests
        // compare.
        t.lens.push_back(std::string(lens[i], 7));
    }
    return t;
}

TEST(CreateTableAnalysis, ColumnsTypesAndLengths) {
    const std::string text =
        "EXECUTE IMMEDIATE CREATE TABLE OWN.T1 (A INTEGER NOT NULL, B CHAR(10), C LONG VARCHAR, D DECIMAL(10,2), "
        "E VARCHAR(5) NOT NULL) IN DB.TS;";
    const Table t = analyse_table(text);
    EXPECT_EQ(t.ca.dbcod, 0) << first_param_create_analysis(t.ca);
    EXPECT_EQ(t.table, "OWN.T1");
    EXPECT_EQ(t.names, (std::vector<std::string>{"A", "B", "C", "D", "E"}));
    // A column that may be null has the odd code, and NOT NULL gives the even one just below it:
    // INTEGER is 497 when nullable and 496 here.
    EXPECT_EQ(t.types, (std::vector<int>{496, 453, 457, 485, 448}));
    EXPECT_EQ(t.lens, (std::vector<std::string>{"       ", "10     ", "#######", "(10,2) ", "5      "}));
    // Counted as in a VARCHAR: the text's first character is position 3.
    EXPECT_EQ(t.endpos, int(text.find(" IN ")) + 1 + 3);
}

TEST(CreateTableAnalysis, TableOfStatements) {
    struct Row {
        const char* columns;  // after EXECUTE IMMEDIATE CREATE TABLE O.T
        int err;
        const char* param;
        std::vector<int> types;
        std::vector<std::string> lens;
    };
    // Lengths are cut to the seven characters of their field: 12345678 becomes 1234567. In
    // DECIMAL(123,45) it is the precision that loses its third digit, giving (12,45), so the scale
    // and the closing parenthesis survive. CHAR without a length is refused at the token that
    // stands where the parenthesis should be.
    const Row rows[] = {
        {"(A CHAR(12345678));", 0, "", {453}, {"1234567"}},
        {"(A CHAR, B INTEGER);", 311, ",", {453}, {"#######"}},
        {"(A LONG CHAR);", 311, "CHAR", {0}, {"#######"}},
        {"(A INTEGER NOT NULL NOT NULL);", 311, "NOT", {496}, {"       "}},
        {"(A LONG VARGRAPHIC NOT NULL, B VARGRAPHIC(3), C GRAPHIC(2));", 0, "", {472, 465, 469},
         {"#######", "3      ", "2      "}},
        {"(A SMALLINT, B FLOAT, C DATE, D TIME, E TIMESTAMP NOT NULL);", 0, "", {501, 481, 385, 389, 392},
         {"       ", "       ", "       ", "       ", "       "}},
        {"(A DECIMAL(5,0), B DECIMAL(123,45));", 0, "", {485, 485}, {"(5,0)  ", "(12,45)"}},
        {"(A INTEGER", 302, "", {}, {}},
        {"(A INTEGER,);", 311, ")", {497}, {"       "}},
        {"(A INTEGER, B);", 311, ")", {497, 0}, {"       ", "#######"}},
        {"(A INTEGER NOT);", 311, ")", {497}, {"       "}},
        {"(A INTEGER NOT;", 310, "", {497}, {"       "}},
        {"(A BLOB);", 311, "BLOB", {0}, {"#######"}},
        {"A INTEGER;", 311, "A", {}, {}},
    };
    for (const Row& r : rows) {
        const std::string text = std::string("EXECUTE IMMEDIATE CREATE TABLE O.T ") + r.columns;
        const Table t = analyse_table(text);
        EXPECT_EQ(t.ca.dbcod, r.err) << text << " " << first_param_create_analysis(t.ca);
        // A refused statement is judged by its code and first parameter; types and lengths are
        // compared when the analysis succeeds.
        if (r.err) {
            EXPECT_EQ(first_param_create_analysis(t.ca), r.param) << text;
            continue;
        }
        EXPECT_EQ(t.types, r.types) << text;
        EXPECT_EQ(t.lens, r.lens) << text;
    }
}

TEST(CreateTableAnalysis, ColumnListEndingTheStatement) {
    // Nothing follows the list: complete, and the position is the one just after it.
    const std::string text = "EXECUTE IMMEDIATE CREATE TABLE O.T (A INTEGER);";
    const Table t = analyse_table(text);
    EXPECT_EQ(t.ca.dbcod, 0);
    EXPECT_EQ(t.ncol, 1);
    // The semicolon is at offset 46, directly after the closing parenthesis, so the expected
    // position is 49.
    EXPECT_EQ(t.endpos, int(text.find(';')) + 3);
}

}  // namespace
