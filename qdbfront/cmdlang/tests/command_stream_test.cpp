// Command streams through the module, on SQLite and on PostgreSQL: declared on a labelled area,
// fetched command by command with EXPAND macros expanded from the database, each executed, and
// closed; a refused command is reported and the stream goes on with the next one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "qdbfront/cmdlang/tests/structure_fixture.h"
#include "qdbfront/runtime/internal.h"
#include "host/dbdriver/state.h"
#include "qdbfront/sql/tests/connected_fixture.h"

namespace {

using qdb::Dbca;

using Entry = int(const char*, Dbca*, Dbca*, std::size_t);
using LabD = int(const char*, Dbca*, std::size_t);
using SvRe = int(char*, const char*, const int*, char*, const int*, int*, Dbca*, std::size_t, std::size_t,
                 std::size_t);
using SvGp = int(const char*, char*, Dbca*, std::size_t, std::size_t);
// All six stream entries share one signature: the stream name, a summary area, a detail area and
// the name's length passed last. That is why call() can take any of them and a test can loop over
// several.
const host::Bound<Entry> dbxdec_stream{"QDBFRONT", "DBXDEC"};
const host::Bound<Entry> dbxfet_stream{"QDBFRONT", "DBXFET"};
const host::Bound<Entry> dbxexe_stream{"QDBFRONT", "DBXEXE"};
const host::Bound<Entry> dbxeye_stream{"QDBFRONT", "DBXEYE"};
const host::Bound<Entry> dbxclo_stream{"QDBFRONT", "DBXCLO"};
const host::Bound<Entry> dbxdes_stream{"QDBFRONT", "DBXDES"};
const host::Bound<LabD> dblabd_stream{"QDBFRONT", "DBLABD"};
const host::Bound<SvRe> dbsvre_stream{"QDBFRONT", "DBSVRE"};
const host::Bound<SvGp> dbsvgp_stream{"QDBFRONT", "DBSVGP"};

// Outcome of one entry: summary is the code of the first area, detail the code of the second, and
// param the first parameter of the second area.
struct Result {
    int summary;
    int detail;
    std::string param;
};

// Fixture whose helpers record what a test leaves behind: bind() notes each label with its
// storage, declare() and close() keep the list of streams still open, and TearDown() releases
// both.
class Streams : public qdbtest::Connected {
protected:
    // The doubled quotes are SQL escapes, so M2 is stored as EXPAND 'SELECT ... WHERE MACRO_NAME =
    // 'M1' ' ;; with single ones. M1 yields two commands, M2 yields M1, and LOOP selects its own
    // text again.
    void SetUp() override {
        QDB_CONNECT(
            cmdtest::kStructureSchema +
            "CREATE TABLE &ENV.NUMS (N INTEGER);\n"
            "CREATE TABLE &ENV.MACRO_LIST (MACRO_NAME CHAR(27), MACRO_TEXT VARCHAR(2000));\n"
            "INSERT INTO &ENV.MACRO_LIST VALUES ('M1', "
            "'EXECUTE IMMEDIATE INSERT INTO &ENV.NUMS VALUES (7) ;; EXECUTE IMMEDIATE COMMIT WORK ;;');\n"
            "INSERT INTO &ENV.MACRO_LIST VALUES ('M2', 'EXPAND ''SELECT MACRO_TEXT FROM &ENV.MACRO_LIST "
            "WHERE MACRO_NAME = ''M1'' '' ;;');\n"
            "INSERT INTO &ENV.MACRO_LIST VALUES ('LOOP', 'EXPAND ''SELECT MACRO_TEXT FROM &ENV.MACRO_LIST "
            "WHERE MACRO_NAME = ''LOOP'' '' ;;');\n");
    }
    // The order matters: streams are closed while their command text still exists, then the labels
    // go, and the connection ends last because the earlier steps call the module. Close results
    // are ignored here.
    void TearDown() override {
        for (const std::string& s : declared_) {
            Dbca a{}, b{};
            dbxclo_stream(s.data(), &a, &b, s.size());
        }
        // Each label is dropped before its storage is freed, so that no label is left pointing at
        // released text.
        for (auto& [name, at] : labels_) {
            Dbca x{};
            dblabd_stream(name.data(), &x, 18);
            host::arena_free(at);
        }
        Connected::TearDown();
    }
    // Binds a label to the command text; the stream is declared under ":" and the label's name.
    void bind(const std::string& name, const std::string& text) {
        // The text is copied without a terminator; its extent is known only from the length handed
        // to dblabw.
        const host::A32 at = host::arena_alloc(text.size() + 1);
        std::memcpy(host::ptr(at), text.data(), text.size());
        // A label name takes 18 characters including the colon, while call() pads a stream name to
        // 19. The padded form is what labels_ keeps, so TearDown() can pass it on as it is.
        const std::string n = qdb::fixed(":" + name, 18);
        const int len = int(text.size());
        Dbca x{};
        dblabw(n.data(), host::ptr(at), &len, &x, 18);
        ASSERT_EQ(x.dbcod, 0);
        labels_.emplace_back(n, at);
    }
    // Pads the name to 19 characters and starts from two zeroed areas, so the codes returned come
    // from this call and not from an earlier one.
    Result call(const host::Bound<Entry>& e, const std::string& stream) {
        const std::string s = qdb::fixed(stream, 19);
        Dbca a{}, b{};
        e(s.data(), &a, &b, s.size());
        return {a.dbcod, b.dbcod, qdbtest::first_param(b)};
    }
    Result declare(const std::string& stream) {
        const Result r = call(dbxdec_stream, stream);
        // Only an accepted declare is recorded. A refused second declare of the same name
        // therefore adds no duplicate, and TearDown() closes each stream once.
        if (r.summary == 0) declared_.push_back(qdb::fixed(stream, 19));
        return r;
    }
    Result close(const std::string& stream) {
        const Result r = call(dbxclo_stream, stream);
        // The name is forgotten only when the close succeeded; otherwise TearDown() tries again.
        // It must be padded as in declare() to match.
        if (r.summary == 0) std::erase(declared_, qdb::fixed(stream, 19));
        return r;
    }
    // The N of the rows of NUMS, in order.
    std::vector<long> rows() {
        // Reads through the driver directly instead of a command stream, so checking the table
        // does not disturb the current command.
        auto& d = qdb::drv::driver();
        qdb::drv::DbError e;
        // The table is named differently on each backend. For an environment E it is "E"."NUMS" on
        // PostgreSQL, schema and table, but "E.NUMS" on SQLite, a single quoted name with the dot
        // inside.
        const std::string q = GetParam() == qdbtest::Dialect::Postgres
                                  ? "SELECT \"N\" FROM \"" + env_ + "\".\"NUMS\" ORDER BY 1"
                                  : "SELECT N FROM \"" + env_ + ".NUMS\" ORDER BY 1";
        auto st = d.be->prepare(q, 0, e);
        std::vector<long> out;
        if (!st) {
            // A fatal assertion cannot be used in a function that returns a value, so the failure
            // is recorded and an empty list returned.
            ADD_FAILURE() << e.message;
            return out;
        }
        st->execute({}, e);
        while (st->fetch(e) == qdb::drv::Rc::Ok) out.push_back(long(st->column(0).i));
        st->close();
        return out;
    }
    // A variable of the global pool of type "GL__".
    std::string global(const std::string& name) {
        char pool[27];
        Dbca x{};
        // The first call turns the pool type into a 27-character pool name, which the second needs
        // to read the variable. Neither buffer is treated as terminated; lr gives the value's
        // length. A failed read comes back as the code in angle brackets, so a mismatch shows the
        // reason.
        dbsvgp_stream("GLOBAL", pool, &x, 6, 27);
        char value[1024];
        const int ln = int(name.size()), lm = 1024;
        int lr = 0;
        dbsvre_stream(pool, name.data(), &ln, value, &lm, &lr, &x, 27, name.size(), sizeof value);
        return x.dbcod == 0 ? std::string(value, std::size_t(lr)) : "<" + std::to_string(x.dbcod) + ">";
    }

