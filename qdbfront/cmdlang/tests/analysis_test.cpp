// Analysis of commands: sub-commands cut out, each analysed by its command word into the
// procedure of the command, its orders and its variables; every refusal with its error.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "qdbfront/cmdlang/cmdlang.h"
#include "qdbfront/cmdlang/internal.h"
#include "qdbfront/cmdlang/tests/command_fixture.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/sql/sql.h"

namespace {

using qdb::cmd::hr;
using qdb::cmd::rec;

// Splits the error parameters at the byte 0xFF and strips trailing blanks, so "AB  ", 0xFF, "C"
// gives "AB" and "C". A negative length counts as 0, and a separator at the very end adds no empty
// entry.
std::vector<std::string> params(const qdb::Dbca& d) {
    std::vector<std::string> out;
    const std::string p(d.dbparm.text, std::size_t(std::max<int>(0, d.dbparm.len)));
    std::size_t s = 0;
    while (s < p.size()) {
        std::size_t e = p.find('\xFF', s);
        if (e == std::string::npos) e = p.size();
        std::string one = p.substr(s, e - s);
        while (!one.empty() && one.back() == ' ') one.pop_back();
        out.push_back(one);
        // Steps over the separator. After the last parameter s passes the size, which ends the
        // loop.
        s = e + 1;
    }
    return out;
}

using cmdtest::pool_value;

// The driver moves the token starts of this program's own token table, whatever test binds it first.
bool bind_token_table() {
    // The address is handed over without its type, so the compiler cannot check that the routine
    // agrees with the signature its caller expects.
    host::binder::register_routine("QDBFRONT", "DBTKNM", reinterpret_cast<void*>(&dbtknm));
    host::binder::register_routine("QDBFRONT", "DBTKQR", reinterpret_cast<void*>(&dbtkqr));
    host::binder::register_routine("QDBFRONT", "ORTKMJ", reinterpret_cast<void*>(&ortkmj));
    return true;
}
// The initialiser exists for its effect: the routines are registered before a case of this file
// runs.
const bool token_table_bound = bind_token_table();

// What one analysis left behind: return code and ier of gsacmd, the service area's error with its
// parameters, and the procedure, order count and proces text. params stays empty when error is 0.
struct Outcome {
    int failed = 0;
    int ier = 0;
    int error = 0;
    std::vector<std::string> params;
    std::string proc;
    int orders = 0;
    std::string proces;
};

class Analysis : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so no case works without its pools.
    void SetUp() override {
        // An earlier case may have dropped what is registered for the front end.
        bind_token_table();
        dbsvpi();
        int ier = 0;
        gspltc(&ier);
        ASSERT_EQ(ier, 0);
    }
    void TearDown() override {
        int ier = 0;
        gspltd(&ier);
        // Drops the global pools by name, so that a GLOBAL_ value from one case is not found by
        // the next. The result is not checked, since a case need not have created them.
        for (const char* p : {"$GLOBAL_TEMP", "$GLOBAL_DM_TEMP"}) {
            int rc = 0;
            const std::string n = qdb::fixed(p, 27);
            dbswdr(n.data(), &rc, 27);
        }
        gsclr1();
    }
    // Runs one command text through gsacmd and collects the outcome. Pools are not reset between
    // two calls in the same case, and some cases build on that.
    Outcome analyse(const std::string& text) {
        cmdtest::CurrentCommand cmd(text, cmdtest::count_subcommands(text));
        int ier = 0;
        // Empties the order area and gives it a fresh first block, so the count covers this
        // command alone.
        gsordi(&ier);
        gsorda(&ier);
        // Clears the error and its parameters, so that what a former call reported is not taken
        // for a result of this one.
        hr().service.dbcod = 0;
        hr().service.dbparm.len = 0;
        Outcome o;
        o.failed = gsacmd(&o.ier);
        o.error = hr().service.dbcod;
        if (o.error) o.params = params(hr().service);
        o.proc = std::string(host::rtrim({rec().apio.proc, 8}));
        o.orders = rec().apio.count;
        o.proces = std::string(host::rtrim({hr().gscurc.proces, 18}));
        return o;
    }
};

