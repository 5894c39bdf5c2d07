// Statement texts built from condition tables and column lists, checked as text and run on a real
// database (SQLite, and PostgreSQL beside the private server of scripts/pg) with values that hold
// quotes, percent signs, macro references and dollar names; type texts, timestamps as host
// date-times, and attribute counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/dmtrace/dmtrace.h"
#include "host/journal/journal.h"
#include "host/strings/numbers.h"
#include "pdsqlcor/pdsqlcor.h"
#include "pdsqlcor/tests/dm_session.h"
#include "pdsqlcor/tests/error_params.h"

namespace {

// Builds the fixed-width, blank-padded arguments that the statement routines take, calls them, and
// compares the returned texts, lengths and error codes with exact expectations. Conditions and
// Selection gather rows cell by cell and hide the long argument lists, with the lengths of the
// text arguments passed at the end. The plain tests look only at texts and codes, while the
// StatementTexts fixture opens a session, fills a table and runs the built texts through a cursor.
// Failures arranged through host::journal stay in force until its reset, so a test that arranges
// one also clears it.
std::string fixed_statement_texts(const std::string& s, std::size_t n) {
    std::string t = s.substr(0, n);
    t.resize(n, ' ');
    return t;
}
// Cuts blanks only, so a '#' that a routine left from the prefilled buffer survives and makes the
// comparison fail.
std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// A condition table of DMTWHP.
struct Conditions {
    // Row i of the table lies at offset i times the cell width in each string: 18 for tables and
    // columns, 2 for operators, 512 for values. The four strings must grow together with n.
    std::string tables, columns, values, operators;
    int n = 0;
    Conditions& add(const std::string& t, const std::string& c, const std::string& op, const std::string& v) {
        // A longer text is cut to its cell without notice, so a quoted value may have at most 512
        // characters, quotes included.
        tables += fixed_statement_texts(t, 18), columns += fixed_statement_texts(c, 18), operators += fixed_statement_texts(op, 2), values += fixed_statement_texts(v, 512);
        ++n;
        return *this;
    }
    int where(const std::string& table, std::string& out, int& ier) const {
        // The '#' filling shows whether the routine blanks the rest of the 8000 characters. The
        // tests trim blanks only and would see a leftover.
        out.assign(8000, '#');
        const std::string t = fixed_statement_texts(table, 18);
        return dmtwhp(&n, t.data(), tables.data(), columns.data(), values.data(), operators.data(), out.data(), &ier,
                      18, tables.size(), columns.size(), values.size(), operators.size(), out.size());
    }
};

// A one-character operator keeps the blank of its two-character cell, hence "NAME= 'A'" but
// "NAME<>'A'". The operators ? and ^? take no value, and LI is written as LIKE between blanks.
TEST(WhereClause, PiecesOfTheRequestedTableOnly) {
    struct Case {
        const char* op;
        const char* value;
        const char* text;
    };
    for (const Case& k : {Case{"=", "'A'", "NAME= 'A'"}, Case{"<>", "'A'", "NAME<>'A'"},
                          Case{"?", "'ignored'", "NAME IS NULL"}, Case{"^?", "", "NAME IS NOT NULL"},
                          Case{"LI", "'A%B'", "NAME LIKE 'A%B'"}, Case{">=", "-1.5E3", "NAME>=-1.5E3"},
                          Case{"=", "'O''Brien &$VIEWS_X $NAME'", "NAME= 'O''Brien &$VIEWS_X $NAME'"}}) {
        SCOPED_TRACE(k.text);
        Conditions c;
        // The row of OTHER comes first, so the test also shows that a skipped row leaves no " AND
        // " at the start of the text.
        c.add("OTHER", "X", "=", "1").add("T", "NAME", k.op, k.value).add("T", "K", "=", "7");
        std::string w;
        int ier = -1;
        ASSERT_EQ(c.where("T", w, ier), 0);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(rtrim(w), std::string(k.text) + " AND K= 7");
    }
}

// A value must be one complete literal. In 'A'' OR '1'='1' the doubled quote keeps the literal
// open up to the quote before 1, so the literal is 'A'' OR ' and the text after it causes the
// refusal. A macro reference is accepted inside quotes, as the test above shows, but not bare.
TEST(WhereClause, ValuesAndNamesThatWouldChangeTheStatementAreRefused) {
    for (const char* value : {"'A' OR 1=1", "'A'' OR '1'='1'", "1; DROP TABLE T", "A", "'open", "X'0G'",
                              "&$VIEWS_T"}) {
        SCOPED_TRACE(value);
        Conditions c;
        c.add("T", "NAME", "=", value);
        std::string w;
        int ier = 0;
        EXPECT_EQ(c.where("T", w, ier), 1);
        EXPECT_EQ(ier, 16410);
        EXPECT_EQ(rtrim(w), "");
    }
    for (const auto& [column, op] : {std::pair{"NA ME", "="}, {"NAME;", "="}, {"NAME", "--"}, {"NAME", ";"}}) {
        SCOPED_TRACE(std::string(column) + op);
        Conditions c;
        // The valid first row puts the refusal in the middle of the work: the text keeps "K= 1"
        // with no " AND " dangling after it.
        c.add("T", "K", "=", "1").add("T", column, op, "1");
        std::string w;
        int ier = 0;
        EXPECT_EQ(c.where("T", w, ier), 1);
        EXPECT_EQ(ier, 16410);
        EXPECT_EQ(rtrim(w), "K= 1");  // what was written before stays
    }
}

TEST(WhereClause, EndsAtEightThousandCharacters) {
    // Fifteen pieces "K= '…'" of 513 characters, joined by " AND ", then one more whose quoted
    // value has last_len characters.
    const auto build = [](int last_len, std::string& w, int& ier) {
        Conditions c;
        // 508 characters and two quotes make a value of 510, which fits its cell of 512. With "K=
        // " before it the piece has 513.
        for (int i = 0; i < 15; ++i) c.add("T", "K", "=", "'" + std::string(508, 'v') + "'");
        c.add("T", "K", "=", "'" + std::string(std::size_t(last_len), 'w') + "'");
        return c.where("T", w, ier);
    };
    // The first piece takes 513 and the other fourteen 518 each with their " AND ", so used is
    // 7765. The last piece needs 5 for " AND ", 3 for "K= " and 2 for its quotes, which leaves
    // fits = 225.
    const int used = 513 + 14 * 518, fits = 8000 - used - 5 - 3 - 2;
    std::string w;
    int ier = -1;
    EXPECT_EQ(build(fits, w, ier), 0);
    EXPECT_EQ(ier, 0);
    // The closing quote is character 8000 itself: the text may fill the buffer to the end.
    EXPECT_EQ(w.substr(7990), "wwwwwwwww'");
    EXPECT_EQ(build(fits + 1, w, ier), 1);
    EXPECT_EQ(ier, 6100);
    // One character more and the sixteenth piece is dropped whole, its " AND " included. The text
    // ends with the closing quote of the fifteenth, at index 7764.
    EXPECT_EQ(w[used - 1], '\'');
    EXPECT_EQ(rtrim(w).size(), std::size_t(used));
}

TEST(WhereClause, FailingBlankSuppressionPassesItsCode) {
    Conditions c;
    c.add("T", "K", "=", "1");
    // The arranged code 2 does not become ier. It arrives as the number among the parameters of
    // error 16410.
    host::journal::fail("CRKSUP", 2);
    std::string w;
    int ier = 0;
    EXPECT_EQ(c.where("T", w, ier), 1);
    EXPECT_EQ(ier, 16410);
    EXPECT_EQ(pdtest::error_params().ints, std::vector<int>{2});
    // These plain tests have no SetUp that would clear the arranged failure before the next one
    // runs.
    host::journal::reset();
}

// DMMVCO's arguments.
struct Selection {
    // The tests fill this struct by position: condition columns, condition values, selected
    // columns, then the condition types. The count of conditions is taken from wcol, so wval and
    // wtype need an entry for each of its entries.
    std::vector<std::string> wcol, wval, scol;
    std::vector<int> wtype;
    // room is both the real size of the buffer and the length the routine is told, which lets a
    // test make the buffer too small.
    int select(const std::string& table, std::string& stmt, int& len, int& ier, std::size_t room = 4096) const {
        std::string wc, wv, sc;
        for (auto& s : wcol) wc += fixed_statement_texts(s, 18);
        for (auto& s : wval) wv += fixed_statement_texts(s, 512);
        for (auto& s : scol) sc += fixed_statement_texts(s, 18);
        const int nw = int(wcol.size()), ns = int(scol.size());
        stmt.assign(room, '#');
        const std::string t = fixed_statement_texts(table, 18);
        return dmmvco("ENV     ", t.data(), &nw, &ns, wc.data(), wv.data(), wtype.data(), sc.data(), stmt.data(),
                      &len, &ier, 8, 18, wc.size(), wv.size(), sc.size(), stmt.size());
    }
};

TEST(ColumnSelection, StatementShapes) {
    std::string s;
    int len = 0, ier = -1;
    Selection a{{}, {}, {"A", "B"}, {}};
    ASSERT_EQ(a.select("T", s, len, ier), 0);
    EXPECT_EQ(s.substr(0, std::size_t(len)), "SELECT A,B FROM &$VIEWS_T ;;");
    // Past len the buffer holds blanks and none of the '#' filling.
    EXPECT_EQ(rtrim(s), s.substr(0, std::size_t(len)));
    // The type decides how a value enters the text. With 496 and 448 it is written as given, while
    // 392 writes a "?" marker and leaves the value text out.
    Selection b{{"K1", "C_CREATE", "S_NAME"}, {"12", "'ignored'", "'it''s 100% &$VIEWS_X'"}, {"A"}, {496, 392, 448}};
    ASSERT_EQ(b.select("T", s, len, ier), 0);
    EXPECT_EQ(s.substr(0, std::size_t(len)),
              "SELECT A FROM &$VIEWS_T WHERE K1=12 AND C_CREATE=? AND S_NAME='it''s 100% &$VIEWS_X' ;;");
    // Names that fill their 18 characters keep every one.
    Selection wide{{"W234567890ABCDEFGH"}, {"1"}, {"S234567890ABCDEFGH"}, {496}};
    ASSERT_EQ(wide.select("T234567890ABCDEFGH", s, len, ier), 0);
    EXPECT_EQ(s.substr(0, std::size_t(len)),
              "SELECT S234567890ABCDEFGH FROM &$VIEWS_T234567890ABCDEFGH WHERE W234567890ABCDEFGH=1 ;;");
}

TEST(ColumnSelection, Refusals) {
    std::string s;
    int len = 0, ier = 0;
    // A selection without columns has its own error, 16424, with 0 as its only number. The cases
    // below, with bad names or values, give 16410.
    EXPECT_EQ((Selection{{}, {}, {}, {}}).select("T", s, len, ier), 1);
    EXPECT_EQ(ier, 16424);
    EXPECT_EQ(pdtest::error_params().ints, std::vector<int>{0});
    struct Case {
        Selection sel;
        const char* table;
    };
    for (const Case& k : {Case{{{"K"}, {"1 OR 1=1"}, {"A"}, {496}}, "T"}, Case{{{"K"}, {"'x"}, {"A"}, {448}}, "T"},
                          Case{{{"K"}, {"1"}, {"A,B"}, {496}}, "T"}, Case{{{"K=1 OR K"}, {"1"}, {"A"}, {496}}, "T"},
                          // A marker of its own would take the value bound for the date column after it.
                          Case{{{"K", "C_CREATE"}, {"?", "'x'"}, {"A"}, {496, 392}}, "T"},
                          Case{{{}, {}, {"A"}, {}}, "T;DROP"}}) {
        SCOPED_TRACE(k.table);
        // Set back for each case, so that the code of the case before cannot pass for this one's.
        ier = 0;
        EXPECT_EQ(k.sel.select(k.table, s, len, ier), 1);
        EXPECT_EQ(ier, 16410);
    }
}

TEST(ColumnSelection, TooSmallABufferFails) {
    std::string s;
    int len = 0, ier = 0;
    // The estimate for one column and no condition is 77.
    EXPECT_EQ((Selection{{}, {}, {"A"}, {}}).select("T", s, len, ier, 77), 1);
    // The buffer must be larger than the estimate, not equal to it, although the finished text
    // "SELECT A FROM &$VIEWS_T ;;" has only 26 characters.
    EXPECT_EQ((Selection{{}, {}, {"A"}, {}}).select("T", s, len, ier, 78), 0);
    // An inline value that reaches the end of the buffer.
    Selection big{{"K"}, {"'" + std::string(100, 'x') + "'"}, {"A"}, {448}};
    EXPECT_EQ(big.select("T", s, len, ier, 130), 1);
    EXPECT_EQ(big.select("T", s, len, ier, 200), 0);
    // 23 characters up to the table name, 7 for " WHERE ", 2 for "K=", 102 for the quoted value
    // and 3 for " ;;" make 137, which a room of 130 cannot hold.
    EXPECT_EQ(len, 137);
}

TEST(ColumnSelection, FailingHostRoutinesEndAbnormally) {
    for (const char* routine : {"CRKCCT", "DBC2VU", "CRKSUP"}) {
        SCOPED_TRACE(routine);
        // The counter runs on through the whole program, so only the difference from this value
        // counts.
        const int abends = host::dmtrace::abends();
        host::journal::fail(routine, 7);
        std::string s;
        int len = 0, ier = 0;
        EXPECT_EQ((Selection{{"K"}, {"1"}, {"A"}, {496}}).select("T", s, len, ier), 1);
        EXPECT_EQ(ier, 7);
        EXPECT_EQ(host::dmtrace::abends(), abends + 1);
        host::journal::reset();
    }
}

// Mode 0 turns a text into a code and mode 1 a code into a text; mode 2 is refused with ier 1. A C
// type has its length plus 10 as code: C80 is 90 and C0 is 10. Lower case and a leading blank are
// accepted on input. The two ways have different upper ends: C999 gives 1009, but code 1000 is
// refused with ier 3.
TEST(TypeTexts, BothWays) {
    struct Case {
        int mode;
        const char* text;
        int code, ier;
    };
    for (const Case& k : {Case{0, " c80", 90, 0}, Case{0, "I2  ", 2, 0}, Case{0, "i4", 4, 0}, Case{0, "R4  ", 5, 0},
                          Case{0, "R8  ", 8, 0}, Case{0, "C999", 1009, 0}, Case{0, "C0  ", 10, 0},
                          Case{0, "I8  ", 0, 2}, Case{0, "C   ", 0, 2}, Case{0, "C1X ", 0, 2}, Case{0, "X4  ", 0, 2},
                          Case{1, "C80 ", 90, 0}, Case{1, "I2  ", 2, 0}, Case{1, "R4  ", 5, 0}, Case{1, "R8  ", 8, 0},
                          Case{1, "C0  ", 10, 0}, Case{1, "C989", 999, 0}, Case{1, "    ", 1000, 3},
                          Case{1, "    ", 9, 3}, Case{2, "I2  ", 2, 1}}) {
        SCOPED_TRACE(std::to_string(k.mode) + " " + k.text + " " + std::to_string(k.code));
        // In mode 1 the text is output only, and the question marks show that the routine
        // overwrites it.
        std::string text = k.mode == 1 ? std::string("????") : fixed_statement_texts(k.text, 4);
        int code = k.mode == 1 ? k.code : -1, ier = -1;
        EXPECT_EQ(dmuctp(&k.mode, text.data(), &code, &ier, 4), k.ier ? 1 : 0);
        EXPECT_EQ(ier, k.ier);
        if (k.ier) continue;
        if (k.mode == 0) {
            EXPECT_EQ(code, k.code);
        } else {
            EXPECT_EQ(text, k.text);
        }
    }
}

TEST(TypeTexts, FailingNumberConversionFailsTheCodeToText) {
    for (const char* routine : {"CRCCAR", "CRKSUP"}) {
        SCOPED_TRACE(routine);
        host::journal::fail(routine, 5);
        const int mode = 1;
        int code = 90, ier = 0;
        std::string text = "????";
        EXPECT_EQ(dmuctp(&mode, text.data(), &code, &ier, 4), 1);
        EXPECT_EQ(ier, 5);
        // The text is blanked on failure, so no half-built type stays in it.
        EXPECT_EQ(text, "    ");
        host::journal::reset();
    }
}

// The host form has 14 characters: two digits of the year, a point, the day of the year in three
// digits, then the time with a blank in place of a leading zero in the hour. 2024-02-29 is day 31
// + 29 = 60, so it begins "24.060". Years 65 to 99 belong to 1900 and 00 to 64 to 2000.
TEST(Timestamps, HostDateTimesBothWays) {
    struct Case {
        const char* stamp;
        const char* host;
    };
    for (const Case& k : {Case{"1998-01-15-09.05.07", "98.015 9.05.07"}, Case{"2064-01-01-00.00.00", "64.001 0.00.00"},
                          Case{"1965-01-01-00.00.00", "65.001 0.00.00"}, Case{"2000-12-31-23.59.59", "00.36623.59.59"},
                          Case{"1999-12-31-10.00.00", "99.36510.00.00"}, Case{"2024-02-29-12.30.00", "24.06012.30.00"}}) {
        SCOPED_TRACE(k.stamp);
        std::string host(16, '#'), stamp(19, '#');
        int ier = -1;
        // 19 characters plus ".123456" make the 26 passed as length. The fraction is dropped, and
        // the way back gives the 19 characters alone.
        const std::string long_stamp = std::string(k.stamp) + ".123456";
        ASSERT_EQ(dmtim1(long_stamp.data(), host.data(), &ier, 26, 16), 0);
        EXPECT_EQ(ier, 0);
        // The two '#' show that nothing is written past the fourteenth character, even when the
        // field is longer.
        EXPECT_EQ(host, std::string(k.host) + "##");
        ASSERT_EQ(dmtim2(host.data(), stamp.data(), &ier, 16, 19), 0);
        EXPECT_EQ(stamp, k.stamp);
    }
    for (const char* bad : {"1998-13-01-00.00.00", "1998-02-29-00.00.00", "19x8-01-01-00.00.00", "1998-00-10-00.00.00"}) {
        SCOPED_TRACE(bad);
        std::string host(14, '#');
        int ier = 0;
        EXPECT_EQ(dmtim1(bad, host.data(), &ier, 19, 14), 1);
        EXPECT_EQ(ier, 1);
        // A refused timestamp leaves the output field untouched.
        EXPECT_EQ(host, std::string(14, '#'));
    }
}

TEST(Timestamps, EveryDayFrom1965To2064RoundTrips) {
    int one = 1, days = 0;
    for (int y = 1965; y <= 2064; ++y)
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= 31; ++d) {
                double n = 0;
                dateqt(&one, &d, &m, &y, &n);
                // dateqt gives 0 for a day that does not exist, such as 30 February, and this
                // skips it.
                if (n == 0) continue;
                char stamp[32], host[15], back[20];
                // Hour, minute and second are derived from the date, so the time varies with it
                // and stays in range.
                std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d-%02d.%02d.%02d", y, m, d, d % 24, m, y % 60);
                int ier = 0;
                ASSERT_EQ(dmtim1(stamp, host, &ier, 19, 14), 0) << stamp;
                dmtim2(host, back, &ier, 14, 19);
                // The routines are given lengths of 14 and 19 and no room for a terminator, so the
                // results are compared by length and not as C strings.
                ASSERT_EQ(std::string(back, 19), std::string(stamp, 19));
                ++days;
            }
    // 100 years of 365 days plus the 25 leap days of 1968 to 2064. The total also proves that no
    // valid day was skipped above.
    EXPECT_EQ(days, 36525);
}

