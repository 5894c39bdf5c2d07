// The statement analyser: token kinds, starts and lengths of every lexical class, its errors and
// their numbers, the stop kind and the table's capacity; the end search.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/endian.h"
#include "qdbfront/sql/sql.h"

namespace {

// Owns copies of the tokens, because analyse reuses its static tables on the next call.
struct Result {
    std::vector<int> kinds;
    std::vector<std::string> texts;
    int ier = 0, pos = 0, dbcod = 0;
    std::string param;
};

// Puts a two-byte big-endian length before the text, so position 3 is the first text byte, while
// token starts count from 1 within the text itself. cap must not exceed 2000, the size of the
// tables; n carries it in and brings the token count back.
Result analyse(const std::string& text, bool lenient = false, int cap = 2000, int stop = -1) {
    std::vector<char> v(2 + text.size());
    host::store_be16(v.data(), std::uint16_t(text.size()));
    std::memcpy(v.data() + 2, text.data(), text.size());
    static int s[2000], l[2000], k[2000];
    qdb::Dbca d{};
    Result r;
    int pos = 3, n = cap;
    (lenient ? dbanl2 : dbanle)(v.data(), &pos, &stop, s, l, k, &n, &r.ier, &d, v.size(), 4);
    for (int i = 0; i < n; ++i) {
        r.kinds.push_back(k[i]);
        r.texts.push_back(text.substr(std::size_t(s[i] - 1), std::size_t(l[i])));
    }
    r.pos = pos;
    r.dbcod = d.dbcod;
    if (r.dbcod) {
        // A negative length counts as empty. The parameter ends at the first X'FF' byte, or at its
        // full length if there is none, and loses its trailing blanks.
        std::string p(d.dbparm.text, std::size_t(std::max<int>(0, d.dbparm.len)));
        r.param = p.substr(0, p.find('\xFF'));
        while (!r.param.empty() && r.param.back() == ' ') r.param.pop_back();
    }
    return r;
}

// The keyword table in its order, one blank between entries.
const std::string kKeywordTable =
    "ACQUIRE ADD ADDGROUP ADDUSER ALL ALTER ALTGROUP ALTUSER AND ANY AS ASC ASSIGN AVG BETWEEN "
    "BUFFERPOOL BY CHAR CLOSE CLOSE_LF CLUSTER COLUMN COMMENT COMMIT CONNECT COPY COUNT CREATE "
    "CURRENT CURSOR DATABASE DATE DBA DBSPACE DECIMAL DECLARE DECLARE_LF DELETE DELETE_LF DELGROUP "
    "DELUSER DESC DESCRIBE DESCRIPTOR DISCARD DISTINCT DROP EDITPROC ENVIRONMENT ERASE EXCLUSIVE "
    "EXECUTE EXISTS EXPLAIN FETCH FETCH_LF FIELDPROC FLOAT FOR FREE FROM GENERIC GLOBAL GO GOTO "
    "GRANT GRAPHIC GROUP HAVING IDENTIFIED IMMEDIATE IN INDEX INSERT INSERT_LF INTEGER INTO IS KEY "
    "LIKE LISTGROUP LISTUSER LOCAL LOCK LOCKSIZE LONG LONGFIELD MANAGER MAP MAX MIN MODE NAME NAMED "
    "NHEADER NOSPECIAL NOT NULL NUMPARTS OBJECT OF OFF ON OPEN OPEN_LF OPTION OR ORDER PAGE PAGES "
    "PART PCTFREE PCTINDEX PLAN PREPARE PRIQTY PRIVATE PRIVILEGES PROGRAM PUBLIC PURGE PUT PUT_LF "
    "RELEASE REMOVE RESOURCE REVOKE ROLLBACK ROW RUN SCHEDULE SECQTY SELECT SET SHARE SMALLINT "
    "SPECIAL STATEMENT STATISTICS STOGROUP STORPOOL SUM SUPGROUP SYNONYM TABLE TABLESPACE TIME "
    "TIMESTAMP TO TRACE UNION UNIQUE UPDATE USER USERID USING VALIDPROC VALUES VARCHAR VARGRAPHIC "
    "VCAT VIEW VOLUMES WHERE WITH WORK";

// An empty texts list means that the token texts are not compared.
struct Case {
    const char* text;
    std::vector<int> kinds;
    std::vector<std::string> texts;
};

// Some rows pin down where a token ends. In "1E-5-2" the first minus belongs to the exponent and
// the second is a token of its own. A hexadecimal literal ends at the next apostrophe, so
// X'AB''CD' is two tokens, while in 'it''s' the doubled one stays inside. ".5" is one number even
// right after a name, but "A . 5" has a separate point. After a date, "12.00.00.000000" is a
// single token of kind 803.
TEST(Analyser, LexicalClasses) {
    const Case cases[] = {
        {"SELECT A,B FROM T", {632, 0, 106, 0, 560, 0}, {"SELECT", "A", ",", "B", "FROM", "T"}},
        {"select a from t", {0, 0, 0, 0}, {}},
        {"'it''s'", {2}, {"'it''s'"}},
        {"\"a\"\"b\" x", {1, 0}, {"\"a\"\"b\"", "x"}},
        {"a <= b", {0, 109, 111, 0}, {}},
        {"x % y", {0, 0, 0}, {"x", "%", "y"}},
        {":A.B", {20, 107, 0}, {":A", ".", "B"}},
        {"&&X : ::", {21, 20, 20}, {"&&X", ":", "::"}},
        {"A . 5", {0, 107, 10}, {}},
        {"A.5 .5 T.1", {0, 11, 11, 0, 11}, {"A", ".5", ".5", "T", ".1"}},
        {"X'' X'0aF' x'0a'", {3, 3, 0, 2}, {"X''", "X'0aF'", "x", "'0a'"}},
        {"X'AB''CD'", {3, 2}, {"X'AB'", "'CD'"}},
        {"D'1999-12-31' T'12.00.00' S'x'", {801, 802, 803}, {}},
        {"1999-12-31-12.00.00.000000", {10, 101, 10, 101, 10, 101, 803}, {"1999", "-", "12", "-", "31", "-", "12.00.00.000000"}},
        {"1E5 1.E3 1E-5-2 -3", {12, 12, 12, 101, 10, 101, 10}, {"1E5", "1.E3", "1E-5", "-", "2", "-", "3"}},
        {"12K 1OR 2", {10, 0, 10, 606, 10}, {"12", "K", "1", "OR", "2"}},
        {"A\tB", {0}, {"A\tB"}},
        {"ACQUIRE WORK VIEW TABLE AS AND", {500, 665, 661, 644, 510, 508}, {}},
        {"EXECUTE PREPARE IMMEDIATE CREATE OR", {551, 614, 570, 527, 606}, {}},
        {"WORKS Work", {0, 0}, {}},
        {"+-*/(),.?<>=;^|", {100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114}, {}},
    };
    for (const Case& c : cases) {
        Result r = analyse(c.text);
        EXPECT_EQ(r.ier, 0) << c.text;
        EXPECT_EQ(r.kinds, c.kinds) << c.text;
        if (!c.texts.empty()) {
            EXPECT_EQ(r.texts, c.texts) << c.text;
        }
    }
}

TEST(Analyser, EveryKeywordHasItsKind) {
    // The first, a middle and the last entries, and a word one letter longer than a keyword.
    EXPECT_EQ(analyse("ACQUIRE").kinds, std::vector<int>{500});
    // A keyword's kind is 500 plus its place counted from 0, so the 166 entries cover 500 to 665.
    // An entry added in the middle shifts the kinds of all that follow it, including those written
    // out in the tests.
    EXPECT_EQ(analyse("DECLARE_LF").kinds, std::vector<int>{536});
    EXPECT_EQ(analyse("FROM").kinds, std::vector<int>{560});
    EXPECT_EQ(analyse("SELECT").kinds, std::vector<int>{632});
    EXPECT_EQ(analyse("WORK").kinds, std::vector<int>{665});
    EXPECT_EQ(analyse("WORKS").kinds, std::vector<int>{0});
    // The whole table in its order: kind 499 + place, whatever other keywords share a word's
    // first letter and length.
    const Result all = analyse(kKeywordTable);
    ASSERT_EQ(all.kinds.size(), 166u);
    for (std::size_t i = 0; i < all.kinds.size(); ++i) EXPECT_EQ(all.kinds[i], 500 + int(i)) << all.texts[i];
    // Words of a keyword's letter and length, or one letter off, that are none.
    const Result none = analyse("DATA DESK DROPS AT A ENVIRONMENTS ZONE YES QUIT XY Select");
    EXPECT_EQ(none.kinds, std::vector<int>(11, 0));
}

// A word one character off a keyword at any place, with any byte that is no delimiter (lower
// case, digits, bytes above X'7F', NUL), or a keyword cut short or run on, is the keyword it
// then spells or none; each word analysed alone, at the very end of its text.
TEST(Analyser, WordsNextToAKeywordAreWhatTheySpell) {
    std::vector<std::string> table;
    // For the last word find gives npos, which min cuts to the text size; b then lies past the end
    // and the loop stops.
    for (std::size_t b = 0, e; b < kKeywordTable.size(); b = e + 1) {
        e = std::min(kKeywordTable.find(' ', b), kKeywordTable.size());
        table.push_back(kKeywordTable.substr(b, e - b));
    }
    ASSERT_EQ(table.size(), 166u);
    // The expected kind comes from a plain search for the exact word, independent of how the
    // analyser looks words up. Changed words can be keywords themselves: OF with its second letter
    // replaced by N is ON, and AS with C added is ASC.
    auto kind_of = [&](const std::string& w) {
        if (w[0] < 'A' || w[0] > 'Z') return 0;
        for (std::size_t i = 0; i < table.size(); ++i)
            if (table[i] == w) return 500 + int(i);
        return 0;
    };
    std::string bytes = "ABCDEFGHIJKLMNOPQRSTUVWXYZ_a$#9";
    // The explicit length 4 keeps the NUL, at which a plain literal would end.
    bytes += std::string("\x80\xC1\xFF\0", 4);
    auto check = [&](const std::string& w) {
        const Result r = analyse(w);
        // A failing ASSERT leaves just this lambda, so the loops go on with the next word.
        ASSERT_EQ(r.kinds.size(), 1u) << w;
        EXPECT_EQ(r.kinds[0], kind_of(w)) << w;
    };
    for (const std::string& k : table) {
        for (std::size_t at = 0; at < k.size(); ++at)
            for (char c : bytes) {
                if (at == 0 && c == '9') continue;  // a number
                std::string w = k;
                w[at] = c;
                check(w);
            }
        for (std::size_t n = 1; n < k.size(); ++n) check(k.substr(0, n));
        for (char c : bytes) check(k + c);
    }
}

TEST(Analyser, ErrorsWithTheirNumbersAndParameters) {
    struct E {
        const char* text;
        bool lenient;
        int ier, dbcod;
        const char* param;
        std::size_t tokens_before;
    };
    // The parameter runs from the start of the token up to and including the byte that breaks it:
    // "1..2" gives "1..". In the date row ten tokens come first (X, =, 5, the comma, then 1999 -
    // 12 - 31 -), and "12.00.00" without a fraction fails at its second point.
    const E cases[] = {
        {"'a''", false, 106, 310, "'a''", 0},
        {"A \"b", false, 106, 310, "\"b", 1},
        {"X'GG'", false, 167, 320, "X'GG'", 0},
        {"X'AB", false, 106, 310, "X'AB", 0},
        {"X = 5, 1999-12-31-12.00.00", false, 103, 321, "12.00.", 10},
        {"1..2", false, 103, 321, "1..", 0},
        {"1E", false, 103, 321, "1E", 0},
        {"1E+", false, 103, 321, "1E+", 0},
        {"1e5", false, 104, 311, "1e", 0},
        {"1A", false, 104, 311, "1A", 0},
        {"12%", false, 104, 311, "12%", 0},
    };
    for (const E& c : cases) {
        Result r = analyse(c.text, c.lenient);
        EXPECT_EQ(r.ier, c.ier) << c.text;
        EXPECT_EQ(r.dbcod, c.dbcod) << c.text;
        EXPECT_EQ(r.param, c.param) << c.text;
        // Tokens found before the error stay in the table and are counted.
        EXPECT_EQ(r.kinds.size(), c.tokens_before) << c.text;
    }
}

// Strict analysis rejects "12%" and "1A" with 104. Here the number before % stands as a token of
// its own, and digits that run into a letter make one token of kind 0.
TEST(Analyser, LenientNumbers) {
    Result r = analyse("12% 12A .5Z", true);
    EXPECT_EQ(r.ier, 0);
    EXPECT_EQ(r.texts, (std::vector<std::string>{"12", "%", "12A", ".5Z"}));
    EXPECT_EQ(r.kinds, (std::vector<int>{10, 0, 0, 0}));
}

TEST(Analyser, StopKindCapacityAndPositions) {
    Result empty = analyse("");
    EXPECT_EQ(empty.kinds.size(), 0u);
    EXPECT_EQ(empty.pos, 3);
    // Trailing blanks are consumed: 3 + 3 = 6.
    EXPECT_EQ(analyse("   ").pos, 6);
    Result stop = analyse("A B ; C D", false, 2000, 112);
    // The stop token is itself stored, and the position is the one after it: the semicolon is the
    // fifth text byte, at position 7 with the prefix, so 8 is expected.
    EXPECT_EQ(stop.ier, 1);
    EXPECT_EQ(stop.kinds, (std::vector<int>{0, 0, 112}));
    EXPECT_EQ(stop.pos, 8);
    // A table filled exactly at the end of the text is no error; it becomes one when anything is
    // left to read.
    Result three = analyse("A B C", false, 3);
    EXPECT_EQ(three.ier, 0);
    EXPECT_EQ(three.kinds.size(), 3u);
    Result full = analyse("A B C D", false, 3);
    EXPECT_EQ(full.ier, 1200);
    EXPECT_EQ(full.dbcod, 2070);
    EXPECT_EQ(full.param, "1200");
    EXPECT_EQ(full.kinds.size(), 3u);
    EXPECT_EQ(analyse("A B C ", false, 3).ier, 1200);  // a trailing blank counts
}

// n is the length on entry and the answer on return, 0 for all hexadecimal digits and 1 otherwise,
// so it must be set again before each call. With length 0 the text does not matter.
TEST(Analyser, HexadecimalDigitTest) {
    int n = 6;
    dbanvx("0aF9Bc", &n, 6);
    EXPECT_EQ(n, 0);
    n = 3;
    dbanvx("0aG", &n, 3);
    EXPECT_EQ(n, 1);
    n = 0;
    dbanvx("G", &n, 1);
    EXPECT_EQ(n, 0);
}

TEST(EndSearch, FirstSemicolonOutsideQuotes) {
    struct C {
        std::string text;
        int len, ier;
    };
    // len is the number of bytes before the semicolon: in the first row it stands at offset 20,
    // past the one inside the quotes. Each kind of quote hides the other, and a quote left open
    // after the semicolon does no harm. In the last row the semicolon at offset 8192 is expected
    // not to be found.
    const C cases[] = {
        {"SELECT 'a;b' FROM T ;", 20, 0},
        {"SELECT \"a;b\" ;", 13, 0},
        {"SELECT \"it's\" ; x'\" ;", 14, 0},
        {"SELECT 'a\"b' ;", 13, 0},
        {";", 0, 0},
        {"FETCH C1 ; 'x", 9, 0},
        {"A 'B' C ; D", 8, 0},
        {"", 0, 1},
        {"SELECT A", 0, 1},
        {"SELECT 'a ; b ;", 15, 1},
        {std::string(8192, 'A') + ";", 8192, 1},
    };
    for (const C& c : cases) {
        // Both start at -1, which no row expects, so a value that was not written shows up.
        int len = -1, ier = -1;
        dbrepv(c.text.data(), &len, &ier, c.text.size());
        EXPECT_EQ(ier, c.ier) << c.text.substr(0, 40);
        // The lengths given in the rows with ier 1 are not compared.
        if (c.ier == 0) {
            EXPECT_EQ(len, c.len) << c.text;
        }
    }
}

}  // namespace