// Reads order k (1-based).
qdb::cmd::Order order(int k) {
    // Setting the cursor makes gsordr deliver order k directly. The orders are those of the latest
    // analyse(), because the next one empties the area.
    rec().apio.cur = k;
    // Sizes include the two prefix bytes: 8192 characters of text and 64 for each name.
    char text[8194], objet[66], vue[66], flag = ' ';
    qdb::cmd::Order o;
    int ier = 0;
    gsordr(text, objet, vue, &o.searad, &o.searln, &o.orbyad, &o.orbyln, &flag, &ier, sizeof text, sizeof objet,
           sizeof vue, 1);
    o.text = qdb::cmd::vc_view(text);
    o.objet = qdb::cmd::vc_view(objet);
    o.vuenam = qdb::cmd::vc_view(vue);
    o.flag = flag;
    return o;
}

// Checks which procedure the command words lead to and how many orders are stored. A bare SELECT
// gives SELECT3 without orders, while SELECT * gives SELECT2 with one order per sub-command.
// ASSIGN alone sets no procedure and leaves proces at QLM.
TEST_F(Analysis, CommandWordsFixTheProcedure) {
    struct Case {
        const char* text;
        const char* proc;
        int orders;
        const char* proces;
    };
    const Case cases[] = {
        {"SELECT ;", "SELECT3", 0, "QLML"},
        {"SELECT * FROM A.T ;", "SELECT2", 1, "QLML"},
        {"SELECT * FROM A.T ;\nSELECT * FROM A.U ;", "SELECT2", 2, "QLML"},
        {"INSERT ;", "INSERT", 0, "QLML"},
        {"UPDATE ;", "UPDATE", 0, "QLML"},
        {"DELETE ;", "DELETE", 0, "QLML"},
        {"TRANSLATE QLV TO QLM ;", "TRANSLA1", 0, "QLML"},
        {"TRANSLATE QLM TO QLV ;", "TRANSLA2", 0, "QLML"},
        {"COMMIT WORK ;", "API/SQL", 1, "QLML"},
        {"ROLLBACK WORK ;", "API/SQL", 1, "QLML"},
        {"EXECUTE IMMEDIATE UPDATE A.T SET X = 1 ;", "API/SQL", 1, "QLML"},
        {"IMPORT_LF ;", "IMPORTLF", 0, "QLML"},
        {"EXPORT_LF ;", "EXPORTLF", 0, "QLML"},
        {"DELETE_LF ;", "DELETELF", 0, "QLML"},
        {"ASSIGN 'A' TO X ;", "", 0, "QLM"},
        {"SET X (1) ; DELETE ;", "DELETE", 0, "QLML"},
        {"DELETE ; SET X (1) ;", "DELETE", 0, "QLML"},
        {"SELECT * FROM A.T /* comment ; */ ;", "SELECT2", 1, "QLML"},
    };
    // The text is added to the messages because the loop would otherwise not show which case
    // failed.
    for (const Case& c : cases) {
        const Outcome o = analyse(c.text);
        EXPECT_EQ(o.failed, 0) << c.text << " error " << o.error;
        EXPECT_EQ(o.error, 0) << c.text;
        EXPECT_EQ(o.proc, c.proc) << c.text;
        EXPECT_EQ(o.orders, c.orders) << c.text;
        EXPECT_EQ(o.proces, c.proces) << c.text;
    }
}