// On a real database: the statements run, with the values exactly as stored.
class StatementTexts : public pdtest::DmSession {
protected:
    void SetUp() override {
        pdtest::clear_taps();
        host::journal::reset();
        host::dm::reset();
        open_session("W", "lf",
                     "CREATE TABLE &ENV.ITEMS (S_NAME VARCHAR(60), C_NICKNAME VARCHAR(20), U_NOTE VARCHAR(20), "
                     "K INTEGER);\n");
        // A skip or fatal failure inside open_session only leaves that function, so SetUp has to
        // stop here itself before it uses a session that was not opened.
        if (IsSkipped() || HasFatalFailure()) return;
        int ier = 0;
        const std::string e = fixed_statement_texts(env_, 8), tab = fixed_statement_texts("ITEMS", 18);
        using Gcvu = int(const char*, const char*, const char*, int*, std::size_t, std::size_t, std::size_t);
        static const host::Bound<Gcvu> dmgcvu{"PDVARVWS", "DMGCVU"};
        // The selection texts read from &$VIEWS_ITEMS and not from the table name, so the view
        // routine is called for ITEMS before any of them runs. Results up to 2 are accepted.
        ASSERT_LE(dmgcvu(e.data(), tab.data(), "S", &ier, 8, 18, 1), 2);
        // Only S_NAME and K are filled. C_NICKNAME and U_NOTE stay NULL, which the IS NULL
        // condition in ValuesFindExactlyTheirRows relies on.
        for (const auto& [name, k] : names())
            ASSERT_EQ(exec("INSERT INTO " + t("ITEMS") + " (S_NAME, K) VALUES (" + quoted(name) + ", " +
                           std::to_string(k) + ")"),
                      0);
    }
    static std::vector<std::pair<std::string, int>> names() {
        // K tells the rows apart. The fifth name really holds two quotes, so its literal is
        // 'it''''s'. The third and fourth would change if a macro or dollar name in a value were
        // replaced.
        return {{"O'Brien", 1}, {"100%", 2}, {"&$VIEWS_ITEMS", 3}, {"$NAME", 4}, {"it''s", 5}, {"plain", 6}};
    }
    static std::string quoted(const std::string& v) {
        std::string q = "'";
        for (char c : v) q += c == '\'' ? std::string("''") : std::string(1, c);
        return q + "'";
    }
    // K of the rows the selection text finds.
    std::vector<int> keys(const std::string& select) {
        std::vector<int> out;
        qdbtest::Da da(1);
        da.type(0, qdb::kInteger, 4);
        const int len = int(qdb::sqlda_size(1));
        // The label lets the FETCH text name this area as :KEYS_OUT. It is removed again below,
        // before da goes out of scope.
        EXPECT_EQ(dmlabw(" ", "KEYS_OUT", da.get(), &len, &pair, 1, 8, std::size_t(len)), 0);
        EXPECT_EQ(exec("DECLARE KK CURSOR FOR " + select), 0) << select;
        EXPECT_EQ(exec("OPEN KK"), 0);
        while (exec("FETCH KK USING DESCRIPTOR :KEYS_OUT") == 0) out.push_back(int(host::load_be32(da.data(0))));
        // Each call declares the same cursor name KK, so it is closed and purged before the next
        // one.
        exec("CLOSE KK");
        exec("PURGE KK");
        dmlabd("KEYS_OUT", &pair, 8);
        // The select has no ORDER BY, so the rows may come in any order.
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_P(StatementTexts, ValuesFindExactlyTheirRows) {
    for (const auto& [name, k] : names()) {
        SCOPED_TRACE(name);
        std::string s;
        int len = 0, ier = 0;
        ASSERT_EQ((Selection{{"S_NAME"}, {quoted(name)}, {"K"}, {448}}).select("ITEMS", s, len, ier), 0);
        // The last three characters, " ;;", end the built text and are no part of the select given
        // to the cursor.
        EXPECT_EQ(keys(s.substr(0, std::size_t(len) - 3)), std::vector<int>{k});
        Conditions c;
        // K<>0 holds for every row. It changes nothing in the result but brings a second piece and
        // its " AND " into the executed text.
        c.add("ITEMS", "S_NAME", "=", quoted(name)).add("ITEMS", "K", "<>", "0");
        std::string w;
        ASSERT_EQ(c.where("ITEMS", w, ier), 0);
        EXPECT_EQ(keys("SELECT K FROM " + t("ITEMS") + " WHERE " + rtrim(w)), std::vector<int>{k});
    }
    Conditions like;
    // The pattern '%''%' means any name with a quote in it, which holds for rows 1 and 5.
    like.add("ITEMS", "S_NAME", "LI", "'%''%'").add("ITEMS", "U_NOTE", "?", "");
    std::string w;
    int ier = 0;
    ASSERT_EQ(like.where("ITEMS", w, ier), 0);
    EXPECT_EQ(keys("SELECT K FROM " + t("ITEMS") + " WHERE " + rtrim(w)), (std::vector<int>{1, 5}));
}

TEST_P(StatementTexts, AttributeCounts) {
    const std::string e = fixed_statement_texts(env_, 8), tab = fixed_statement_texts("ITEMS", 18);
    int count = -1, ier = -1;
    ASSERT_EQ(dmqnat(e.data(), tab.data(), &count, &pair, &ier, 8, 18), 0);
    EXPECT_EQ(count, 2);  // S_NAME and C_NICKNAME identify
    ASSERT_EQ(dmqnat2(e.data(), tab.data(), &count, &pair, &ier, 8, 18), 0);
    // dmqnat2 counts all four columns of the table, where dmqnat counted only the identifying
    // ones.
    EXPECT_EQ(count, 4);
    for (const auto& [env, table] : {std::pair{std::string("BAD ENV"), std::string("ITEMS")},
                                     {env_, std::string("IT;EMS")}, {env_, std::string("")}}) {
        SCOPED_TRACE(env + "." + table);
        const std::string e2 = fixed_statement_texts(env, 8), t2 = fixed_statement_texts(table, 18);
        count = -1;
        EXPECT_EQ(dmqnat(e2.data(), t2.data(), &count, &pair, &ier, 8, 18), 1);
        EXPECT_EQ(ier, 16410);
        EXPECT_EQ(count, 0);
        const pdtest::Params p = pdtest::error_params();
        ASSERT_EQ(p.texts.size(), 1u);
        // The error carries the refused name in its full blank-padded width: the table's when the
        // environment is the valid one, otherwise the environment's.
        EXPECT_EQ(p.texts[0], env == env_ ? t2 : e2);
    }
    const std::string missing = fixed_statement_texts("NOSUCH", 18);
    EXPECT_EQ(dmqnat2(e.data(), missing.data(), &count, &pair, &ier, 8, 18), 1);
    // A well-formed name of a table that does not exist passes the name check and fails later, so
    // only a nonzero code is expected here.
    EXPECT_NE(ier, 0);
    EXPECT_EQ(count, 0);
}

TEST_P(StatementTexts, AttributeListsByCode) {
    using Satt = int(const int*, const char*, const char*, const int*, char*, int*, int*, int*, void*, int*,
                     std::size_t, std::size_t, std::size_t);
    static const host::Bound<Satt> dmsatt{"PDQRYOBJ", "DMSATT"};
    const std::string e = fixed_statement_texts(env_, 8), tab = fixed_statement_texts("ITEMS", 18);
    struct Case {
        int code;
        std::vector<std::string> names;
    };
    // The code selects columns by the first letter of their names: -1 gives S and C, 1 and 3 give
    // S and U, 2 gives S alone, and 4 gives all. The names come in the order of the CREATE TABLE.
    for (const Case& k : {Case{-1, {"S_NAME", "C_NICKNAME"}}, Case{1, {"S_NAME", "U_NOTE"}}, Case{2, {"S_NAME"}},
                          Case{3, {"S_NAME", "U_NOTE"}}, Case{4, {"S_NAME", "C_NICKNAME", "U_NOTE", "K"}}}) {
        SCOPED_TRACE(k.code);
        const int room = 8;
        // For these codes room counts entries, so the names need 18 characters for each of the 8.
        std::string names(18 * room, ' ');
        std::vector<int> types(room), lengths(room);
        int count = -1, ier = -1;
        ASSERT_EQ(dmsatt(&k.code, e.data(), tab.data(), &room, names.data(), types.data(), lengths.data(), &count,
                         &pair, &ier, 8, 18, names.size()),
                  0);
        std::vector<std::string> got;
        for (int i = 0; i < count; ++i) got.push_back(rtrim(names.substr(std::size_t(i) * 18, 18)));
        EXPECT_EQ(got, k.names);
    }
    // The descriptor's image, given only when the room in bytes holds it.
    const int image = 1993, small = 100, big = 400;
    // Elements of 8 bytes give the area the alignment it needs to be read as a qdb::Sqlda below.
    std::vector<std::uint64_t> area(big / 8, 0);
    int count = -1, ier = -1;
    ASSERT_EQ(dmsatt(&image, e.data(), tab.data(), &small, reinterpret_cast<char*>(area.data()), nullptr, nullptr,
                     &count, &pair, &ier, 8, 18, small),
              0);
    // 16 bytes of header and 44 for each of four columns make 192. With a room of 100 the call
    // still succeeds and reports this size but leaves the area as it was, so a caller can ask
    // first and then come back with enough room.
    EXPECT_EQ(count, 16 + 44 * 4);
    EXPECT_EQ(area[0], 0u);
    ASSERT_EQ(dmsatt(&image, e.data(), tab.data(), &big, reinterpret_cast<char*>(area.data()), nullptr, nullptr, &count,
                     &pair, &ier, 8, 18, big),
              0);
    const auto* da = reinterpret_cast<const qdb::Sqlda*>(area.data());
    EXPECT_EQ(da->sqld, 4);
    EXPECT_EQ(std::string(da->var[2].name, std::size_t(da->var[2].namelen)), "U_NOTE");
}

// Each TEST_P above runs once per database, and SetUp builds the table anew for each run.
INSTANTIATE_TEST_SUITE_P(Backends, StatementTexts,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
