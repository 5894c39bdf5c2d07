// Labels registered and dropped through the SQL layer, with their names as the layer gets them
// and the layer's answers that count as done; the command-stream wrappers on the layer's streams.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/arena/arena.h"
#include "host/dbdriver/driver.h"
#include "host/dmtrace/dmtrace.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/pdsqlcor.h"
#include "pdsqlcor/tests/layer_tap.h"
#include "qdbfront/sql/tests/connected_fixture.h"

namespace {

using pdsql::ErrorPair;
using pdtest::tap;

// Drives the module's label routines and its five command-stream wrappers against the real SQL
// layer, and compares their return value with the codes left in the error areas. The taps sit
// between module and layer and keep the text of each call, so a test can also see the name exactly
// as the layer received it. That record is shared by the whole program, so the fixtures clear it
// before and after each test. The label tests need no database session, while the stream tests
// connect first and run once per backend. A stream test binds a command text to a label, then
// declares, fetches, executes and closes the stream of the same name.
class Labels : public ::testing::Test {
protected:
    void SetUp() override {
        pdtest::clear_taps();
        area_ = host::arena_alloc(64);
    }
    void TearDown() override {
        pdtest::clear_taps();
        host::arena_free(area_);
        host::dmtrace::set_level(0);
        // TraceFromLevelFive installs a sink that refers to a vector local to the test body, so
        // the sink must be replaced before anything traces again.
        host::dmtrace::set_sink({});
    }
    int write(const std::string& name, int length = 64) {
        // The trailing 10, name.size() and 64 are the byte lengths of the character arguments:
        // "DESCRIPTOR" has 10 characters and the area was allocated with 64 bytes.
        return dmlabw("DESCRIPTOR", name.data(), host::ptr(area_), &length, &pair, 10, name.size(), 64);
    }
    // Asked of the layer itself.
    static bool registered(const std::string& name18) {
        // DBLABR has no tap, so this question adds nothing to the recorded texts that the tests
        // compare.
        static const host::Bound<int(const char*, host::A32*, int*, qdb::Dbca*, std::size_t)> dblabr{"QDBFRONT",
                                                                                                    "DBLABR"};
        host::A32 at = 0;
        int len = 0;
        qdb::Dbca ca{};
        // The length is fixed at 18, so the caller must pass a name already padded to at least 18
        // characters.
        dblabr(name18.data(), &at, &len, &ca, 18);
        return ca.dbcod == 0 && at != 0;
    }
    host::A32 area_ = 0;
    ErrorPair pair{};
};

TEST_F(Labels, NamesAsTheLayerGetsThem) {
    struct Case {
        std::string name, as_registered;
    };
    // Names are brought to exactly 18 characters: the 9 of VLK_SQD02 gain 9 blanks, the 19 of
    // LABEL_OF_TWENTY_CHR lose their final R, and a name of 18 passes unchanged.
    const Case cases[] = {
        {"VLK_SQD02", "VLK_SQD02         "},
        {"LABEL_OF_TWENTY_CHR", "LABEL_OF_TWENTY_CH"},
        {"EXACTLY_EIGHTEEN_C", "EXACTLY_EIGHTEEN_C"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(write(c.name), 0) << c.name;
        EXPECT_EQ(tap("dblabw").texts.back(), c.as_registered);
        EXPECT_TRUE(registered(c.as_registered)) << c.name;
        // Again: replaced (845), still done.
        EXPECT_EQ(write(c.name), 0);
        EXPECT_EQ(int(pair.detail.dbcod), 845);
        ASSERT_EQ(dmlabd(c.name.data(), &pair, c.name.size()), 0);
        EXPECT_EQ(tap("dblabd").texts.back(), c.as_registered);
        EXPECT_FALSE(registered(c.as_registered));
    }
}

// Each answer the layer gives for a label: what the module counts as done, and what as failed
// (a full table: FullTableFails).
TEST_F(Labels, LayerAnswersThatCountAsDone) {
    struct Write {
        const char* what;
        std::string name;
        int code, result;
    };
    // The order matters: the second write is answered with 845 because the first left ANY
    // registered. The code stays in the pair even when the result is 0.
    const Write writes[] = {
        {"new", "ANY", 0, 0},
        {"replaced", "ANY", 845, 0},
        {"blank name", "", 850, 1},
    };
    for (const Write& c : writes) {
        EXPECT_EQ(write(c.name), c.result) << c.what;
        EXPECT_EQ(int(pair.detail.dbcod), c.code) << c.what;
    }
    struct Drop {
        const char* what;
        std::string name;
        int code;
    };
    // The first drop removes the ANY left by the writes above, so the second finds nothing and
    // gets 840, which still counts as done.
    const Drop drops[] = {
        {"registered", "ANY", 0},
        {"not registered", "ANY", 840},
        {"blank name", "", 0},
    };
    for (const Drop& c : drops) {
        EXPECT_EQ(dmlabd(c.name.data(), &pair, c.name.size()), 0) << c.what;
        // The code of a drop is read from the module's own dmcer1 area, because dmlabd leaves the
        // caller's pair alone.
        EXPECT_EQ(int(pdsql::areas().dmcer1.detail.dbcod), c.code) << c.what;
    }
    EXPECT_FALSE(registered("ANY               "));
}

TEST_F(Labels, FullTableFails) {
    std::vector<std::string> made;
    int result = 0;
    // Stops at the first refused name; the bound of 400 ends the loop should the table accept them
    // all, and the check on the result then fails.
    for (int i = 0; i < 400 && result == 0; ++i) {
        made.push_back("FILL" + std::to_string(i));
        result = write(made.back());
    }
    EXPECT_EQ(result, 1);
    EXPECT_EQ(int(pair.detail.dbcod), 855);
    // The last name in the list is the refused one. Dropping it does no harm, since a label that
    // is not registered counts as done.
    for (const std::string& n : made) dmlabd(n.data(), &pair, n.size());
    // A new label is accepted again, which shows that the drops gave their places back.
    EXPECT_EQ(write("AFTER"), 0);
    dmlabd("AFTER", &pair, 5);
}

TEST_F(Labels, DropUsesItsOwnPair) {
    // With every byte set to 0x5A, even a write of zeros into the pair would show in the
    // comparison below.
    std::memset(static_cast<void*>(&pair), 0x5A, sizeof pair);
    const ErrorPair before = pair;
    EXPECT_EQ(dmlabd("NOT_THERE", &pair, 9), 0);
    EXPECT_EQ(int(pdsql::areas().dmcer1.detail.dbcod), 840);
    EXPECT_EQ(std::memcmp(&pair, &before, sizeof pair), 0);
}

TEST_F(Labels, TraceFromLevelFive) {
    std::vector<std::string> lines;
    host::dmtrace::set_sink([&](std::string_view l) { lines.emplace_back(l); });
    host::dmtrace::set_level(5);
    write("TRACED", 12);
    write("", 12);  // refused: a blank name
    dmlabd("TRACED", &pair, 6);
    const std::vector<std::string> expected = {
        "DMT -> DMLABW",
        "DMT    Label name   = 'TRACED            '",
        "DMT    Label length = 12",
        "DMT    dblabw rc = 0",
        "DMT <- DMLABW OK",
        "DMT -> DMLABW",
        "DMT    Label name   = '                  '",
        "DMT    Label length = 12",
        "DMT    dblabw rc = 850",
        "DMT <- DMLABW ERROR 850",
        "DMT -> DMLABD",
        "DMT    Label name = 'TRACED            '",
        "DMT    dblabd rc = 0",
        "DMT <- DMLABD OK",
    };
    EXPECT_EQ(lines, expected);
    lines.clear();
    // At level 1 the names and layer codes disappear and the entry and exit lines remain. TRACED
    // was dropped above, so this drop finds no label and still ends in OK.
    host::dmtrace::set_level(1);
    dmlabd("TRACED", &pair, 6);
    EXPECT_EQ(lines, (std::vector<std::string>{"DMT -> DMLABD", "DMT <- DMLABD OK"}));
}

using Wrapper = int (*)(const char*, void*, std::size_t);

// A session of the front end, where command streams are declared on labelled command texts.
class CommandStreams : public qdbtest::Connected {
protected:
    using Entry = int(const char*, qdb::Dbca*, qdb::Dbca*, std::size_t);
    void SetUp() override {
        pdtest::clear_taps();
        qdb::drv::refuse_none();
        QDB_CONNECT("CREATE TABLE &ENV.NUMS (N INTEGER);\n");
        pdtest::clear_taps();  // the texts of the connect
    }
    // Streams are closed first, then their labels dropped, and the storage is freed last, because
    // each label gives the layer the address of that storage. Answers are ignored: a stream that
    // the test already closed merely reports that it is not open.
    void TearDown() override {
        static const host::Bound<Entry> dbxclo{"QDBFRONT", "DBXCLO"};
        for (const std::string& s : streams_) {
            qdb::Dbca a{}, b{};
            dbxclo(s.data(), &a, &b, s.size());
        }
        for (auto& [name, at] : labels_) {
            qdb::Dbca x{};
            dblabd(name.data(), &x, 18);
            host::arena_free(at);
        }
        pdtest::clear_taps();
        const int zero = 0;
        // Takes back the dmexon(1) of RecursiveExecuteStillRuns, so that the setting does not
        // carry over into a later test.
        dmexon(&zero);
        Connected::TearDown();
    }
    // The command text under the label of the stream's name.
    void bind(const std::string& stream, const std::string& text) {
        const host::A32 at = host::arena_alloc(text.size() + 1);
        std::memcpy(host::ptr(at), text.data(), text.size());
        const std::string n = qdb::fixed(stream, 18);
        const int len = int(text.size());
        qdb::Dbca x{};
        dblabw(n.data(), host::ptr(at), &len, &x, 18);
        ASSERT_EQ(x.dbcod, 0);
        labels_.emplace_back(n, at);
        // The same name is kept in two widths: 18 characters for the label routines and 19 for the
        // stream routines.
        streams_.push_back(qdb::fixed(stream, 19));
    }
    static inline const host::Bound<int(const char*, qdb::Dbca*, std::size_t)> dblabd{"QDBFRONT", "DBLABD"};
    std::vector<std::pair<std::string, host::A32>> labels_;
    std::vector<std::string> streams_;
};

TEST_P(CommandStreams, WrappersHandTheStreamOnAndReadTheSummary) {
    // A command that runs, then one whose statement has more tokens than the layer holds: a
    // failure numbered 2000 or more.
    std::string many = "EXECUTE IMMEDIATE INSERT INTO " + t("NUMS") + " (N) VALUES (1";
    for (int i = 0; i < 1100; ++i) many += ",1";
    // The statement built above is still open after its 1101 values; the parenthesis added here
    // closes it, and ";;" ends each command.
    bind(":CFSTR", "COMMIT WORK ;;" + many + ") ;;");
    struct Step {
        Wrapper fn;
        const char* layer;
        int summary, detail, result;
        std::string eyecatcher;
    };
    const std::string zero(4, '\0');
    // One continuous run on one stream, so each row depends on those before it. The result follows
    // the summary code, not the detail: the fetch past the last command has detail 0 but summary
    // 40, and returns 1. Rows 4 to 6 handle the COMMIT and rows 7 to 9 the failing INSERT, which
    // is executed twice after a single fetch.
    const Step steps[] = {
        {dmxdec, "dbxdec", 0, 0, 0, "DBCA"},
        {dmxdec, "dbxdec", 10, 981, 1, "DBCA"},  // declared already
        {dmxexe, "dbxexe", 10, 985, 1, "DBCA"},  // nothing fetched from it
        {dmxfet, "dbxfet", 0, 0, 0, "DBCA"},
        {dmxexe, "dbxexe", 0, 0, 0, zero},
        {dmxeye, "dbxeye", 0, 0, 0, zero},
        {dmxfet, "dbxfet", 0, 0, 0, "DBCA"},
        {dmxexe, "dbxexe", 15, 2070, 1, "DBCA"},
        {dmxeye, "dbxeye", 15, 2070, 1, "DBCA"},
        {dmxfet, "dbxfet", 40, 0, 1, "DBCA"},  // no further command
        {dmxclo, "dbxclo", 0, 0, 0, "DBCA"},
        {dmxclo, "dbxclo", 10, 982, 1, "DBCA"},  // not open
        {dmxfet, "dbxfet", 10, 982, 1, "DBCA"},
    };
    int n = 0;
    for (const Step& c : steps) {
        SCOPED_TRACE(std::string(c.layer) + " step " + std::to_string(++n));
        ErrorPair pair{};
        // A planted value, so that both "DBCA" and four zero bytes prove that the call wrote the
        // field.
        std::memcpy(pair.detail.dbcaid, "XXXX", 4);
        // The 10 characters passed include "xx" behind the blanks; the layer must get the name up
        // to the first blank, padded to 19.
        EXPECT_EQ(c.fn(":CFSTR  xx", &pair, 10), c.result);
        EXPECT_EQ(tap(c.layer).texts.back(), ":CFSTR             ");
        EXPECT_EQ(int(pair.summary.dbcod), c.summary);
        EXPECT_EQ(int(pair.detail.dbcod), c.detail);  // as the layer wrote it
        // As the layer left it: a successful execution leaves the detail area zero.
        EXPECT_EQ(std::string(pair.detail.dbcaid, 4), c.eyecatcher);
    }
}

TEST_P(CommandStreams, RecursiveExecuteStillRuns) {
    const int one = 1;
    dmexon(&one);
    const int abends = host::dmtrace::abends();
    ErrorPair pair{};
    testing::internal::CaptureStdout();
    // The recursion is reported and counted as an abend, but the call still goes on to the layer.
    // The result of 1 comes from the layer's 982, since no stream CMDS was declared.
    EXPECT_EQ(dmxexe("CMDS", &pair, 4), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    // Compares the output before "DBERAB"; if that word is absent, find returns npos and the whole
    // output is compared.
    EXPECT_EQ(out.substr(0, out.find("DBERAB")),
              "DMXEXE: UNEXPECTED RECURSIVE CALL\nDMXEXE: COMMAND   =CMDS               \n");
    EXPECT_EQ(host::dmtrace::abends(), abends + 1);
    EXPECT_EQ(tap("dbxexe").texts.size(), 1u);
    EXPECT_EQ(int(pair.detail.dbcod), 982);  // the layer ran: no such stream
}

// The site's access module: BADFUNC fails in an area it makes anew, with no eyecatcher, which the
// layer hands on as the command's detail; every function is of type "M".
int bad_function_runs = 0;
int bad_function(void*, qdb::Dbca* dbca) {
    ++bad_function_runs;
    std::memset(static_cast<void*>(dbca), 0, sizeof *dbca);
    dbca->dbcod = 77;
    return 0;
}
// The comma expression sets the code to 0 and then returns 0; the other type functions do the
// same.
int type_declare(qdb::Dbca* d) { return d->dbcod = 0, 0; }
int type_open(const char*, qdb::Dbca* d) { return d->dbcod = 0, 0; }
int type_fetch(char* type, qdb::Dbca* d) {
    *type = 'M';
    return d->dbcod = 0, 0;
}
int type_close(qdb::Dbca* d) { return d->dbcod = 0, 0; }
// Fills two parallel tables without terminators, 18 bytes per symbol and 8 per entry: for i = 1,
// DBDSFN goes to offset 18 and FNDS to offset 8. The entry names must match the routines
// registered in SetUp.
int site_entries(int* count, char* symbols, char* entries, std::size_t, std::size_t) {
    const char* names[][2] = {{"BADFUNC", "BADFUNC"}, {"DBDSFN", "FNDS"}, {"DBOSFN", "FNOS"},
                              {"DBFSFN", "FNFS"},     {"DBCSFN", "FNCS"}};
    *count = 5;
    for (int i = 0; i < 5; ++i) {
        std::memcpy(symbols + 18 * i, qdb::fixed(names[i][0], 18).data(), 18);
        std::memcpy(entries + 8 * i, qdb::fixed(names[i][1], 8).data(), 8);
    }
    return 0;
}

class CommandStreamFunctions : public CommandStreams {
protected:
    // Replaces the base SetUp instead of calling it, because the session must be connected with
    // SITEFN as its module. The routines are registered before the connect, under both spellings
    // of the module name.
    void SetUp() override {
        for (const char* m : {"sitefn", "SITEFN"}) {
            host::binder::register_routine(m, "DBENTRY", reinterpret_cast<void*>(&site_entries));
            host::binder::register_routine(m, "BADFUNC", reinterpret_cast<void*>(&bad_function));
            host::binder::register_routine(m, "FNDS", reinterpret_cast<void*>(&type_declare));
            host::binder::register_routine(m, "FNOS", reinterpret_cast<void*>(&type_open));
            host::binder::register_routine(m, "FNFS", reinterpret_cast<void*>(&type_fetch));
            host::binder::register_routine(m, "FNCS", reinterpret_cast<void*>(&type_close));
        }
        pdtest::clear_taps();
        qdb::drv::refuse_none();
        bad_function_runs = 0;
        QDB_CONNECT("", "VLKQLM.DBCONN.&ENV.MODULE STRING SITEFN\n");
    }
    void TearDown() override {
        // The streams are closed while the module's routines are still registered.
        CommandStreams::TearDown();
        host::binder::unregister_module("sitefn");
        host::binder::unregister_module("SITEFN");
    }
};

TEST_P(CommandStreamFunctions, AFailedCommandsDetailGetsItsEyecatcher) {
    bind(":CFFUN", "RUN BADFUNC ;;");
    ErrorPair pair{};
    ASSERT_EQ(dmxdec(":CFFUN", &pair, 6), 0);
    // Makes BADFUNC the current command; the three executions that follow need no further fetch.
    ASSERT_EQ(dmxfet(":CFFUN", &pair, 6), 0);
    // The layer itself leaves the function's area as the function made it.
    static const host::Bound<Entry> dbxexe{"QDBFRONT", "DBXEXE"};
    const std::string name = qdb::fixed(":CFFUN", 19);
    qdb::Dbca summary{}, detail{};
    dbxexe(name.data(), &summary, &detail, name.size());
    ASSERT_EQ(int(summary.dbcod), 10);
    ASSERT_EQ(int(detail.dbcod), 77);
    ASSERT_EQ(std::string(detail.dbcaid, 4), std::string(4, '\0'));
    for (Wrapper fn : {dmxexe, dmxeye}) {
        pair = ErrorPair{};
        EXPECT_EQ(fn(":CFFUN", &pair, 6), 1);
        EXPECT_EQ(int(pair.summary.dbcod), 10);
        EXPECT_EQ(int(pair.detail.dbcod), 77);
        EXPECT_EQ(std::string(pair.detail.dbcaid, 4), "DBCA");
    }
    // One run from the direct call to the layer and one from each of the two wrappers.
    EXPECT_EQ(bad_function_runs, 3);
}

// GoogleTest instantiates each suite by its own name, so the derived fixture needs its own line
// and does not repeat the tests of CommandStreams.
INSTANTIATE_TEST_SUITE_P(Backends, CommandStreamFunctions,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

INSTANTIATE_TEST_SUITE_P(Backends, CommandStreams,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