// Checks ier, error code and the whole parameter list of each refusal. Error 380 names the word
// that came too late and the procedure already fixed: "INSERT ; SELECT * FROM A.T ;" gives SELECT
// and INSERT.
TEST_F(Analysis, RefusalsNameTheirError) {
    struct Case {
        const char* text;
        int ier;
        int error;
        std::vector<std::string> params;
    };
    // In error 311 the parameter shows where the analysis stopped, and it can be shortened:
    // ABCDEFGHIJKLMN comes back as its first 10 characters. Error 327 carries the limit 18 for
    // names that have 19 letters.
    const Case cases[] = {
        {"FROBNICATE X ;", 1, 312, {"FROBNICATE", "FROBNICATE X ;"}},
        {"SELECT * FROM T ;", 3, 311, {"T ;"}},
        {"SELECT * FROM A.T WHERE (X = 1 ;", 3, 311, {"1 ;"}},
        {"SELECT * FROM A.T WHERE ;", 4, 310, {}},
        {"SELECT * FROM A.T ; SELECT ;", 2, 380, {"SELECT", "SELECT FORMAT 2"}},
        {"INSERT ; SELECT * FROM A.T ;", 2, 380, {"SELECT", "INSERT"}},
        {"SELECT * FROM A.T ; IMPORT_LF ;", 2, 380, {"IMPORT_LF", "SELECT FORMAT 2"}},
        {"COMMIT WORK ; EXECUTE IMMEDIATE X ;", 2, 380, {"EXECUTE", "API/SQL"}},
        {"UPDATE X ;", 3, 311, {"UPDATE X"}},
        {"DELETE X ;", 3, 311, {"X"}},
        {"TRANSLATE QLV TO QLV ;", 3, 311, {"QLV"}},
        {"TRANSLATE QLV TO ;", 3, 311, {";"}},
        {"COMMIT ;", 3, 311, {";"}},
        {"EXECUTE ABCDEFGHIJKLMN ;", 3, 311, {"ABCDEFGHIJ"}},
        {"ASSIGN 'A' TO X Y ;", 3, 311, {"X"}},
        {"ASSIGN UNDEFINED_VAR TO X ;", 1, 710, {"UNDEFINED_VAR"}},
        {"ASSIGN :ABCDEFGHIJKLMNOPQRS TO X ;", 6, 327, {"18", ":ABCDEFGHIJKLMNOPQRS"}},
        {"SET X (A B) ;", 1, 311, {"B"}},
        {"SET X ;", 1, 310, {}},
        {"RUN A B ;", 4, 310, {}},
        {"RUN A B C ;", 3, 311, {"B"}},
        {"RUN A B C D ;", 3, 311, {"B"}},
        {"RUN ABCDEFGHIJKLMNOPQRS ;", 6, 327, {"18", "ABCDEFGHIJKLMNOPQRS"}},
        {"SET X (1) ; RUN P ;", 1, 380, {"RUN", "QLML"}},
    };
    for (const Case& c : cases) {
        const Outcome o = analyse(c.text);
        EXPECT_EQ(o.failed, 1) << c.text;
        EXPECT_EQ(o.ier, c.ier) << c.text;
        EXPECT_EQ(o.error, c.error) << c.text;
        EXPECT_EQ(o.params, c.params) << c.text;
    }
}

TEST_F(Analysis, SplitterRefusesUnfinishedText) {
    // The count says more sub-commands than the text ends with ";" outside comments and quotes.
    for (const char* t : {"SELECT ; /* x ; */", "SET X ('A;", "SELECT ; /* open"}) {
        cmdtest::CurrentCommand cmd(t, 2);
        int ier = 0;
        gsordi(&ier);
        gsorda(&ier);
        EXPECT_EQ(gsacmd(&ier), 1) << t;
        EXPECT_EQ(ier, 1) << t;
        EXPECT_EQ(hr().service.dbcod, 2070) << t;
        EXPECT_EQ(params(hr().service)[0], "   1") << t;
    }
}

TEST_F(Analysis, SplitterKeepsQuotesAndDropsComments) {
    // A ";" in quotes does not end a sub-command, and the single "/" in A/B does not start a
    // comment. Dropping the comment leaves the blanks on both sides of it, hence "SELECT  ;" with
    // two.
    const std::string t = "SET X ('a;b') ; A/B ; SELECT /* c ; */ ; ";
    cmdtest::CurrentCommand cmd(t, 3);
    std::vector<std::string> subs;
    char buf[100];
    int irc = 0;
    while (gsfens(buf, &irc, sizeof buf) == 0 && irc == 0) subs.emplace_back(qdb::cmd::vc_view(buf));
    // The end shows as irc 100 with return code 0, which is why the loop tests both.
    EXPECT_EQ(irc, 100);
    EXPECT_EQ(subs, (std::vector<std::string>{"SET X ('a;b') ;", "A/B ;", "SELECT  ;"}));
    // After the last one the splitter starts again with the first.
    ASSERT_EQ(gsfens(buf, &irc, sizeof buf), 0);
    EXPECT_EQ(std::string(qdb::cmd::vc_view(buf)), "SET X ('a;b') ;");
    // A sub-command that does not fit its buffer.
    cmdtest::CurrentCommand big(std::string(200, 'A') + " ;", 1);
    // 202 characters do not fit the 98 that a buffer of 100 leaves beside its prefix.
    EXPECT_EQ(gsfens(buf, &irc, sizeof buf), 1);
    EXPECT_EQ(irc, 3);
}

