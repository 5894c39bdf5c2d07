// Analysis of CREATE VIEW and CREATE TABLE statements on hostile texts: column lists that never
// close, statements of more tokens than the table holds, very long names and texts; the errors
// come back in the communication area and nothing is written beyond what was recognised.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "qdbfront/runtime/internal.h"
#include "qdbfront/sql/create_analysis.h"

namespace {

using qdb::Dbca;

struct TableResult {
    int ncol = -1, endpos = -1;
    Dbca ca{};
    std::string table;
};

// Runs the table analysis with arrays of cap columns guarded by a canary after them.
TableResult table_of(const std::string& text, int cap = 8) {
    TableResult r;
    char table[27];
    std::memset(table, '?', sizeof table);
    std::vector<char> names(std::size_t(cap + 1) * 18, '#'), lens(std::size_t(cap + 1) * 7, '#');
    std::vector<std::int16_t> types(std::size_t(cap + 1), 7777);
    dbanct(text.data(), table, &r.ncol, names.data(), types.data(), lens.data(), &r.endpos, &r.ca, text.size(), 27, 18,
           7);
    r.table = std::string(table, 27);
    EXPECT_LE(r.ncol, cap) << text.substr(0, 80);
    EXPECT_EQ(types[std::size_t(cap)], 7777) << text.substr(0, 80);
    return r;
}

struct ViewResult {
    int ncol = -1, nsel = -1, endpos = -1, restlen = -1;
    Dbca ca{};
};

ViewResult view_of(const std::string& text) {
    ViewResult r;
    char view[27], table[27], dist[8], cols[8][18], sels[8][18];
    dbancv(text.data(), view, table, dist, &r.ncol, &cols[0][0], &r.nsel, &sels[0][0], &r.endpos, &r.restlen, &r.ca,
           text.size(), 27, 27, 8, 18, 18);
    return r;
}

TEST(CreateAnalysisHostile, TableStatements) {
    const std::string head = "EXECUTE IMMEDIATE CREATE TABLE O.T ";
    const std::string long_name(300, 'N');
    struct Row {
        std::string text;
        int err;
        int ncol;
    };
    std::string many = head + "(";
    for (int i = 0; i < 700; ++i) many += "A INTEGER, ";  // 2100 tokens
    many += "Z INTEGER);";
    const Row rows[] = {
        // Column lists that never close.
        {head + "(A INTEGER, B CHAR(10);", 310, 2},
        {head + "(A INTEGER, B CHAR(10) ;", 310, 2},
        {head + "(A DECIMAL(5,;", 310, 1},
        {head + "(;", 310, 0},
        {head + ";", 310, 0},
        {";", 310, 0},
        // More tokens than the token table holds: refused before any column is taken.
        {many, -1, 0},
        // Names far beyond their fields.
        {head + "(" + long_name + " INTEGER);", 327, 0},
        {head + "(\"" + long_name + "\" INTEGER);", 327, 0},
        {"EXECUTE IMMEDIATE CREATE TABLE " + long_name + ".T (A INTEGER);", 327, 0},
        // A quote never closed.
        {head + "(\"A INTEGER);", -1, 0},
    };
    for (const Row& r : rows) {
        const TableResult t = table_of(r.text);
        if (r.err == -1)
            EXPECT_NE(t.ca.dbcod, 0) << r.text.substr(0, 80);
        else
            EXPECT_EQ(t.ca.dbcod, r.err) << r.text.substr(0, 80);
        EXPECT_EQ(t.ncol, r.ncol) << r.text.substr(0, 80);
    }
}

TEST(CreateAnalysisHostile, TextLongerThanTheWorkArea) {
    // A statement of 9000 characters before its semicolon is refused whole (its end is not searched
    // that far), nothing taken.
    const std::string text = "EXECUTE IMMEDIATE CREATE TABLE O.T (A INTEGER)" + std::string(9000, ' ') + "X;";
    const TableResult t = table_of(text);
    EXPECT_NE(t.ca.dbcod, 0);
    EXPECT_EQ(t.ncol, 0);
}

TEST(CreateAnalysisHostile, ViewStatements) {
    const std::string long_name(255, 'V');
    struct Row {
        std::string text;
        int err;
    };
    const Row rows[] = {
        {"EXECUTE IMMEDIATE CREATE VIEW O.V (A, B AS SELECT * FROM O.T;", 311},
        {"EXECUTE IMMEDIATE CREATE VIEW O.V (A, B;", 310},
        {"EXECUTE IMMEDIATE CREATE VIEW O." + long_name + " AS SELECT * FROM O.T;", 327},
        {"EXECUTE IMMEDIATE CREATE VIEW O.V AS SELECT * FROM O." + long_name + ";", 327},
        {"EXECUTE IMMEDIATE CREATE VIEW O.V AS SELECT * FROM O.;", 310},
        {"EXECUTE IMMEDIATE CREATE VIEW", 302},
        {"", 302},
    };
    for (const Row& r : rows) EXPECT_EQ(view_of(r.text).ca.dbcod, r.err) << r.text.substr(0, 90);
}

}  // namespace