    // Padded label name and the arena address of its text, which must stay allocated while the
    // label is bound.
    std::vector<std::pair<std::string, host::A32>> labels_;
    // Padded names of the streams declared and not yet closed.
    std::vector<std::string> declared_;
};

TEST_P(Streams, CommandsRunOneAfterTheOtherAndAFailureLetsTheStreamGoOn) {
    const std::string e = env_;
    // A single ";" separates sub-commands and ";;" ends a command. The literals join into one text
    // of 15 commands.
    bind("CMDS",
         "SET GLOBAL_AUTOCOMMIT (ON) ; ASSIGN '5' TO GLOBAL_NUM ;;"
         "EXECUTE IMMEDIATE INSERT INTO " + e + ".NUMS VALUES (1) ;;"
         "FROBNICATE ;;"
         "EXECUTE IMMEDIATE INSERT INTO " + e + ".NUMS VALUES (&NUM) ;;"
         "EXECUTE IMMEDIATE INSERT INTO " + e + ".NUMS VALUES (&UNDEFINED) ;;"
         "COMMIT WORK ;;"
         "EXPAND 'SELECT MACRO_TEXT FROM " + e + ".MACRO_LIST WHERE MACRO_NAME = 'M2' ' ;;"
         "DELETE ;;"
         "SELECT * FROM " + e + ".T ;;"
         "SET EXTRACT_COMPONENTS (NO) ; SELECT * FROM " + e + ".NONE ;;"
         "SET EXTRACT_COMPONENTS (NO) ; SELECT * FROM " + e + ".V WHERE N = 1 ;;"
         "SET IF_SELECT_FAILS (NEXT_COMP) ; SELECT * FROM " + e + ".T ;;"
         "EXECUTE IMMEDIATE INSERT INTO " + e + ".NUMS VALUES (9) ; ROLLBACK WORK ;;"
         "EXECUTE IMMEDIATE INSERT INTO " + e + ".NUMS VALUES (9) ;;"
         "ROLLBACK WORK ;;");
    ASSERT_EQ(declare(":CMDS").summary, 0);
    struct Expect {
        const char* what;
        int summary;
        int detail;
        std::string param;
    };
    // One entry for each successful fetch, in stream order. The text has 15 commands, but the
    // EXPAND is never seen itself: M2 leads to M1, whose two commands take its place, which makes
    // 16.
    const Expect expected[] = {
        {"options and variables", 0, 0, ""},
        {"a statement", 0, 0, ""},
        {"an unknown command word", 10, 312, "FROBNICATE"},
        {"a statement with a global variable", 0, 0, ""},
        {"an undefined variable", 10, 750, "UNDEFINED"},
        {"COMMIT WORK", 0, 0, ""},
        {"the first command of a macro within a macro", 0, 0, ""},
        {"the second command of the macro", 0, 0, ""},
        {"DELETE without its force list", 10, 240, "FORCE_LIST"},
        {"SELECT2 without an output stream", 10, 715, "$CUROUTSTREAM"},
        {"SELECT2 on a table of no component type", 10, 905, e + ".NONE"},
        // T holds no instance: nothing selected, or the backend refuses the missing identifier columns.
        {"SELECT2 on a table without instances", 10, -1, ""},
        {"an option value the table refuses", 10, 220, "NEXT_COMP"},
        {"two procedures in one command", 10, 380, "ROLLBACK"},
        {"a statement", 0, 0, ""},
        {"ROLLBACK WORK", 0, 0, ""},
    };
    // The fetch has to succeed even for commands that are refused, since these refusals come from
    // the execute. The loop going on after each one shows that a failure does not stop the stream.
    for (const Expect& x : expected) {
        ASSERT_EQ(call(dbxfet_stream, ":CMDS").summary, 0) << x.what;
        const Result r = call(dbxexe_stream, ":CMDS");
        EXPECT_EQ(r.summary, x.summary) << x.what;
        // A negative detail in the table means that any nonzero code will do, because the backends
        // fail differently; the parameter is then not compared.
        if (x.detail < 0) {
            EXPECT_NE(r.detail, 0) << x.what;
            continue;
        }
        EXPECT_EQ(r.detail, x.detail) << x.what;
        EXPECT_EQ(r.param, x.param) << x.what;
    }
    // Past the last command the fetch gives summary 40 with detail 0, which sets the end apart
    // from a refusal, where summary is 10.
    const Result end = call(dbxfet_stream, ":CMDS");
    EXPECT_EQ(end.summary, 40);
    EXPECT_EQ(end.detail, 0);
    // 1 and 5 were kept by COMMIT WORK, 5 being the value put in for &NUM, and 7 by the commit
    // inside M1. Neither 9 remains: the first belonged to a refused command, the second was rolled
    // back.
    EXPECT_EQ(rows(), (std::vector<long>{1, 5, 7}));
    // ASSIGN named the variable GLOBAL_NUM, yet it is stored in the global pool as NUM: the prefix
    // selects the pool.
    EXPECT_EQ(global("NUM"), "5");
    EXPECT_EQ(close(":CMDS").summary, 0);
}

// Each kind of misuse has its own detail code: 983 for a blank name, 981 for a stream already
// declared, 982 for one not declared, 985 for one without the current command, and 984 when no
// slot is left.
TEST_P(Streams, EntriesRefuseStreamsNotDeclaredOrNotCurrent) {
    bind("A", "COMMIT WORK ;;");
    bind("B", "COMMIT WORK ;;");
    EXPECT_EQ(declare(std::string(19, ' ')).detail, 983);
    ASSERT_EQ(declare(":A").summary, 0);
    const Result twice = declare(":A");
    EXPECT_EQ(twice.summary, 10);
    EXPECT_EQ(twice.detail, 981);
    EXPECT_EQ(twice.param, ":A");
    ASSERT_EQ(declare(":B").summary, 0);
    // Executing before a fetch, then after a fetch from another stream.
    EXPECT_EQ(call(dbxexe_stream, ":A").detail, 985);
    // There is one current command for all streams. Fetching from :B makes its command current, so
    // :A is still refused while :B is accepted.
    ASSERT_EQ(call(dbxfet_stream, ":B").summary, 0);
    EXPECT_EQ(call(dbxexe_stream, ":A").detail, 985);
    EXPECT_EQ(call(dbxeye_stream, ":B").summary, 0);
    for (const auto& e : {dbxfet_stream, dbxexe_stream, dbxclo_stream}) {
        const Result r = call(e, ":NONE");
        EXPECT_EQ(r.summary, 10);
        EXPECT_EQ(r.detail, 982);
        EXPECT_EQ(r.param, ":NONE");
    }
    // A stream that cannot be opened leaves its slot free.
    const Result missing = declare(":NOLABEL");
    EXPECT_EQ(missing.summary, 10);
    EXPECT_NE(missing.detail, 0);
    // Six command streams at most.
    for (const char* n : {"C", "D", "E", "F"}) {
        bind(n, "COMMIT WORK ;;");
        ASSERT_EQ(declare(std::string(":") + n).summary, 0) << n;
    }
    bind("G", "COMMIT WORK ;;");
    const Result seventh = declare(":G");
    EXPECT_EQ(seventh.detail, 984);
    EXPECT_EQ(seventh.param, " 10");
    // Closing one stream makes room at once: the declare of :G that was just refused now succeeds
    // with the same label.
    EXPECT_EQ(close(":A").summary, 0);
    EXPECT_EQ(declare(":G").summary, 0);
}

TEST_P(Streams, MacrosThatExpandToNothingOrFailAreRefused) {
    const std::string e = env_;
    // The blank and quote after 'NONE' balance the quotes: the text reads as two quoted stretches
    // with NONE between them. In the last command this leaves the ";" before COMMIT WORK outside
    // quotes, which makes it two sub-commands.
    bind("X", "EXPAND 'SELECT MACRO_TEXT FROM " + e + ".MACRO_LIST WHERE MACRO_NAME = 'NONE' ' ;;"
              "EXPAND 'SELECT NO_COLUMN FROM " + e + ".MACRO_LIST' ;;"
              "EXPANDED ;;"
              "EXPAND 'SELECT MACRO_TEXT FROM " + e + ".MACRO_LIST WHERE MACRO_NAME = 'M1' ' ; COMMIT WORK ;;");
    ASSERT_EQ(declare(":X").summary, 0);
    // A macro is expanded during the fetch, so its failure is reported there and no execute is
    // needed. Here the query is valid but selects no row.
    Result r = call(dbxfet_stream, ":X");
    EXPECT_EQ(r.summary, 10);
    EXPECT_EQ(r.detail, 390);
    EXPECT_EQ(r.param, "DBXEXP");
    // The failed macro has been passed over, and this fetch reaches the second command, whose
    // query names a column that does not exist.
    r = call(dbxfet_stream, ":X");
    EXPECT_EQ(r.summary, 10);
    EXPECT_NE(r.detail, 0);
    // "EXPAND" followed by another character, and EXPAND as one of two sub-commands, are ordinary.
    ASSERT_EQ(call(dbxfet_stream, ":X").summary, 0);
    // 312 is the code an unknown command word gets, so EXPANDED was not taken for a macro.
    EXPECT_EQ(call(dbxexe_stream, ":X").detail, 312);
    ASSERT_EQ(call(dbxfet_stream, ":X").summary, 0);
    EXPECT_EQ(call(dbxexe_stream, ":X").detail, 312);
    EXPECT_EQ(call(dbxfet_stream, ":X").summary, 40);
}

// A macro text too short for its delimiters is the string routine's failure; nothing reaches
// the database.
TEST_P(Streams, MacroTextsTooShortForTheirDelimitersFail) {
    for (const char* text : {"EXPAND X ;;", "EXPAND ;;", "EXPAND    Y   ;;"}) {
        SCOPED_TRACE(text);
        // The text lengths 11, 9 and 16 give the labels S11, S9 and S16. They must differ because
        // a label stays bound until TearDown(), even after its stream is closed.
        const std::string name = "S" + std::to_string(std::strlen(text));
        bind(name, text);
        ASSERT_EQ(declare(":" + name).summary, 0);
        const Result r = call(dbxfet_stream, ":" + name);
        EXPECT_EQ(r.summary, 10);
        EXPECT_EQ(r.detail, 2070);
        // The parameter is the number -24 edited to a width of 11, so the comparison includes its
        // padding.
        EXPECT_EQ(r.param, qdb::fmt_i(-24, 11));
        EXPECT_EQ(call(dbxfet_stream, ":" + name).summary, 40);
        ASSERT_EQ(close(":" + name).summary, 0);
    }
}

// A sub-command too long for the work area: the describe fails, and says so in both areas.
TEST_P(Streams, DescribeOfASubCommandTooLongFails) {
    // The second sub-command is 9009 characters long: 8 up to the opening quote, 9000 of text and
    // the closing quote. The fetch still accepts it; only the describe fails.
    bind("L", "COMMIT WORK ; SELECT '" + std::string(9000, 'x') + "' ;;");
    ASSERT_EQ(declare(":L").summary, 0);
    ASSERT_EQ(call(dbxfet_stream, ":L").summary, 0);
    ::testing::internal::CaptureStdout();
    const Result r = call(dbxdes_stream, ":L");
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(r.summary, 10);
    EXPECT_EQ(r.detail, 2);
}

TEST_P(Streams, AMacroThatExpandsToItselfEndsAndTheStreamGoesOn) {
    const std::string e = env_;
    // LOOP's text is an EXPAND of LOOP, so a single fetch keeps opening levels until the limit
    // stops it with 640.
    bind("R", "EXPAND 'SELECT MACRO_TEXT FROM " + e + ".MACRO_LIST WHERE MACRO_NAME = 'LOOP' ' ;;"
              "COMMIT WORK ;;");
    ASSERT_EQ(declare(":R").summary, 0);
    // Each expansion holds a level of the stream until its command is read past.
    const Result r = call(dbxfet_stream, ":R");
    EXPECT_EQ(r.summary, 10);
    EXPECT_EQ(r.detail, 640);
    // This fetch reaches COMMIT WORK in the outer text, so the levels opened by the failed
    // expansion have been given up.
    ASSERT_EQ(call(dbxfet_stream, ":R").summary, 0);
    const Result commit = call(dbxexe_stream, ":R");
    EXPECT_EQ(commit.summary, 0);
    EXPECT_EQ(commit.detail, 0);
    EXPECT_EQ(call(dbxfet_stream, ":R").summary, 40);
}

TEST_P(Streams, AMacroIsOneQueryAndNothingAfterIt) {
    const std::string e = env_;
    // The quotes around M1 split the text so that the ";" lies inside the second quoted stretch.
    // It therefore does not separate sub-commands, and both statements go to the driver as one
    // query.
    bind("Q", "EXPAND 'SELECT MACRO_TEXT FROM " + e + ".MACRO_LIST WHERE MACRO_NAME = 'M1' ; "
              "INSERT INTO " + e + ".NUMS VALUES (3)' ;;");
    ASSERT_EQ(declare(":Q").summary, 0);
    const Result r = call(dbxfet_stream, ":Q");
    EXPECT_EQ(r.summary, 10);
    // The driver refuses the statement.
    EXPECT_EQ(r.detail, 410);
    EXPECT_EQ(call(dbxfet_stream, ":Q").summary, 40);
    // No row with 3 proves that the INSERT did not run along with the query.
    EXPECT_EQ(rows(), std::vector<long>{});
}

TEST_P(Streams, ClosingTheCurrentStreamLeavesNoCommandToDescribe) {
    bind("D", "COMMIT WORK ; ROLLBACK WORK ;;");
    ASSERT_EQ(declare(":D").summary, 0);
    ASSERT_EQ(call(dbxfet_stream, ":D").summary, 0);
    ASSERT_EQ(close(":D").summary, 0);
    // The module writes its description to the standard output.
    ::testing::internal::CaptureStdout();
    // Describing after the close is no error: the entry succeeds and prints a line saying there is
    // nothing to show.
    const Result r = call(dbxdes_stream, ":D");
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(r.summary, 0);
    // The command lay in the stream's storage, which the close released.
    EXPECT_EQ(out.substr(0, out.find('\n')), " DBXDES  - NO SUBCOMMAND TO PRINT ***");
}

// A program of the environment's access module, run by a RUN command: what it was handed.
std::string run_arg;
// The counter and the argument are globals because program() is registered by its address and has
// no access to the fixture. SetUp() must reset them for every test.
int runs = 0;
int program(void*, Dbca* dbca) {
    ++runs;
    char pool[27], value[1024];
    qdb::put_fixed(pool, 27, "$LOCAL");
    const int ln = 8, lm = 1024;
    int lr = 0;
    Dbca x{};
    dbsvre_stream(pool, "$RUN_ARG", &ln, value, &lm, &lr, &x, 27, 8, sizeof value);
    run_arg = x.dbcod == 0 ? std::string(value, std::size_t(lr)) : "<none>";
    dbca->dbcod = 0;
    return 0;
}
// The access module's function-type cursor: every function is of type "M" but ODDFUNC, of "P".
std::string asked_type;
// The comma expression clears the code in the area and returns 0, so the cursor step reports
// success both ways.
int fn_declare(Dbca* d) { return d->dbcod = 0, 0; }
// The name arrives as 18 characters without a terminator, hence the explicit length. It is kept
// for fn_fetch(), which is not given the name.
int fn_open(const char* name, Dbca* d) {
    asked_type.assign(name, 18);
    return d->dbcod = 0, 0;
}
int fn_fetch(char* type, Dbca* d) {
    *type = asked_type.starts_with("ODDFUNC") ? 'P' : 'M';
    return d->dbcod = 0, 0;
}
int fn_close(Dbca* d) { return d->dbcod = 0, 0; }
// Lists the module's functions in two parallel tables: symbols in slots of 18 characters and entry
// names in slots of 8. The second pair, for example, puts DBDSFN at offset 18 and FNDS at offset
// 8. The entry names must match those registered in SetUp().
int program_entries(int* count, char* symbols, char* entries, std::size_t, std::size_t) {
    const char* names[][2] = {{"MYFUNC", "MYFUNC"}, {"DBDSFN", "FNDS"}, {"DBOSFN", "FNOS"}, {"DBFSFN", "FNFS"},
                              {"DBCSFN", "FNCS"}};
    *count = 5;
    for (int i = 0; i < 5; ++i) {
        qdb::put_fixed(symbols + 18 * i, 18, names[i][0]);
        qdb::put_fixed(entries + 8 * i, 8, names[i][1]);
    }
    return 0;
}

// Reuses the stream helpers but replaces SetUp() without calling the inherited one, so NUMS and
// MACRO_LIST do not exist in these tests.
class Functions : public Streams {
protected:
    void SetUp() override {
        // Registered under both spellings, so the module is found in either case, and before the
        // connection whose variable names FNLIB as the environment's module.
        for (const char* m : {"fnlib", "FNLIB"}) {
            host::binder::register_routine(m, "DBENTRY", reinterpret_cast<void*>(&program_entries));
            host::binder::register_routine(m, "MYFUNC", reinterpret_cast<void*>(&program));
            host::binder::register_routine(m, "FNDS", reinterpret_cast<void*>(&fn_declare));
            host::binder::register_routine(m, "FNOS", reinterpret_cast<void*>(&fn_open));
            host::binder::register_routine(m, "FNFS", reinterpret_cast<void*>(&fn_fetch));
            host::binder::register_routine(m, "FNCS", reinterpret_cast<void*>(&fn_close));
        }
        QDB_CONNECT("", "VLKQLM.DBCONN.&ENV.MODULE STRING FNLIB\n");
        runs = 0;
        run_arg.clear();
    }
    // The routines are unregistered only after the streams are closed and the connection has
    // ended, so they stay callable during the teardown.
    void TearDown() override {
        Streams::TearDown();
        host::binder::unregister_module("fnlib");
        host::binder::unregister_module("FNLIB");
    }
};

TEST_P(Functions, RunHandsTheRestOfTheCommandToTheFunction) {
    bind("F", "RUN MYFUNC ; SELECT ; DELETE ;; RUN MYFUNC ;; SET X (1) ; RUN MYFUNC ;; RUN ODDFUNC ;;");
    ASSERT_EQ(declare(":F").summary, 0);
    // Both ways of executing must hand over the same argument. Closing and declaring again at the
    // end of each pass puts the stream back at its first command.
    for (const auto& e : {dbxexe_stream, dbxeye_stream}) {
        ASSERT_EQ(call(dbxfet_stream, ":F").summary, 0);
        const Result r = call(e, ":F");
        EXPECT_EQ(runs, 1);
        // The sub-commands after RUN are joined, each with its ";" and without the blank that came
        // before it.
        EXPECT_EQ(run_arg, "SELECT ;DELETE ;");
        EXPECT_EQ(r.summary, 0);
        EXPECT_EQ(r.detail, 0);
        runs = 0;
        run_arg.clear();
        ASSERT_EQ(close(":F").summary, 0);
        ASSERT_EQ(declare(":F").summary, 0);
    }
    // The first fetch only skips the command already tested; the second brings the RUN that has
    // nothing after it. Its argument is then undefined, not left over from before.
    ASSERT_EQ(call(dbxfet_stream, ":F").summary, 0);
    ASSERT_EQ(call(dbxfet_stream, ":F").summary, 0);
    Result r = call(dbxexe_stream, ":F");
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(run_arg, "<none>");
    ASSERT_EQ(call(dbxfet_stream, ":F").summary, 0);
    // RUN behind another sub-command is refused with 380, so it has to come first in its command.
    r = call(dbxexe_stream, ":F");
    EXPECT_EQ(r.detail, 380);
    EXPECT_EQ(r.param, "RUN");
    // A function of another type than "M" is refused.
    ASSERT_EQ(call(dbxfet_stream, ":F").summary, 0);
    // fn_fetch() answers P for ODDFUNC, and that type comes back as the parameter. The count
    // staying at 1 shows that neither this command nor the one before it called the function.
    r = call(dbxexe_stream, ":F");
    EXPECT_EQ(r.summary, 10);
    EXPECT_EQ(r.detail, 81);
    EXPECT_EQ(r.param, "P");
    EXPECT_EQ(runs, 1);
}

// A parameterized suite runs only when instantiated, so both suites need this to run once on each
// backend.
INSTANTIATE_TEST_SUITE_P(Backends, Functions, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

INSTANTIATE_TEST_SUITE_P(Backends, Streams, ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