// Checks that the addresses and lengths stored with an order cut the right clauses out of its
// text. Addresses count from 1, hence the "- 1" in each substr, and 0 stands for a clause that is
// not there.
TEST_F(Analysis, SelectOrdersCarryTheirClauses) {
    Outcome o = analyse("SELECT * FROM A.T WHERE X = 1 ORDER BY Y ;");
    ASSERT_EQ(o.error, 0);
    qdb::cmd::Order r = order(1);
    EXPECT_EQ(r.objet, "A.T");
    EXPECT_EQ(r.vuenam, "A.T");
    EXPECT_EQ(r.flag, 'Y');
    // The clauses as the driver writes them.
    EXPECT_EQ(r.text.substr(std::size_t(r.searad - 1), std::size_t(r.searln)), "\"X\" = 1");
    EXPECT_EQ(r.text.substr(std::size_t(r.orbyad - 1), std::size_t(r.orbyln)), "\"Y\"");

    o = analyse("SELECT * FROM A.T WHERE X = 1 ;");
    ASSERT_EQ(o.error, 0);
    r = order(1);
    EXPECT_EQ(r.text.substr(std::size_t(r.searad - 1), std::size_t(r.searln)), "\"X\" = 1");
    // An ORDER BY inside the parentheses belongs to the search condition: no ORDER BY clause is
    // recorded and the condition runs up to the ")".
    o = analyse("SELECT * FROM A.T WHERE (X = 1 ORDER BY Y) ;");
    ASSERT_EQ(o.error, 0);
    r = order(1);
    EXPECT_EQ(r.orbyad, 0);
    EXPECT_EQ(r.orbyln, 0);
    EXPECT_EQ(r.text.substr(std::size_t(r.searad - 1)).substr(0, std::size_t(r.searln)).back(), ')');

    o = analyse("SELECT * FROM \"A\".T ;");
    ASSERT_EQ(o.error, 0);
    r = order(1);
    EXPECT_EQ(r.objet, "\"A\".T");
    EXPECT_EQ(r.flag, 'N');
    EXPECT_EQ(r.searad, 0);

    // Orders are stored in the order of the sub-commands.
    o = analyse("SELECT * FROM A.T ; SELECT * FROM B.U ;");
    EXPECT_EQ(order(1).objet, "A.T");
    EXPECT_EQ(order(2).objet, "B.U");

    // A statement that is not a SELECT goes into the order as written, with "*" for both names and
    // flag 'N'.
    o = analyse("COMMIT WORK ;");
    r = order(1);
    EXPECT_EQ(r.text, "COMMIT WORK ;");
    EXPECT_EQ(r.objet, "*");
    EXPECT_EQ(r.vuenam, "*");
    EXPECT_EQ(r.flag, 'N');
}

// ASSIGN and COPY take effect during the analysis itself, so the pools can be read as soon as
// analyse() returns.
TEST_F(Analysis, AssignAndCopyWriteVariables) {
    struct Case {
        const char* text;
        const char* pool;
        const char* name;
        std::string value;
    };
    // The sequence matters: COPY X reads the O'K that the case before it stored. A prefix LOCAL_
    // or GLOBAL_ selects the pool and is not part of the stored name. The factors 0 and 1 both
    // give the text once.
    const Case cases[] = {
        {"ASSIGN 'ABC' TO X ;", "$LOCAL", "X", "ABC"},
        {"ASSIGN 'ABC' TO LOCAL_X ;", "$LOCAL", "X", "ABC"},
        {"ASSIGN 3('AB') TO X ;", "$LOCAL", "X", "ABABAB"},
        {"ASSIGN 1('AB') TO X ;", "$LOCAL", "X", "AB"},
        {"ASSIGN 0('AB') TO X ;", "$LOCAL", "X", "AB"},
        {"ASSIGN X'414243' TO X ;", "$LOCAL", "X", "ABC"},
        {"ASSIGN 'A' // 'B' // 'C' TO \"Q\" ;", "$LOCAL", "Q", "ABC"},
        {"ASSIGN 'O''K' TO X ;", "$LOCAL", "X", "O'K"},
        {"COPY X TO GLOBAL_Y ;", "$GLOBAL_TEMP", "Y", "O'K"},
        {"ASSIGN 'A' // 2('B') TO X ;", "$LOCAL", "X", "ABB"},
    };
    for (const Case& c : cases) {
        const Outcome o = analyse(c.text);
        EXPECT_EQ(o.error, 0) << c.text;
        EXPECT_EQ(pool_value(c.pool, c.name), c.value) << c.text;
    }
    // A value beyond 1024 characters is refused.
    Outcome o = analyse("ASSIGN 'ABCDEFGHIJKLMNOPQRSTUVWXYZ' TO L ; ASSIGN 40(L) TO M ;");
    EXPECT_EQ(o.failed, 1);
    EXPECT_EQ(o.ier, 5);
    EXPECT_EQ(pool_value("$LOCAL", "M"), "<769>");
}

