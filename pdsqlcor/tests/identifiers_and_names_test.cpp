// Row identifiers, type codes, token analysis and name normalisation, with the host's string
// routines and analyser failing on demand; the column type check on a real database.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "host/dmtrace/dmtrace.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "pdsqlcor/pdsqlcor.h"
#include "pdsqlcor/tests/error_params.h"
#include "qdbfront/sql/tests/connected_fixture.h"

namespace {

using pdtest::error_params;

// Appends n blanks and then cuts to n, so short text is padded and long text truncated:
// fixed("E1", 8) is E1 and six blanks.
std::string fixed(const std::string& s, std::size_t n) { return (s + std::string(n, ' ')).substr(0, n); }

class HostReset : public ::testing::Test {
protected:
    // Resetting before and after each test keeps a failure armed with host::journal::fail from
    // reaching the next one.
    void SetUp() override { host::journal::reset(); }
    void TearDown() override {
        host::journal::reset();
        guerjo();
    }
};

using RowIdentifiers = HostReset;

TEST_F(RowIdentifiers, BuiltAndTakenApart) {
    struct Case {
        const char* env;
        const char* table;
        const char* env_out;
        const char* table_out;
    };
    // The explicit length 8 is needed because the first byte is zero. The literal is split before
    // AB because those letters are hex digits and would otherwise be read as part of the \xfe
    // escape.
    const std::string coid("\x00\x01\x02 \xff\xfe" "AB", 8), compid("\x10\x11\x12\x13\x14\x15\x16\x17", 8);
    // The second case shows the trimming: outer blanks go, the inner one stays, so " T A " becomes
    // "T A". The third fills both fields, leaving no blank to end them.
    for (const Case& k : {Case{"E1", "T", "E1", "T"}, Case{"  E1  ", " T A ", "E1", "T A"},
                          Case{"ENVIRON8", "TABLE_NAME_OF_18_C", "ENVIRON8", "TABLE_NAME_OF_18_C"}}) {
        SCOPED_TRACE(std::string(k.env) + "/" + k.table);
        const std::string env = fixed(k.env, 8), tab = fixed(k.table, 18);
        char id[42];
        int ier = -1;
        // The trailing numbers are the lengths of the character arguments in order; the result is
        // 8 + 8 + 8 + 18 = 42 bytes.
        ASSERT_EQ(dmugid(coid.data(), compid.data(), env.data(), tab.data(), id, &ier, 8, 8, 8, 18, 42), 0);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(std::string(id, 42), coid + compid + fixed(k.env_out, 8) + fixed(k.table_out, 18));

        char c[8], p[8], e[8], t[18];
        int el = -1, tl = -1;
        ASSERT_EQ(dmuqid(id, c, p, e, &el, t, &tl, &ier, 42, 8, 8, 8, 18), 0);
        EXPECT_EQ(std::string(c, 8), coid);
        EXPECT_EQ(std::string(p, 8), compid);
        EXPECT_EQ(std::string(e, 8), fixed(k.env_out, 8));
        EXPECT_EQ(std::string(t, 18), fixed(k.table_out, 18));
        // The fields come back blank-padded, while the lengths count the name without its padding:
        // 3 for "T A", with the inner blank included.
        EXPECT_EQ(el, int(std::string(k.env_out).size()));
        EXPECT_EQ(tl, int(std::string(k.table_out).size()));
    }
}

TEST_F(RowIdentifiers, FailingStringRoutineGives16410WithItsCode) {
    const std::string ids(16, 'I'), env = fixed("E1", 8), tab = fixed("T", 18);
    for (const char* routine : {"CRKSUP", "CRKCOP"}) {
        SCOPED_TRACE(routine);
        host::journal::fail(routine, 7);
        char id[42];
        int ier = 0;
        EXPECT_EQ(dmugid(ids.data(), ids.data() + 8, env.data(), tab.data(), id, &ier, 8, 8, 8, 18, 42), 1);
        EXPECT_EQ(ier, 16410);
        EXPECT_EQ(error_params().ints, std::vector<int>{7});

        // Put together by hand (16 + 8 + 18 = 42 bytes), so taking apart is tested without relying
        // on the dmugid call that has just failed.
        const std::string whole = ids + env + tab;
        char c[8], p[8], e[8], t[18];
        int el = -1, tl = -1;
        // Armed again for the second call, with 9 instead of 7, so that parameters left over from
        // the first error could not satisfy the check.
        host::journal::fail(routine, 9);
        EXPECT_EQ(dmuqid(whole.data(), c, p, e, &el, t, &tl, &ier, 42, 8, 8, 8, 18), 1);
        EXPECT_EQ(ier, 16410);
        EXPECT_EQ(error_params().ints, std::vector<int>{9});
        // Both lengths started at -1, so this proves that they are set to zero on failure and not
        // merely left alone.
        EXPECT_EQ(el, 0);
        EXPECT_EQ(tl, 0);
    }
}

TEST(TypeCodes, BetweenSqlAndInternal) {
    struct Case {
        int sql_type, sql_length, internal;
    };
    // The numeric pairs give 2, 4 or 8, and the even and odd code of a pair give the same answer.
    // Character types give their length plus 10, so 453 with length 20 becomes 30. Types without a
    // counterpart, such as 484, give 0 and still return success.
    for (const Case& k : {Case{500, 2, 2}, Case{501, 2, 2}, Case{496, 4, 4}, Case{497, 4, 4}, Case{480, 8, 8},
                          Case{481, 8, 8}, Case{453, 20, 30}, Case{448, 1, 11}, Case{449, 32, 42},
                          Case{452, 5, 15}, Case{456, 200, 210}, Case{457, 7, 17}, Case{484, 9, 0},
                          Case{384, 10, 0}, Case{0, 0, 0}}) {
        int internal = -1, ier = -1;
        EXPECT_EQ(dmutsm(&k.sql_type, &k.sql_length, &internal, &ier), 0);
        EXPECT_EQ(internal, k.internal) << k.sql_type << "/" << k.sql_length;
        EXPECT_EQ(ier, 0);
    }
    struct Back {
        int internal, sql_type, sql_length;
    };
    // The way back yields the odd code, so 500 goes to 2 and returns as 501. Character codes lose
    // the 10 again: 30 is 453 with length 20, and 10 itself is length 0. Codes with no
    // counterpart, negative ones included, give 0 and 0.
    for (const Back& k : {Back{2, 501, 2}, Back{4, 497, 4}, Back{8, 481, 8}, Back{30, 453, 20}, Back{10, 453, 0},
                          Back{3, 0, 0}, Back{0, 0, 0}, Back{-5, 0, 0}}) {
        int type = -1, length = -1, ier = -1;
        EXPECT_EQ(dmutms(&k.internal, &type, &length, &ier), 0);
        EXPECT_EQ(type, k.sql_type) << k.internal;
        EXPECT_EQ(length, k.sql_length) << k.internal;
    }
}

using TokenAnalysis = HostReset;

struct Analysed {
    int result, ier;
    std::vector<int> kinds;
    std::vector<std::string> tokens;
};

// Runs dmanle in mode 3 and copies its parallel arrays into vectors. room is the number of tokens
// the arrays may take, and who is the name that error parameters report.
Analysed analyse(const std::string& text, int room = 300, const std::string& who = "PROFILE1") {
    // At least one element is allocated even for a room of 0, while the routine is still told the
    // real room.
    std::vector<int> kinds(std::size_t(std::max(room, 1))), starts(kinds.size()), lengths(kinds.size());
    const int mode = 3, length = int(text.size());
    int count = -1;
    Analysed a{};
    a.result = dmanle(text.data(), &mode, &length, &room, kinds.data(), starts.data(), lengths.data(), &count,
                      &a.ier, who.data(), text.size(), who.size());
    // count starts at -1, so if the routine never sets it the loop does not run and no tokens are
    // collected.
    for (int i = 0; i < count; ++i) {
        a.kinds.push_back(kinds[std::size_t(i)]);
        // Starts count from 1, hence the subtraction: in "  A.B" the A has start 3 and index 2.
        a.tokens.push_back(text.substr(std::size_t(starts[std::size_t(i)] - 1), std::size_t(lengths[std::size_t(i)])));
    }
    return a;
}

TEST_F(TokenAnalysis, TokensWithKindsStartsAndLengths) {
    const Analysed a = analyse("  A.B = 'x' ; C.D , SYNONYM(\"It's\") 12 3.5 &$VIEWS_T");
    EXPECT_EQ(a.result, 0);
    EXPECT_EQ(a.ier, 0);
    EXPECT_EQ(a.tokens, (std::vector<std::string>{"A", ".", "B", "=", "'x'", ";", "C", ".", "D", ",", "SYNONYM",
                                                  "(", "\"It's\"", ")", "12", "3.5", "&$VIEWS_T"}));
    // In mode 3 SYNONYM is the heading keyword of display formats.
    EXPECT_EQ(a.kinds, (std::vector<int>{0, 107, 0, 111, 2, 106, 0, 107, 0, 106, 502, 104, 1, 105, 10, 11, 0}));
    // FROM, in any case, stands before the table of a profile; a longer name is a name.
    EXPECT_EQ(analyse("SELECT X from T FROMX").kinds, (std::vector<int>{0, 0, 500, 0, 0}));
    EXPECT_TRUE(analyse("   ").tokens.empty());
    EXPECT_EQ(analyse("   ").result, 0);
}

TEST_F(TokenAnalysis, AnalyserCodesBecomeErrorsWithTheirParameters) {
    struct Case {
        std::string text;
        int room;
        int ier;
        bool message;  // the analyser's message is the second parameter
    };
    // In order: three tokens in a room for two, a quote that is never closed, a character the
    // analyser does not accept, and a 300-character name.
    for (const Case& k : {Case{"A B C", 2, 20100, false}, Case{"A 'open", 10, 20103, true},
                          Case{"A ? B", 10, 20104, true}, Case{std::string(300, 'N'), 10, 20106, false}}) {
        SCOPED_TRACE(k.text.substr(0, 20));
        const Analysed a = analyse(k.text, k.room);
        EXPECT_EQ(a.result, 1);
        EXPECT_EQ(a.ier, k.ier);
        const pdtest::Params p = error_params();
        ASSERT_EQ(p.texts.size(), k.message ? 2u : 1u);
        EXPECT_EQ(p.texts[0], "PROFILE1");
        if (k.message) {
            EXPECT_EQ(p.texts[1].size(), 72u);
        }
    }
    // Running out of room is an error, yet the tokens that fitted are still delivered and counted.
    EXPECT_EQ(analyse("A B C", 2).tokens, (std::vector<std::string>{"A", "B"}));

    // "A" alone is valid text, so 20101 can only come from the armed failure. The next call gets
    // the ordinary 20104, which shows that the failure was used up by one call.
    host::journal::fail("DMANL1", 55);
    EXPECT_EQ(analyse("A").ier, 20101);
    const std::string long_name(120, 'P');
    EXPECT_EQ(analyse("?", 10, long_name).ier, 20104);
    // The 120-character name is cut to 80 in the error parameters.
    EXPECT_EQ(error_params().texts[0], long_name.substr(0, 80));
}

using NameNormalisation = HostReset;

TEST_F(NameNormalisation, UpperCaseLeadingDigitAndAtSign) {
    struct Case {
        const char* name;
        const char* substitute;
        const char* out;
    };
    // Only a leading digit changes: 1 gives A, 8 gives H and 0 gives Z, while 9 stays. Every at
    // sign becomes the substitute, and a hyphen is kept. So "0x@y@" with "$" becomes ZX$Y$, and in
    // "A1@" with "9" the inner 1 is untouched.
    for (const Case& k : {Case{"1ABC@", "X", "AABCX"}, Case{"9ABC", "X", "9ABC"}, Case{"0x@y@", "$", "ZX$Y$"},
                          Case{"8a", "_", "Ha"}, Case{"abc-d", "X", "ABC-D"}, Case{"A1@", "9", "A19"},
                          Case{"", "X", ""}}) {
        std::string name = fixed(k.name, 18);
        int ier = -1;
        EXPECT_EQ(dmanl2(name.data(), k.substitute, &ier, 18, 1), 0);
        EXPECT_EQ(ier, 0);
        std::string want = k.out;
        // The table holds "Ha" in mixed case, so the expectation is folded too. The cast matters
        // because toupper is undefined for negative values other than EOF.
        for (char& c : want) c = char(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(name, fixed(want, 18)) << k.name;
    }
}

TEST_F(NameNormalisation, RefusalsLeaveTheNameOrAbend) {
    // A lower-case letter, a hyphen, a blank and an ampersand are refused as substitutes. The name
    // is edited in place, so the last check makes sure that a refusal leaves it not even partly
    // converted.
    for (const char* bad : {"a", "-", " ", "&"}) {
        std::string name = fixed("1abc", 18);
        int ier = 0;
        EXPECT_EQ(dmanl2(name.data(), bad, &ier, 18, 1), 1);
        EXPECT_EQ(ier, 30210);
        EXPECT_EQ(name, fixed("1abc", 18));
    }
    for (const char* routine : {"KJMAJU", "CRKSUP", "CRKFMP"}) {
        SCOPED_TRACE(routine);
        // The count is taken before the call because only its increase by one matters, whatever
        // earlier tests or passes added.
        const int abends = host::dmtrace::abends();
        host::journal::fail(routine, 3);
        std::string name = fixed("1abc", 18);
        int ier = 0;
        EXPECT_EQ(dmanl2(name.data(), "X", &ier, 18, 1), 1);
        EXPECT_EQ(ier, 16410);
        EXPECT_EQ(host::dmtrace::abends(), abends + 1);
    }
}

// The column type check against the columns of a real table.
class ColumnTypes : public qdbtest::Connected {
protected:
    void SetUp() override {
        QDB_CONNECT("CREATE TABLE &ENV.TYPED (S SMALLINT, I INTEGER, F FLOAT, D DECIMAL(9,2), C CHAR(20), "
                    "V VARCHAR(32));\n");
    }
    void TearDown() override {
        guerjo();
        close_session();
    }
    // Pads the names to the fixed widths 8, 18 and 18. The error number goes to the member ier,
    // which a test reads after the call.
    int check(const std::string& table, const std::string& column, int internal) {
        const std::string e = fixed(env_, 8), t = fixed(table, 18), c = fixed(column, 18);
        return dmutyp(e.data(), t.data(), c.data(), &internal, &ier, 8, 18, 18);
    }
    int ier = 0;
};

TEST_P(ColumnTypes, FitOrMismatchWithParameters) {
    struct Case {
        const char* column;
        int internal;
        bool fits;
        int sql_type, sql_length;  // of the mismatch
    };
    // A character column accepts codes up to its length plus 10: C is CHAR(20), so 30 fits and 31
    // does not; V is VARCHAR(32), so the limit is 42. Integer columns need their exact code, with
    // no widening between 2 and 4. The DECIMAL column is accepted as 8, but a character column is
    // not.
    for (const Case& k : {Case{"S", 2, true, 0, 0}, Case{"I", 4, true, 0, 0}, Case{"F", 8, true, 0, 0},
                          Case{"D", 8, true, 0, 0}, Case{"C", 30, true, 0, 0}, Case{"C", 31, false, 453, 20},
                          Case{"V", 42, true, 0, 0}, Case{"V", 43, false, 449, 32}, Case{"C", 3, true, 0, 0},
                          Case{"I", 2, false, 497, 4}, Case{"S", 4, false, 501, 2}, Case{"C", 8, false, 453, 20},
                          Case{"I", 14, false, 497, 4}}) {
        SCOPED_TRACE(std::string(k.column) + " " + std::to_string(k.internal));
        EXPECT_EQ(check("TYPED", k.column, k.internal), k.fits ? 0 : 1);
        EXPECT_EQ(ier, k.fits ? 0 : 16619);
        // A fitting column raises no error, so there are no parameters to compare.
        if (k.fits) continue;
        const pdtest::Params p = error_params();
        // The requested code comes first, then the type and length found in the table; the three
        // names follow as texts padded to 80.
        EXPECT_EQ(p.ints, (std::vector<int>{k.internal, k.sql_type, k.sql_length}));
        EXPECT_EQ(p.texts, (std::vector<std::string>{fixed(env_, 80), fixed("TYPED", 80), fixed(k.column, 80)}));
    }
}

TEST_P(ColumnTypes, ColumnThatCannotBeDescribedGives16618) {
    EXPECT_EQ(check("TYPED", "NOSUCH", 4), 1);
    EXPECT_EQ(ier, 16618);
    const pdtest::Params p = error_params();
    EXPECT_EQ(p.ints, std::vector<int>{110});
    EXPECT_EQ(p.texts, (std::vector<std::string>{fixed(env_, 80), fixed("TYPED", 80), fixed("NOSUCH", 80)}));
    // A valid column checked right afterwards shows that the failed description leaves the session
    // usable.
    EXPECT_EQ(check("TYPED", "I", 4), 0);
}

// Every ColumnTypes test runs once per dialect, so the expected type codes, lengths and error
// numbers must be the same on both.
INSTANTIATE_TEST_SUITE_P(Backends, ColumnTypes,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
