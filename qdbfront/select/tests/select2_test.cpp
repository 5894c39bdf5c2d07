// SELECT2 on SQLite and on PostgreSQL: the selections of a command analysed, rewritten into the
// statements of a traversal and run together, the chosen instances written into the output stream.
#include "qdbfront/cmdlang/tests/command_fixture.h"
#include "qdbfront/select/internal.h"
#include <functional>

#include "qdbfront/select/tests/selection_fixture.h"
#include "qdbfront/select/traversal.h"
#include "qdbfront/sql/tests/trace_lines.h"

namespace {

using seltest::hr;
using seltest::rec;

// Drives gspse2 and its builders against a small stored structure, once for each backend. A test
// sets options and variables, has analyse() fill the order array from the command text, then calls
// either run() for the whole command or single routines on the array.
class Select2 : public seltest::Selection {
protected:
    void SetUp() override {
        Selection::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be asked for here before the variable and the long field are stored.
        if (IsSkipped() || HasFatalFailure()) return;
        variable("$CUROUTSTREAM", "OUT.STR");
        // These two records come back in the long-field case below as "L first" and "L second
        // record".
        store_long_field({"first", "second record"});
    }
    // A full set of the options gspse2 reads, since a missing one ends the command with report
    // 2020. IDENTIFICATION is among them because extraction is on. A case puts its own options in
    // afterwards, which override these.
    void defaults() {
        // Only the first element spells out std::pair: the list's element type is deduced from it,
        // and the bare braces that follow are converted to that type.
        for (auto [o, v] : {std::pair{"EXTRACT_COMPONENTS", "YES"}, {"PROCESS_LF_RELATIONS", "NO"},
                            {"PROCESS_LONG_FIELDS", "NO"}, {"PROCESS_COMPONENTS", "SELECTED"},
                            {"DENY_BLANK_CONSTRAINT_IF_NOT_EXIST", "NO"}, {"IDENTIFICATION", "LOCAL"},
                            {"CUROUTSTREAM_CURSOR", "NEW"}})
            option(o, v);
    }
    // Analyses the command and resolves its tables, as the execution does before the procedure.
    bool analyse(const std::string& text) {
        cmdtest::CurrentCommand cmd(text, cmdtest::count_subcommands(text));
        int ier = 0;
        gsordi(&ier);
        gsorda(&ier);
        // Cleared after the order array is set up, so that a code found after a false answer comes
        // from the analysis or the resolving of the tables.
        hr().service.dbcod = 0;
        if (gsacmd(&ier)) return false;
        return qdb::cmd::resolve_select_orders(&ier);
    }
    // What a caller of gspse2 can see: the returned result, irc, and the code left in the detail
    // area.
    struct Outcome {
        int result;
        int irc;
        int detail;
    };
    // Both areas are cleared so that the codes read afterwards belong to this run. irc starts at
    // -1, a value gspse2 does not set, so a call that left it alone would show.
    Outcome run() {
        hr().detail.dbcod = 0;
        hr().service.dbcod = 0;
        int irc = -1;
        const int r = gspse2(&irc);
        return {r, irc, hr().detail.dbcod};
    }
    std::string t_(const char* table) const { return env_ + "." + table; }
};

TEST_P(Select2, SelectsByTraversingTheRelations) {
    const std::string part = t_("PARTS"), note = t_("NOTE"), lfr = t_("LFR");
    const std::string pa = "A $COID,$COMPID,PNAME,QTY", na = "A $COID,$COMPID,TXT";
    // The instance's own LOC_SELF description stands once, before its first component. That is why
    // the lists for the note and for the relation, which follow the part in the cases below, start
    // without one. The values of an R record stand in the order of the columns in the A record
    // before it.
    const std::vector<std::string> i1_part = {"D LOC_SELF I1111111 !0000000", "D APPLICAT I1111111 P1111111 " + part,
                                              pa, "R I1111111|P1111111|BOLT|3"};
    const std::vector<std::string> i2_part = {"D LOC_SELF I2222222 !0000000", "D APPLICAT I2222222 P2222222 " + part,
                                              pa, "R I2222222|P2222222|NUT|5"};
    const std::vector<std::string> i1_note = {"D APPLICAT I1111111 N1111111 " + note, na, "R I1111111|N1111111|hello"};
    const std::vector<std::string> i1_lfr = {"D LGFLDREL I1111111 L1111111 " + lfr,
                                             "A $COID,$COMPID,$COMPID_FATHER,$CUR_ACC_MET,$CUR_ACC_MET_DATA",
                                             "R I1111111|L1111111|P1111111|DBLFAIX|BIN PATH LF1"};
    auto cat = [](std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> out;
        for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    // declarations is text added after the line that sets SELECT_JOIN to .FALSE., so a join case
    // gives the same name again with .TRUE.; out is the output stream expected after the run.
    struct Case {
        const char* what;
        std::string command;
        std::vector<std::pair<const char*, const char*>> options;
        std::string declarations;
        int irc;
        std::vector<std::string> out;
    };
    // The parts have QTY 3 in I1111111 and 5 in I2222222, and of these two instances only the
    // first has a note. So QTY > 3 leaves I2222222, which fails a second order on NOTE and gives
    // irc 2 unless the blank note is allowed. QTY < 4 leaves I1111111, and with all components its
    // note comes along although the command does not name that table.
    const Case cases[] = {
        {"one table", "SELECT * FROM " + part + " ;", {}, "", 0, cat({i1_part, i2_part})},
        {"a filter", "SELECT * FROM " + part + " WHERE QTY > 3 ;", {}, "", 0, i2_part},
        {"a literal first, join", "SELECT * FROM " + part + " WHERE 'NUT' = PNAME ;", {},
         "VLKQLM.SELECT_JOIN LOGICAL .TRUE.\n", 0, i2_part},
        {"an order within the instance", "SELECT * FROM " + part + " ORDER BY QTY ;", {}, "", 0,
         cat({i1_part, i2_part})},
        // Two tables: an instance is chosen when both deliver it.
        {"two tables, exists", "SELECT * FROM " + part + " ; SELECT * FROM " + note + " ;", {}, "", 0,
         cat({i1_part, i1_note})},
        {"two tables, join", "SELECT * FROM " + part + " ; SELECT * FROM " + note + " ;", {},
         "VLKQLM.SELECT_JOIN LOGICAL .TRUE.\n", 0, cat({i1_part, i1_note})},
        // The driving table is the one with the longest condition; I2 has no note.
        {"no instance in both", "SELECT * FROM " + note + " ; SELECT * FROM " + part + " WHERE QTY > 3 ;", {}, "",
         2, {}},
        {"a blank note allowed",
         "SELECT * FROM " + note + " ; SELECT * FROM " + part + " WHERE QTY > 3 ;",
         {{"DENY_BLANK_CONSTRAINT_IF_NOT_EXIST", "YES"}},
         "",
         0,
         i2_part},
        {"nothing found", "SELECT * FROM " + part + " WHERE QTY > 100 ;", {}, "", 2, {}},
        {"an identifier literal", "SELECT * FROM " + part + " WHERE $COID = X'4932323232323232' ;", {}, "", 0, i2_part},
        // The long-field relation's rows follow the instances the others choose.
        {"the relation's rows", "SELECT * FROM " + part + " ;", {{"PROCESS_LF_RELATIONS", "YES"}}, "", 0,
         cat({i1_part, i1_lfr, i2_part})},
        {"the long fields",
         "SELECT * FROM " + part + " ;",
         {{"PROCESS_LONG_FIELDS", "YES"}},
         "",
         0,
         cat({i1_part, i1_lfr,
              {"D LNGFIELD I1111111 DBLFAIX BIN PATH LF1", "L info 288", "L first", "L second record"}, i2_part})},
        // All components: the instance's rows of every table of all components, the relation's apart.
        {"all components", "SELECT * FROM " + part + " WHERE QTY < 4 ;", {{"PROCESS_COMPONENTS", "ALL"}}, "", 0,
         cat({i1_part, i1_note})},
        {"long fields without extraction",
         "SELECT * FROM " + part + " ;",
         {{"EXTRACT_COMPONENTS", "NO"}, {"PROCESS_LONG_FIELDS", "YES"}},
         "",
         1,
         {"<open 560>"}},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Loaded anew for each case, so that a join case does not pass its setting on to the next
        // one. The options likewise go back to the defaults before the case adds its own.
        host::decl::load_text("[VLKQLM]\nVLKQLM.SELECT_JOIN LOGICAL .FALSE.\n" + c.declarations);
        gscxtz();
        defaults();
        for (auto [o, v] : c.options) option(o, v);
        // A stream name of its own for each case, so the records read back cannot come from an
        // earlier one.
        const std::string out = "S2OUT" + std::to_string(++k) + ".STR";
        variable("$CUROUTSTREAM", out);
        ASSERT_TRUE(analyse(c.command)) << hr().service.dbcod << " " << qdbtest::first_param(hr().service);
        const Outcome o = run();
        EXPECT_EQ(o.irc, c.irc) << o.detail << " " << qdbtest::first_param(hr().detail);
        // gspse2 returns 1 for the two failing codes met here, 1 and 2.
        EXPECT_EQ(o.result, c.irc != 0 ? 1 : 0);
        if (c.irc == 1) {
            // This conflict of options is found before the streams are opened, so the message
            // number is what there is to check.
            EXPECT_EQ(o.detail, 220);
        } else {
            if (c.irc == 2) {
                // Finding nothing is a failure of the step that runs the statements: irc 2 with
                // number 90, and the output stream holds no records.
                EXPECT_EQ(o.detail, 90);
            }
            EXPECT_EQ(records(out), c.out);
        }
    }
}

// Covers what narrows or redirects the output: $NB_RESULT, the exception list in its two forms,
// simulation, and runs that write just the generate list. The runs here all succeed, so the
// streams alone tell the cases apart.
TEST_P(Select2, LimitsExceptionsAndWhatIsWritten) {
    const std::string part = t_("PARTS"), note = t_("NOTE");
    const std::string pa = "A $COID,$COMPID,PNAME,QTY";
    const std::vector<std::string> i1 = {"D LOC_SELF I1111111 !0000000", "D APPLICAT I1111111 P1111111 " + part, pa,
                                         "R I1111111|P1111111|BOLT|3"};
    const std::vector<std::string> i2 = {"D LOC_SELF I2222222 !0000000", "D APPLICAT I2222222 P2222222 " + part, pa,
                                         "R I2222222|P2222222|NUT|5"};
    variable("$SUBTRACT_LIST_STREAM", "SUB.STR");
    // One exception list serves both forms. With COI the whole of I1111111 is left out. With COMP
    // just its component P1111111 is, so the note of the same instance is still written, and the
    // entry for the instance itself excludes nothing.
    stream_of("SUB.STR", {seltest::desc("I1111111"), seltest::desc("I1111111", "P1111111", part, "SIDPART1")});
    struct Case {
        const char* what;
        std::string command;
        std::vector<std::pair<const char*, const char*>> options;
        std::string limit;  // $NB_RESULT
        std::vector<std::string> out;
        std::vector<std::string> gen = {};  // the generate list, when asked for
    };
    // In the descending case the instances still come in the order I1, I3, I4, because $COID leads
    // the ordering. TXT DESC acts within an instance, which is why N4444442 stands before
    // N4444441.
    const Case cases[] = {
        {"the first instance only", "SELECT * FROM " + part + " ;", {}, "1", i1},
        {"no limit when empty", "SELECT * FROM " + part + " ;", {}, "", [&] {
             std::vector<std::string> v = i1;
             v.insert(v.end(), i2.begin(), i2.end());
             return v;
         }()},
        {"an instance excepted", "SELECT * FROM " + part + " ;", {{"SUBTRACT_LIST", "COI"}}, "", i2},
        // The instance's own description comes with its first component that is not excepted.
        {"a component excepted",
         "SELECT * FROM " + part + " ; SELECT * FROM " + note + " ;",
         {{"SUBTRACT_LIST", "COMP"}},
         "",
         {"D LOC_SELF I1111111 !0000000", "D APPLICAT I1111111 N1111111 " + note, "A $COID,$COMPID,TXT",
          "R I1111111|N1111111|hello"}},
        {"global identification", "SELECT * FROM " + part + " WHERE QTY > 3 ;", {{"IDENTIFICATION", "GLOBAL"}}, "",
         i2},
        // Simulated: the generate list only, with every component.
        {"simulated",
         "SELECT * FROM " + part + " ;",
         {{"EXTRACT_COMPONENTS", "SIMULATE"}, {"GENERATE_LIST", "COMP"}},
         "",
         {"<open 560>"},
         {"D LOC_SELF I1111111 !0000000", "D APPLICAT I1111111 P1111111 " + part, "D LOC_SELF I2222222 !0000000",
          "D APPLICAT I2222222 P2222222 " + part}},
        // Within an instance, the rows in the order asked for.
        {"a descending order without extraction",
         "SELECT * FROM " + note + " ORDER BY TXT DESC ;",
         {{"EXTRACT_COMPONENTS", "NO"}, {"GENERATE_LIST", "COMP"}},
         "",
         {"<open 560>"},
         {"D LOC_SELF I1111111 !0000000", "D APPLICAT I1111111 N1111111 " + note, "D LOC_SELF I3333333 !0000000",
          "D APPLICAT I3333333 N3333333 " + note, "D LOC_SELF I4444444 !0000000",
          "D APPLICAT I4444444 N4444442 " + note, "D APPLICAT I4444444 N4444441 " + note}},
        {"a list of instances without extraction",
         "SELECT * FROM " + part + " ;",
         {{"EXTRACT_COMPONENTS", "NO"}, {"GENERATE_LIST", "COI"}},
         "",
         {"<open 560>"},
         {"D LOC_SELF I1111111 !0000000", "D LOC_SELF I2222222 !0000000"}},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gscxtz();
        defaults();
        for (auto [o, v] : c.options) option(o, v);
        ++k;
        const std::string out = "LIM" + std::to_string(k) + ".STR", gen = "LGEN" + std::to_string(k) + ".STR";
        variable("$CUROUTSTREAM", out);
        variable("$GENERATE_LIST_STREAM", gen);
        // An empty limit removes the variable instead of setting it to blank. Without this the "1"
        // of the first case would go on limiting the cases after it.
        if (c.limit.empty()) drop_variable("$NB_RESULT");
        else variable("$NB_RESULT", c.limit);
        ASSERT_TRUE(analyse(c.command)) << hr().service.dbcod << " " << qdbtest::first_param(hr().service);
        const Outcome o = run();
        EXPECT_EQ(o.result, 0) << o.detail << " " << qdbtest::first_param(hr().detail);
        EXPECT_EQ(o.irc, 0);
        EXPECT_EQ(records(out), c.out);
        // A case without an expected list does not look at its generate stream at all.
        if (!c.gen.empty()) {
            EXPECT_EQ(records(gen), c.gen);
        }
    }
}

// Leaves the stack below the caller full of letters, where the next call keeps its locals.
[[gnu::noinline]] void dirty_stack() {
    // volatile makes the compiler keep the writes; a plain array that nobody reads could be
    // dropped, and the stack would stay as it was.
    volatile char junk[4096];
    for (std::size_t i = 0; i < sizeof junk; ++i) junk[i] = 'X';
}

// A view name without an owner splits into blank parts, not into whatever the stack held.
TEST(SplitView, NameWithoutOwner) {
    struct Case {
        const char* name;
        const char* owner;
        const char* table;
        int olen, tlen;
    };
    // Both parts come back padded, the owner to 8 characters and the table to 18, while the
    // lengths count without padding: ENV.PARTS gives 3 and 5. Without a dot the whole name is
    // dropped and both lengths are 0.
    const Case cases[] = {{"NODOT", "        ", "                  ", 0, 0},
                          {"ENV.PARTS", "ENV     ", "PARTS             ", 3, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must stay the last call before split_view, so that the letters still lie where its
        // locals will be.
        dirty_stack();
        const qdb::sel::View v = qdb::sel::split_view(c.name);
        EXPECT_EQ(v.owner, c.owner);
        EXPECT_EQ(v.table, c.table);
        EXPECT_EQ(v.olen, c.olen);
        EXPECT_EQ(v.tlen, c.tlen);
    }
}

// Checks the routines that reorder and shorten the order array before a builder rewrites it:
// ororst, orplno and orordd. Each result is read back as the list of tables in array order.
TEST_P(Select2, OrderArrayReshaped) {
    const std::string part = t_("PARTS"), note = t_("NOTE"), lfr = t_("LFR");
    // Reads the array from its first order, wherever an earlier routine left the cursor. The
    // number of reads is taken from count once at the start, and a failing read cuts the list
    // short, which the comparison then shows.
    auto objects = [] {
        std::vector<std::string> v;
        rec().apio.cur = 1;
        for (int n = rec().apio.count; n > 0; --n) {
            qdb::cmd::Order o;
            int e = 0;
            if (!qdb::sel::read_order(o, &e)) break;
            v.push_back(o.objet);
        }
        return v;
    };
    // The order with the longest condition leads; of equal ones the first stays first.
    ASSERT_TRUE(analyse("SELECT * FROM " + note + " ; SELECT * FROM " + lfr + " WHERE $COMPID_FATHER = 'P1111111' ; " +
                        "SELECT * FROM " + part + " WHERE QTY > 3 ;"));
    int ier = -1;
    EXPECT_EQ(ororst(&ier), 0);
    EXPECT_EQ(ier, 0);
    // This is not a full sort. The command gives note, lfr, part; the condition on lfr is the
    // longest, so lfr moves to the front and the others keep their order, with note still before
    // part although part has a condition and note has none.
    EXPECT_EQ(objects(), (std::vector<std::string>{lfr, note, part}));
    // Calling it again on an array that is already in order changes nothing.
    EXPECT_EQ(ororst(&ier), 0);
    EXPECT_EQ(objects(), (std::vector<std::string>{lfr, note, part}));
    // The long-field relation's order taken out; a deletion past the end refused.
    EXPECT_EQ(orplno(&ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(objects(), (std::vector<std::string>{note, part}));
    // Two orders are left, counted from 1: deleting the third answers 100, deleting the second
    // leaves just the note.
    const int past = 3, last = 2;
    orordd(&past, &ier);
    EXPECT_EQ(ier, 100);
    orordd(&last, &ier);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(objects(), (std::vector<std::string>{note}));
    ASSERT_TRUE(analyse("SELECT * FROM " + part + " ;"));
    EXPECT_EQ(ororst(&ier), 0);
    // A command that does not name the relation is left as it is, and that is no error.
    EXPECT_EQ(orplno(&ier), 0);
    EXPECT_EQ(objects(), (std::vector<std::string>{part}));
}

// Pins the exact statement each builder makes from the analysed orders. A change in spacing, alias
// or clause order shows here before it shows as a wrong selection.
TEST_P(Select2, StatementsOfTheTraversal) {
    const std::string p = t_("PARTS"), n = t_("NOTE");
    // The driver texts (as the driver lays them out) without their quotes, the owner written as E.
    auto texts = [&] {
        std::vector<std::string> v;
        rec().apio.cur = 1;
        for (int k = rec().apio.count; k > 0; --k) {
            qdb::cmd::Order o;
            int e = 0;
            if (!qdb::sel::read_order(o, &e)) break;
            std::string t;
            for (char c : o.text)
                if (c != '"') t += c;
            // Replaces the owner and keeps the dot, so the table that t_() names for PARTS reads
            // E.PARTS on either backend.
            for (std::size_t at; (at = t.find(env_ + ".")) != std::string::npos;) t.replace(at, env_.size(), "E");
            // In these cases the flag is Y when the command gave the order a condition of its own
            // and N when it did not, even if the builder added a WHERE to tie it to the driving
            // order. The relation's order added by orplye carries A.
            v.push_back(t + " [" + o.flag + "]");
        }
        return v;
    };
    using Builder = int (*)(const int*, int*);
    struct Case {
        const char* what;
        Builder builder;
        // With 0 the select list holds the two keys and the ordering expressions; with 1 it is the
        // whole row.
        int extract;
        std::string command;
        std::vector<std::string> statements;
    };
    // In the EXISTS and join forms T1 is the order's own table and T2 the driving one, tied to it
    // by $COID. The orderings begin with $COID so that rows of one instance stay together. For all
    // components the condition moves into a subquery on $COID: QTY > 3 then picks instances, and a
    // part of such an instance with a smaller QTY is selected as well.
    const Case cases[] = {
        {"one order by exists", ortrse, 0, "SELECT * FROM " + p + " WHERE QTY > 3 ;",
         {"SELECT $COID , $COMPID FROM E.PARTS T1 WHERE ( QTY > 3 ) ORDER BY $COID [Y]"}},
        {"one order without condition by join", ortrsj, 0, "SELECT * FROM " + p + " ;",
         {"SELECT T1.$COID , T1.$COMPID FROM E.PARTS T1 ORDER BY T1.$COID [N]"}},
        {"the second order by exists", ortrse, 0, "SELECT * FROM " + p + " WHERE QTY > 3 ; SELECT * FROM " + n + " ;",
         {"SELECT $COID , $COMPID FROM E.PARTS T1 WHERE ( QTY > 3 ) ORDER BY $COID [Y]",
          "SELECT $COID , $COMPID FROM E.NOTE T1 WHERE EXISTS ( SELECT $COID FROM E.PARTS T2 WHERE ( QTY > 3 ) AND "
          "T1.$COID = T2.$COID ) ORDER BY $COID [N]"}},
        // The names before a comparison qualified; a name before IN is not.
        {"the second order by join", ortrsj, 0,
         "SELECT * FROM " + p + " WHERE QTY > 3 AND PNAME = 'NUT' ; SELECT * FROM " + n + " WHERE TXT IN ('one') ;",
         {"SELECT T1.$COID , T1.$COMPID FROM E.PARTS T1 WHERE ( T1.QTY > 3 AND T1.PNAME = 'NUT' ) ORDER BY "
          "T1.$COID [Y]",
          "SELECT T1.$COID , T1.$COMPID FROM E.NOTE T1 , E.PARTS T2 WHERE ( TXT IN ( 'one' ) ) AND ( T2.QTY > 3 AND "
          "T2.PNAME = 'NUT' ) AND ( T1.$COID = T2.$COID ) ORDER BY T1.$COID [Y]"}},
        // A literal before a comparison is no column: it stays unqualified.
        {"a literal first by join", ortrsj, 0, "SELECT * FROM " + p + " WHERE 'NUT' = PNAME ;",
         {"SELECT T1.$COID , T1.$COMPID FROM E.PARTS T1 WHERE ( 'NUT' = PNAME ) ORDER BY T1.$COID [Y]"}},
        // The select list takes the ordering's expressions, not its directions.
        {"a descending order by exists", ortrse, 0, "SELECT * FROM " + p + " ORDER BY QTY DESC , PNAME ASC ;",
         {"SELECT $COID , $COMPID , QTY , PNAME FROM E.PARTS T1 ORDER BY $COID , QTY DESC , PNAME ASC [N]"}},
        {"a descending order by join", ortrsj, 0, "SELECT * FROM " + p + " ORDER BY QTY DESC ;",
         {"SELECT T1.$COID , T1.$COMPID , T1.QTY FROM E.PARTS T1 ORDER BY T1.$COID , T1.QTY DESC [N]"}},
        {"whole rows by exists", ortrse, 1, "SELECT * FROM " + p + " ;",
         {"SELECT * FROM E.PARTS T1 ORDER BY $COID [N]"}},
        {"all components", ortral, 0, "SELECT * FROM " + p + " WHERE QTY > 3 ; SELECT * FROM " + n + " ;",
         {"SELECT $COID , $COMPID FROM E.PARTS WHERE $COID IN ( SELECT $COID FROM E.PARTS WHERE QTY > 3 ) ORDER "
          "BY $COID [Y]",
          "SELECT $COID , $COMPID FROM E.NOTE WHERE $COID IN ( SELECT $COID FROM E.NOTE ) AND $COID IN ( SELECT "
          "$COID FROM E.PARTS WHERE QTY > 3 ) ORDER BY $COID [N]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(analyse(c.command));
        int ier = -1;
        // The builders take the first order as the driving one, so ororst has to run before them,
        // as it does in gspse2.
        ororst(&ier);
        c.builder(&c.extract, &ier);
        EXPECT_EQ(ier, 0) << hr().service.dbcod << " " << qdbtest::first_param(hr().service);
        EXPECT_EQ(texts(), c.statements);
    }
    // The long-field relation's order follows the driving selection; a second call adds nothing.
    ASSERT_TRUE(analyse("SELECT * FROM " + p + " WHERE QTY > 3 ;"));
    int ier = -1;
    const int no = 0;
    // ortral leaves the driving condition behind, and orplye puts it into the relation's
    // statement. Called alone, orplye would have no such condition to follow.
    ortral(&no, &ier);
    orplye(&no, &ier);
    EXPECT_EQ(ier, 0);
    orplye(&no, &ier);
    const std::vector<std::string> got = texts();
    // A fatal check, because the next line reads the second element.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1], "SELECT $COID , $COMPID FROM E.LFR WHERE $COID IN ( SELECT $COID FROM E.PARTS WHERE QTY > 3 ) "
                      "ORDER BY $COID [A]");
}

// The command's trace at its routine level 2: each call announced with its step number, each option
// read with its value; and the traversal's steps.
TEST_P(Select2, StepsAreTraced) {
    // lines need not be the whole trace: the join case leaves out steps that gspse2 does announce.
    // What is listed has to come in this order, and a star stands for text that varies.
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> options;
        std::vector<std::string> lines;
        bool join = false;
        const char* where = "";
    };
    const std::string appel = "GSPSE2  -";
    std::vector<std::string> options;
    // The same order as the flag table in gspse2; each option gives two lines, the announced call
    // and then the value read.
    for (const char* o : {"PROCESS_COMPONENTS", "PROCESS_LF_RELATIONS", "PROCESS_LONG_FIELDS", "EXTRACT_COMPONENTS",
                          "DENY_BLANK_CONSTRAINT_IF_NOT_EXIST"}) {
        options.push_back(appel + "001- APPEL GSARCO");
        options.push_back(appel + "001- " + o + " *");
    }
    const auto with = [&](std::vector<std::string> tail) {
        std::vector<std::string> v = options;
        v.insert(v.end(), tail.begin(), tail.end());
        return v;
    };
    // The step numbers show the path taken: 013 when the relation is left out, 017 for the join,
    // 018 for EXISTS, 015 and 016 for all components, 019 for the relation. With long fields but
    // no extraction the trace ends at 007.
    const Case cases[] = {
        {"exists traversal", {},
         with({appel + "001- APPEL GSARCO", appel + "008- APPEL GSSTRO", appel + "009- APPEL GSSTRO",
               appel + "010- APPEL ORSPAR", appel + "010- SUBTRAC_LIST:*", appel + "013- APPEL ORPLNO",
               "ORPLNO  -002- OBJREL=<*", "ORPLNO  -004- APPEL GSORDR", appel + "014- APPEL ORORST",
               appel + "018- APPEL ORTRSE", "ORTRSE  -001- APPEL GSORDR", "ORTRSE  -01.1- SEARAD=*",
               "ORTRSE  -003- VUENAM=*", "ORTRSE  -005- APPEL DBTKLD", appel + "020- APPEL ORTRDA",
               "ORTRDA  -007- APPEL DBDECT", "ORTRDA  -007- RC(DBDECT)=" + qdb::fmt_i(0, 11),
               "ORTRDA  -13.1 APPEL DBFTCH:", "ORTRDA  -13.3 ORCRDA: NRESULT:=*"})},
        {"join traversal", {}, with({appel + "014- APPEL ORORST", appel + "017- APPEL GSTRSJ", appel + "020- APPEL ORTRDA"}),
         true},
        {"all components with the relation", {{"PROCESS_COMPONENTS", "ALL"}, {"PROCESS_LF_RELATIONS", "YES"}},
         with({appel + "014- APPEL ORORST", appel + "015- APPEL ORTRAL", "ORTRAL  -002- CRKCOP=" + qdb::fmt_i(0, 11),
               "ORTRAL  -005- APPEL DBTKLD", appel + "016- APPEL ORPCAL", appel + "019- APPEL ORPLYE",
               appel + "020- APPEL ORTRDA"}),
         false, " WHERE QTY > 3"},
        {"long fields without extraction", {{"EXTRACT_COMPONENTS", "NO"}, {"PROCESS_LONG_FIELDS", "YES"}},
         with({appel + "007- ERREUR "})},
        // The descriptor area around the long field's step, at the writer's level 3.
        {"long fields", {{"PROCESS_LONG_FIELDS", "YES"}},
         with({appel + "020- APPEL ORTRDA", "ORCRDA: AVANT GSPELG;", "ORCRDA: APRES GSPELG;"})},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::decl::load_text(std::string("[VLKQLM]\nVLKQLM.SELECT_JOIN LOGICAL ") + (c.join ? ".TRUE." : ".FALSE.") + "\n");
        gscxtz();
        defaults();
        for (auto [o, v] : c.options) option(o, v);
        variable("$CUROUTSTREAM", "S2TR" + std::to_string(++k) + ".STR");
        // Each routine's trace level is read from a variable of its own name, so these have to be
        // set before the run and dropped after it.
        variable("GSPSE2", "2");
        for (const char* r : {"ORTRDA", "ORTRSE", "ORPLNO", "ORTRAL"}) variable(r, "2");
        variable("ORCRDA", "3");
        ASSERT_TRUE(analyse("SELECT * FROM " + t_("PARTS") + c.where + " ;"));
        std::vector<std::string> got;
        // Takes the place of the normal output and keeps lines of the routines under test. The
        // previous sink is handed back after the run.
        auto prev = qdb::set_output_sink([&](int, std::string_view l) {
            for (const char* r : {"GSPSE2  -", "ORTRDA  -", "ORTRSE  -", "ORPLNO  -", "ORCRDA: ", "ORTRAL  -"})
                if (l.starts_with(r)) got.emplace_back(l);
            return true;
        });
        // The global level is raised after analyse() and lowered right after the run, so that the
        // trace covers the command alone.
        qdb::areas().dbtrac.level = 1;
        run();
        qdb::areas().dbtrac.level = 0;
        qdb::set_output_sink(std::move(prev));
        drop_variable("GSPSE2");
        for (const char* r : {"ORTRDA", "ORTRSE", "ORPLNO", "ORCRDA", "ORTRAL"}) drop_variable(r);
        qdbtest::expect_in_order(got, c.lines);
    }
}

// The all-components builders and the traversal's routines write their trace on the standard
// output whatever unit was chosen.
TEST_P(Select2, AllComponentsBuildersTraceOnTheStandardOutput) {
    using Builder = int (*)(const int*, int*);
    for (Builder builder : {ortral, orpcal}) {
        // Analysed again for each builder, because the one before has rewritten the order array.
        ASSERT_TRUE(analyse("SELECT * FROM " + t_("PARTS") + " ;"));
        int ier = -1;
        ororst(&ier);
        // A unit other than 6, so that finding 6 afterwards shows the builder itself set it.
        qdb::areas().dbtrac.unit = 12;
        const int no = 0;
        builder(&no, &ier);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(qdb::areas().dbtrac.unit, 6);
    }
    const int one = 1, ncol = 1, len = 8;
    int ier = 0;
    // Called just for their effect on the trace unit; whatever they answer in ier is not looked
    // at.
    for (const auto& routine : std::vector<std::function<void()>>{[&] { ortrdi(&one, &ier); },
                                                                   [&] { ordbca(&one, &ncol, &len, &ier); },
                                                                   [&] { orddca(&one, &ier, nullptr); }}) {
        // Set again for each routine: the one before left 6, and the check would then hold without
        // the next routine doing anything.
        qdb::areas().dbtrac.unit = 12;
        routine();
        EXPECT_EQ(qdb::areas().dbtrac.unit, 6);
    }
}

// A condition of a command keeps to its own place in the statements: one that closes a parenthesis
// it did not open could otherwise undo the clause that ties an order to the driving one.
TEST_P(Select2, ConditionsStayWithinTheirPlace) {
    const std::string p = t_("PARTS"), n = t_("NOTE");
    using Builder = int (*)(const int*, int*);
    struct Case {
        const char* what;
        std::string tail;  // after "SELECT * FROM PARTS"
        bool refused;
    };
    // The builders put a condition between parentheses. The first one would become ( QTY > 3 ) OR
    // ( 1 = 1 ), followed by AND and the tie on $COID; AND binds tighter than OR, so parts with
    // QTY > 3 would pass untied. The parentheses balance in total, so counting them is not enough:
    // the depth falls from 0 to -1 at the first closing one. Those inside a literal do not count,
    // and a doubled quote does not end the literal.
    const Case cases[] = {
        {"a parenthesis closed early", " WHERE QTY > 3 ) OR ( 1 = 1 ;", true},
        {"closed early and reopened", " WHERE QTY > 3 ) OR ( QTY < 1 ) OR ( 1 = 1 ;", true},
        {"nested parentheses", " WHERE ( QTY > 3 OR ( QTY < 1 ) ) ;", false},
        {"a parenthesis quoted", " WHERE PNAME <> ')' ;", false},
        {"a doubled quote", " WHERE PNAME <> 'a'')' ;", false},
    };
    const int no = 0;
    // The three builders place the condition in different ways, as EXISTS, join and IN, so each
    // one is held to the same rule.
    for (Builder builder : {ortrse, ortrsj, ortral}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // The condition is the longer one, so the part's order drives.
            ASSERT_TRUE(analyse("SELECT * FROM " + n + " ; SELECT * FROM " + p + c.tail));
            int ier = -1;
            ororst(&ier);
            // Cleared after ororst, so that a code found below comes from the builder.
            hr().service.dbcod = 0;
            builder(&no, &ier);
            if (c.refused) {
                EXPECT_NE(ier, 0);
                EXPECT_NE(hr().service.dbcod, 0);
                // Nothing rewritten: the driving order still holds the command's own text.
                rec().apio.cur = 1;
                qdb::cmd::Order o;
                int e = 0;
                ASSERT_TRUE(qdb::sel::read_order(o, &e));
                EXPECT_GT(o.searln, 0);
            } else {
                EXPECT_EQ(ier, 0) << hr().service.dbcod << " " << qdbtest::first_param(hr().service);
            }
        }
    }
    // Through the command: refused, nothing written.
    host::decl::load_text("[VLKQLM]\nVLKQLM.SELECT_JOIN LOGICAL .FALSE.\n");
    gscxtz();
    defaults();
    variable("$CUROUTSTREAM", "S2BREAK.STR");
    ASSERT_TRUE(analyse("SELECT * FROM " + n + " ; SELECT * FROM " + p + " WHERE QTY > 3 ) OR ( 1 = 1 ;"));
    const Outcome o = run();
    // gspse2 does not look at the builder's own status, so the refusal has to reach its caller as
    // a failed step, with irc 2.
    EXPECT_EQ(o.irc, 2);
    EXPECT_EQ(o.result, 1);
    // An empty list means that the stream could be read and held no records.
    EXPECT_EQ(records("S2BREAK.STR"), std::vector<std::string>{});
}

// The driving condition an all-components command leaves behind is not carried into the next
// command: the long-field relation's rows of that one follow its own selection.
TEST_P(Select2, NextCommandStartsFromItsOwnSelection) {
    const std::string part = t_("PARTS"), lfr = t_("LFR");
    host::decl::load_text("[VLKQLM]\nVLKQLM.SELECT_JOIN LOGICAL .FALSE.\n");
    gscxtz();
    defaults();
    option("PROCESS_COMPONENTS", "ALL");
    option("PROCESS_LF_RELATIONS", "YES");
    variable("$CUROUTSTREAM", "S2ALL.STR");
    // QTY > 3 chooses I2222222, which has no row in the relation. If this condition were still in
    // force for the next command, L1111111 of I1111111 would be missing from its output.
    ASSERT_TRUE(analyse("SELECT * FROM " + part + " WHERE QTY > 3 ;"));
    Outcome o = run();
    ASSERT_EQ(o.irc, 0) << o.detail;
    // Back to the selected components, which takes another builder. PROCESS_LF_RELATIONS stays YES
    // from the first command, so the second one adds the relation's order again.
    option("PROCESS_COMPONENTS", "SELECTED");
    variable("$CUROUTSTREAM", "S2NEXT.STR");
    ASSERT_TRUE(analyse("SELECT * FROM " + part + " ;"));
    o = run();
    ASSERT_EQ(o.irc, 0) << o.detail;
    const std::vector<std::string> expected = {
        "D LOC_SELF I1111111 !0000000",
        "D APPLICAT I1111111 P1111111 " + part,
        "A $COID,$COMPID,PNAME,QTY",
        "R I1111111|P1111111|BOLT|3",
        "D LGFLDREL I1111111 L1111111 " + lfr,
        "A $COID,$COMPID,$COMPID_FATHER,$CUR_ACC_MET,$CUR_ACC_MET_DATA",
        "R I1111111|L1111111|P1111111|DBLFAIX|BIN PATH LF1",
        "D LOC_SELF I2222222 !0000000",
        "D APPLICAT I2222222 P2222222 " + part,
        "A $COID,$COMPID,PNAME,QTY",
        "R I2222222|P2222222|NUT|5"};
    EXPECT_EQ(records("S2NEXT.STR"), expected);
}

// The site's exit naming the information table of every long field.
std::string info_owner;
// Fills both names padded with blanks to their fixed lengths, 8 for the owner and 18 for the
// table, and returns 0 whatever the method.
int info_table(const char*, const char*, const int*, char* owner, char* table, qdb::Dbca*, std::size_t, std::size_t) {
    qdb::put_fixed(owner, 8, info_owner);
    qdb::put_fixed(table, 18, "LFINFO");
    return 0;
}

// A stored method is looked up as the value it is: its quotes do not change the statement.
TEST_P(Select2, InformationRowOfAMethodWithQuotes) {
    info_owner = env_;
    host::binder::register_routine("HMQ01L", "SITEQI", reinterpret_cast<void*>(&info_table));
    // The fixed-length names are temporaries; they live until the end of the whole call
    // expression, so the pointers hold while the routine runs.
    dbpsym(qdb::fixed("ORQILF", 18).data(), "HMQ01L  ", qdb::fixed("SITEQI", 8).data(), 18, 8, 8);
    struct Case {
        const char* method;
        const char* note;  // the row's NOTE, empty when none is found
    };
    // The first method is stored with its quotes and must find its own row. The second is not
    // stored: if its quote ended the literal, the rest would become OR '1' and could match other
    // rows, so finding nothing shows that it was compared as one value.
    for (const Case& c : {Case{"X' OR '1", "quoted"}, Case{"Y' OR '1", ""}, Case{"DBLFAIX ", "plain"}}) {
        SCOPED_TRACE(c.method);
        qdb::sel::HostBlock info(32760);
        char* r = info.data();
        std::memcpy(r, "DBDA", 4);
        std::memcpy(r + 16, "LFDA    ", 8);
        // The block's length is kept big-endian at offset 4 and starts at 288, the size of the
        // fixed part. information_row appends the row behind it and raises the length, so the
        // row's text is what lies between 288 and the new length.
        host::store_be32(r + 4, 288);
        qdb::sel::information_row(r, c.method, "D1", 2);
        const std::string got(r + 288, host::load_be32(r + 4) - 288);
        if (*c.note) {
            EXPECT_NE(got.find(c.note), std::string::npos);
            // The note of the other stored row must not appear, which shows that one row was
            // picked and not several.
            EXPECT_EQ(got.find(*c.note == 'q' ? "plain" : "quoted"), std::string::npos);
        } else {
            // No row found leaves the length at its starting value.
            EXPECT_EQ(host::load_be32(r + 4), 288u);
        }
    }
    dbesym();
    // The routine table outlives the test, so the module is taken out again; otherwise later tests
    // could still reach this exit.
    host::binder::unregister_module("HMQ01L");
}

// Each TEST_P above runs twice, once for each dialect. SplitView is a plain TEST and runs once,
// since it needs no database.
INSTANTIATE_TEST_SUITE_P(Backends, Select2, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