// SET writes to option pools apart from those of ASSIGN: $LOCAL_DM without a prefix or with
// LOCAL_, $GLOBAL_DM_TEMP with GLOBAL_.
TEST_F(Analysis, SetWritesOptionPools) {
    struct Case {
        const char* text;
        const char* pool;
        const char* name;
        const char* value;
    };
    // Quotes around a value are stored with it, a blank value is kept as one blank, and a prefix
    // is recognised inside a quoted name too.
    const Case cases[] = {
        {"SET LOCAL_X (1) ;", "$LOCAL_DM", "X", "1"},
        {"SET GLOBAL_X (2) ;", "$GLOBAL_DM_TEMP", "X", "2"},
        {"SET Y (3) ;", "$LOCAL_DM", "Y", "3"},
        {"SET Z ( ) ;", "$LOCAL_DM", "Z", " "},
        {"SET W ('A B') ;", "$LOCAL_DM", "W", "'A B'"},
        {"SET \"LOCAL_V\" (4) ;", "$LOCAL_DM", "V", "4"},
    };
    for (const Case& c : cases) {
        const Outcome o = analyse(c.text);
        EXPECT_EQ(o.error, 0) << c.text;
        EXPECT_EQ(pool_value(c.pool, c.name), c.value) << c.text;
    }
    // The value has 15 characters, one more than the 14 an option value may have.
    const Outcome o = analyse("SET X (ABCDEFGHIJKLMNO) ;");
    EXPECT_EQ(o.failed, 1);
    EXPECT_EQ(o.ier, 14);
}

// RUN with a name puts that name in proces and leaves the sub-commands after it unanalysed in
// $RUN_ARG, joined without the blanks between them.
TEST_F(Analysis, RunHandsTheRestToAFunction) {
    Outcome o = analyse("RUN PROC1 ; A ; B ;");
    EXPECT_EQ(o.failed, 0);
    EXPECT_EQ(o.proces, "PROC1");
    EXPECT_EQ(pool_value("$LOCAL", "$RUN_ARG"), "A ;B ;");

    int ier = 0;
    // Takes the pools down and sets them up again, so that the $RUN_ARG of the first command is
    // not found by the second.
    gspltd(&ier);
    gspltc(&ier);
    o = analyse("RUN PROC2 ;");
    EXPECT_EQ(o.proces, "PROC2");
    EXPECT_EQ(pool_value("$LOCAL", "$RUN_ARG"), "<768>");

    // RUN QLM is the exception: nothing is handed over, and the DELETE after it is analysed as
    // usual.
    o = analyse("RUN QLM ; DELETE ;");
    EXPECT_EQ(o.failed, 0);
    EXPECT_EQ(o.proc, "DELETE");
    EXPECT_EQ(o.proces, "QLML");

    // The rest passes 1024 characters.
    const std::string half = "ASSIGN '" + std::string(500, 'A') + "' TO X ;";
    o = analyse("RUN P ; " + half + half);
    EXPECT_EQ(o.failed, 1);
    EXPECT_EQ(o.ier, 5);
}

}  // namespace

namespace {

// Runs without the Analysis fixture, so neither its SetUp nor its TearDown prepares or cleans up
// anything here.
TEST(Execution, TracePrintsTheSubCommandsFirstAndAnUninitialisedModuleRefuses) {
    std::vector<std::string> lines;
    // Catches the output in lines and keeps the former sink to put it back.
    auto prev = qdb::set_output_sink([&](int, std::string_view l) {
        lines.emplace_back(l);
        return true;
    });
    qdb::areas().dbtrac.level = 1;
    const std::string text = "SET X (1) ; DELETE ;";
    cmdtest::CurrentCommand cmd(text, 2);
    const std::string s = qdb::fixed(":ANY", 19);
    qdb::Dbca a{}, b{};
    dbxexe(s.data(), &a, &b, 19);
    // Trace level and sink are restored before the checks: a failed ASSERT leaves the function at
    // once, and the sink would then still refer to the local vector.
    qdb::areas().dbtrac.level = 0;
    qdb::set_output_sink(std::move(prev));
    EXPECT_EQ(a.dbcod, 10);
    EXPECT_EQ(b.dbcod, 25);
    const auto at = std::find(lines.begin(), lines.end(), " DBXDES  - EDITION OF THE SUBCOMMANDS ***");
    ASSERT_NE(at, lines.end());
    // Makes sure that at[2] and at[3] exist before they are read.
    ASSERT_GE(lines.end() - at, 4);
    EXPECT_EQ(at[2], " SET X (1) ;");
    EXPECT_EQ(at[3], " DELETE ;");
    // The describe left the split where it stood.
    EXPECT_EQ(qdb::cmd::hr().gscurc.isub, 1);
}

}  // namespace
