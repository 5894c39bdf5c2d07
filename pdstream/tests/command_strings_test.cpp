// Command strings run command by command through the front end's command streams, on SQLite and
// PostgreSQL: commands in order, the first failure reported, the stream and label gone either way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "host/arena/arena.h"
#include "host/dmtrace/dmtrace.h"
#include "pdqryobj/tests/host_session.h"
#include "pdsqlcor/bindings.h"
#include "pdsqlcor/tests/front_end_state.h"
#include "pdsqlcor/tests/layer_tap.h"
#include "host/dbdriver/driver.h"
#include "pdstream/command_strings.h"
#include "pdstream/pdstream.h"
#include "pdstream/tests/own_routines.h"
#include "pdstream/tests/written_stream.h"

namespace {

using pdqtest::pad;
using qdb::Dbca;

using CsRun = decltype(dmcsin);
using pdstest::dblabr;
using CsStreamCall = int(const char*, Dbca*, Dbca*, std::size_t);
const host::Bound<int(const char*, const void*, const int*, Dbca*, std::size_t)> cs_dblabw{"QDBFRONT", "DBLABW"};
const host::Bound<CsStreamCall> cs_dbxdec{"QDBFRONT", "DBXDEC"};

const std::string kLabel = pad(":CMDSTR", 19), kArea = pad(":EXTRACT", 19),
                  kKind = pad("DSTREAM", 57);

class CommandStrings : public pdqtest::HostSession {
  protected:
    void SetUp() override {
        // The notes, and parts that the front end's selections find.
        open("CREATE TABLE &ENV.NOTES ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, S_TEXT CHAR(27));\n"
             "INSERT INTO QLMSYS.$OBJECTS ($CREATOR, $TABLE, $COID, $COMPID, $OBJ, $PARAM, $SEQNO) VALUES "
             "('&ENV', 'PART_LIST', 'OBJTYPE1', 'COMPPART', 'PART_LIST', NULL, 1);\n"
             "INSERT INTO QLMSYS.$STRUCTURE ($CXNMID, $COID, $COMPID, $QUALIFIER, $TABLE, $ROLE, $PARAM, $SEQNO) "
             "VALUES ('OBJTYPE1', 'OBJTYPE1', 'COMPPART', '&ENV', 'PART_LIST', 'CO_COMPONENT', NULL, 1);\n");
        if (IsSkipped() || HasFatalFailure()) return;
        for (const char* coid : {"OBJECT01", "OBJECT02", "OBJECT03"})
            ASSERT_EQ(exec("INSERT INTO " + env_ + ".PART_LIST ($COID, $COMPID, S_PART_NUMBER) VALUES ('" +
                           std::string(coid) + "', 'PART0001', 'P')"),
                      0);
        ASSERT_EQ(exec("COMMIT WORK"), 0);
        int ier = 0;
        ASSERT_NE(pdsql::dmgcvu(env8_.data(), pad("PART_LIST", 18).data(), "S", &ier, 8, 18, 1), 1) << ier;
        const std::string current = env_ + ".PART_LIST";
        const int replace = 0;
        ASSERT_EQ(dmccev(&replace, current.data(), &ier, current.size()), 0) << ier;
        // Views of a table the dictionary does not know.
        ASSERT_NE(pdsql::dmgcvu(env8_.data(), pad("NOTES", 18).data(), "S", &ier, 8, 18, 1), 1) << ier;
        text_ = host::arena_alloc(kRoom);
        pdtest::clear_taps();
        qdb::drv::refuse_none();
    }
    void TearDown() override {
        pdtest::clear_taps();
        qdb::drv::refuse_none();
        free_labels();
        int ier = 0;
        pdstest::dmlbde(kArea.data(), &ier, 19);
        if (text_) host::arena_free(text_);
        HostSession::TearDown();
    }
    std::string insert(const std::string& compid) {
        return "EXECUTE IMMEDIATE INSERT INTO " + env_ +
               ".NOTES ($COID, $COMPID, S_TEXT) VALUES ('OBJ1', '" + compid + "', 'it''s " +
               compid + "') ;; ";
    }
    std::string three() { return insert("C1") + insert("C2") + insert("C3"); }
    // A selection listed into the current list-stream label.
    static std::string select(const std::string& view, const std::string& where = "") {
        return "ASSIGN '" + std::string(host::rtrim(kArea)) +
               "' TO $GENERATE_LIST_STREAM; SET GENERATE_LIST(COI);SET EXTRACT_COMPONENTS(NO); SELECT * FROM "
               "&$VIEWS_" +
               view + where + " ;; ";
    }
    // The parts found are listed in 42 bytes of head, 96 a part and a 21-byte trailer.
    static int list_size(int parts) { return 42 + 96 * parts + 21; }
    // n parts more, M0000000, M0000001, ..., in one statement straight through the driver: tens of
    // thousands of rows one by one take minutes on PostgreSQL.
    void add_parts(int n) {
        const bool pg = GetParam() == qdbtest::Dialect::Postgres;
        const std::string table = pg ? "\"" + env_ + "\".\"PART_LIST\"" : "\"" + env_ + ".PART_LIST\"";
        const std::string insert =
            "WITH RECURSIVE N(I) AS (SELECT 0 UNION ALL SELECT I + 1 FROM N WHERE I < " + std::to_string(n - 1) +
            ") INSERT INTO " + table +
            " (\"$COID\", \"$COMPID\", \"S_PART_NUMBER\") SELECT 'M' || SUBSTR(CAST(I + " +
            std::to_string(10000000 + parts_ - 3) + " AS TEXT), 2), "
            "'PART0001', 'P' FROM N";
        qdb::drv::DbError e;
        ASSERT_EQ(qdb::drv::driver().be->execImmediate(insert, e), qdb::drv::Rc::Ok) << e.message;
        ASSERT_EQ(exec("COMMIT WORK"), 0);
        parts_ += n;
    }
    // Takes every free slot of the front end's labels, until free_labels.
    void fill_labels() {
        full_.emplace();
        ASSERT_TRUE(full_->full()) << "the label table has no end";
    }
    void free_labels() { full_.reset(); }
    // The run's stream declared already, over a command of its own.
    void declare_stream() {
        const std::string command = "COMMIT WORK ;;";
        std::memcpy(host::ptr(text_), command.data(), command.size());
        const int len = int(command.size());
        Dbca ca{}, g{}, l{};
        cs_dblabw(kLabel.data(), host::ptr(text_), &len, &ca, 19);
        ASSERT_EQ(ca.dbcod, 0);
        cs_dbxdec(kLabel.data(), &g, &l, 19);
        ASSERT_EQ(g.dbcod, 0) << l.dbcod;
    }
    // The front end's own label drop, beside the taps (their callers meet the result).
    // The front end's own fetch of the stream's next command: its global number.
    static int fetch_stream(std::string_view name) {
        static auto* real = reinterpret_cast<int (*)(const char*, Dbca*, Dbca*, std::size_t)>(pdtest::real("dbxfet"));
        Dbca g{}, l{};
        real(name.data(), &g, &l, name.size());
        return g.dbcod;
    }
    static void drop_label(std::string_view name) {
        static auto* real = reinterpret_cast<int (*)(const char*, Dbca*, std::size_t)>(pdtest::real("dblabd"));
        Dbca ca{};
        real(name.data(), &ca, name.size());
    }
    // The area's bytes up to its last non-blank one.
    std::string significant() {
        unsigned char* at = nullptr;
        const int len = area_length(&at);
        std::string a(reinterpret_cast<char*>(at), std::size_t(len));
        a.erase(a.find_last_not_of(' ') + 1);
        return a;
    }
    // The string in host storage, run by the routine.
    int run(CsRun* routine, const std::string& command, int* ier, int length = -2) {
        EXPECT_LE(command.size(), kRoom);
        std::memcpy(host::ptr(text_), command.data(), command.size());
        const int len = length == -2 ? int(command.size()) : length;
        return routine(kLabel.data(), static_cast<const char*>(host::ptr(text_)), &len, ier, 19,
                       command.size());
    }
    std::vector<std::string> compids() {
        std::vector<std::string> out;
        for (const auto& r : rows("NOTES", {"S_TEXT"}, 27))
            out.push_back(std::string(host::rtrim(r[0])) + "=" + r[1]);
        return out;
    }
    // Neither the label nor a command stream of its name is left: the name can be declared again.
    void nothing_left_bound() {
        Dbca ca{};
        host::A32 a = 0;
        int len = 0;
        dblabr(kLabel.data(), &a, &len, &ca, 19);
        EXPECT_NE(ca.dbcod, 0) << "label still bound";
        const host::Bound<int(const char*, Dbca*, Dbca*, std::size_t)> dbxclo{"QDBFRONT", "DBXCLO"};
        Dbca g{}, l{};
        dbxclo(kLabel.data(), &g, &l, 19);
        EXPECT_EQ(l.dbcod, 982) << "stream still declared";
    }
    // The current list-stream label: a memory area of length bytes.
    void result_area(int length) {
        int ier = 0;
        ASSERT_EQ(pdstest::dmlbal(kArea.data(), &length, kKind.data(), &ier, 19, 57), 0) << ier;
        ASSERT_EQ(pdstest::routine<decltype(dmlwlb)>("dmlwlb")(kArea.data(), &ier, 19), 0);
    }
    int area_length(unsigned char** at = nullptr) {
        int len = 0, address = 0, ier = 0;
        char kind[57];
        EXPECT_EQ(pdstest::dmlbre(kArea.data(), &len, kind, &address, &ier, 19, 57), 0) << ier;
        if (at) *at = static_cast<unsigned char*>(host::ptr(host::A32(address)));
        return len;
    }
    static constexpr std::size_t kRoom = 4096;
    host::A32 text_ = 0;
    std::optional<pdtest::front::FullLabelTable> full_;
    int parts_ = 3;  // the rows of PART_LIST
    CsRun* csin = pdstest::routine<CsRun>("dmcsin");
    CsRun* csex = pdstest::routine<CsRun>("dmcsex");
};

TEST_P(CommandStrings, RunsEveryCommandInOrderAndLeavesNothingBound) {
    for (CsRun* routine : {csin, csex}) {
        SCOPED_TRACE(routine == csin ? "DMCSIN" : "DMCSEX");
        if (routine == csex) result_area(100);
        int ier = -1;
        ASSERT_EQ(run(routine, three(), &ier), 0) << ier;
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(compids(), (std::vector<std::string>{"C1=it's C1", "C2=it's C2", "C3=it's C3"}));
        nothing_left_bound();
        ASSERT_EQ(exec("ROLLBACK WORK"), 0);
    }
}

// The front end reads the first command when it declares the stream: a string without one fails
// there, and nothing is executed; a stream read to its end before the run's first fetch succeeds.
TEST_P(CommandStrings, AStreamWithoutCommandsExecutesNothing) {
    for (const std::string& command : {std::string(), std::string("   ")}) {
        SCOPED_TRACE("'" + command + "'");
        pdtest::clear_taps();
        int ier = -1;
        EXPECT_EQ(run(csin, command, &ier), 1);
        EXPECT_EQ(ier, 10);
        EXPECT_TRUE(pdtest::tap("dbxfet").texts.empty());
        EXPECT_TRUE(pdtest::tap("dbxexe").texts.empty());
        EXPECT_EQ(pdtest::tap("dbxclo").texts.size(), 1u);
        EXPECT_EQ(pdtest::tap("dblabd").texts.size(), 1u);
        pdtest::clear_taps();
        nothing_left_bound();
    }
    // A stream whose one command was read already: the run's first fetch finds its end (40), and
    // the run closes the stream, drops the label and succeeds without executing anything.
    for (CsRun* routine : {csin, csex}) {
        SCOPED_TRACE(routine == csin ? "DMCSIN" : "DMCSEX");
        result_area(50);
        pdtest::clear_taps();
        int fetched = -1;
        pdtest::tap("dbxfet").before = [&, n = 0](std::string_view name) mutable {
            if (n++ == 0) fetched = fetch_stream(name);
        };
        int ier = -1;
        EXPECT_EQ(run(routine, insert("C1"), &ier), 0) << ier;
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(fetched, 0);
        EXPECT_EQ(pdtest::tap("dbxfet").texts.size(), 1u);
        EXPECT_TRUE(pdtest::tap("dbxexe").texts.empty());
        EXPECT_EQ(pdtest::tap("dbxclo").texts.size(), 1u);
        EXPECT_EQ(pdtest::tap("dblabd").texts.size(), 1u);
        pdtest::clear_taps();
        EXPECT_TRUE(compids().empty());
        nothing_left_bound();
    }
}

TEST_P(CommandStrings, ALabelTheFrontEndKnowsIsBoundToTheString) {
    // The name is known to the front end already, for another area.
    static const char other[8] = {};
    const int len = int(sizeof other);
    Dbca ca{};
    cs_dblabw(kLabel.data(), other, &len, &ca, 19);
    ASSERT_EQ(ca.dbcod, 0);
    int ier = -1;
    EXPECT_EQ(run(csin, insert("C7"), &ier), 0) << ier;
    EXPECT_EQ(compids(), std::vector<std::string>{"C7=it's C7"});
    nothing_left_bound();
}

// A command failing half-way, each in turn: the earlier ones done, the later ones not run. 90: the
// selection found nothing; 905: its table is not in the dictionary; the others fail in the front
// end's summary (10), which is the code.
TEST_P(CommandStrings, AFailingCommandEndsTheRunWithItsCode) {
    struct Case {
        const char* what;
        int ier;
    };
    const Case cases[] = {{"nothing selected", 16176},
                          {"table not in the dictionary", 16485},
                          {"database refused", 10},
                          {"unknown command", 10}};
    for (CsRun* routine : {csin, csex}) {
        for (const Case& c : cases) {
            for (int failing = 1; failing <= 3; ++failing) {
                SCOPED_TRACE(std::string(routine == csin ? "DMCSIN " : "DMCSEX ") + c.what +
                             " at " + std::to_string(failing));
                const std::string what = c.what;
                // The list of a selection has room: no command runs twice.
                result_area(5000);
                pdtest::clear_taps();
                std::string commands;
                for (int i = 1; i <= 3; ++i) {
                    const std::string id = "C" + std::to_string(i);
                    if (i != failing || what == "database refused") commands += insert(id);
                    else if (what == "nothing selected") commands += select("PART_LIST", " WHERE S_PART_NUMBER = 'none'");
                    else if (what == "table not in the dictionary") commands += select("NOTES");
                    else commands += "FROBNICATE " + id + " ;; ";
                }
                if (what == "database refused") {
                    qdb::drv::Refusal r;
                    r.match = "'C" + std::to_string(failing) + "'";
                    qdb::drv::refuse_statements(r);
                }
                // DMCSEX cuts the area to 10 bytes after a command that lists nothing: a selection
                // after it finds the area too small, and its 90 comes from the repeat in a grown
                // area, where only the summary's failure counts.
                const bool repeated = routine == csex && failing > 1 && what == "nothing selected";
                int ier = -1;
                EXPECT_EQ(run(routine, commands, &ier), 1);
                EXPECT_EQ(ier, repeated ? 10 : c.ier);
                EXPECT_EQ(qdb::drv::refuse_none(), what == "database refused" ? 1 : 0);
                EXPECT_EQ(pdtest::tap("dbxexe").texts.size(), std::size_t(failing + (repeated ? 1 : 0)));
                pdtest::clear_taps();
                std::vector<std::string> done;
                for (int i = 1; i < failing; ++i)
                    done.push_back("C" + std::to_string(i) + "=it's C" + std::to_string(i));
                EXPECT_EQ(compids(), done);
                nothing_left_bound();
                ASSERT_EQ(exec("ROLLBACK WORK"), 0);
            }
        }
    }
}

// Each call of the front end failing in turn: its number in ier, nothing run after it, the stream
// and label still given back. 855: no free label; 981: the stream is declared already; 982: the
// stream is no longer declared; 840: the label is gone.
TEST_P(CommandStrings, AFrontEndFailureAtEachCallIsReported) {
    struct Case {
        const char* routine;
        int ier;
        bool runs;  // the command is executed
    };
    for (const Case& c : {Case{"dblabw", 855, false}, Case{"dbxdec", 10, false}, Case{"dbxfet", 10, false},
                          Case{"dbxclo", 10, true}, Case{"dblabd", 840, true}}) {
        SCOPED_TRACE(c.routine);
        pdtest::clear_taps();
        const std::string r = c.routine;
        if (r == "dblabw") fill_labels();
        if (r == "dbxdec") declare_stream();
        if (r == "dbxfet" || r == "dbxclo")
            pdtest::tap(r).before = [](std::string_view name) { pdtest::front::close_stream(name); };
        // The label goes while the stream is closed, before the run drops it.
        if (r == "dblabd")
            pdtest::tap("dbxclo").before = [n = 0](std::string_view name) mutable {
                if (n++ == 0) drop_label(name);
            };
        int ier = -1;
        EXPECT_EQ(run(csin, insert("C1"), &ier), 1);
        EXPECT_EQ(ier, c.ier);
        EXPECT_EQ(pdtest::tap("dbxexe").texts.size(), c.runs ? 1u : 0u);
        EXPECT_GE(pdtest::tap("dbxclo").texts.size(), 1u);
        EXPECT_GE(pdtest::tap("dblabd").texts.size(), 1u);
        pdtest::clear_taps();
        free_labels();
        EXPECT_EQ(compids(), c.runs ? std::vector<std::string>{"C1=it's C1"} : std::vector<std::string>{});
        nothing_left_bound();
        ASSERT_EQ(exec("ROLLBACK WORK"), 0);
    }
}

TEST_P(CommandStrings, ALengthBeyondTheStringIsRefusedBeforeAnyCall) {
    for (const int length : {-1, 32768, 200}) {
        SCOPED_TRACE(length);
        pdtest::clear_taps();
        int ier = 0;
        EXPECT_EQ(run(csin, "COMMIT WORK ;;", &ier, length), 1);
        EXPECT_EQ(ier, 593);
        EXPECT_TRUE(pdtest::tap("dblabw").texts.empty());
    }
}

// The front end lists the parts found into the current list-stream label; after each command a
// memory stream keeps what was written and 10 bytes.
TEST_P(CommandStrings, ExtractionCutsTheMemoryStreamBackToWhatWasWritten) {
    struct Case {
        std::string command;
        int written;
    };
    for (const Case& c : {Case{select("PART_LIST"), list_size(3)}, Case{insert("C1"), 0}}) {
        SCOPED_TRACE(c.written);
        result_area(5000);
        pdtest::clear_taps();
        pdtest::tap("dbxexe").before = [&](std::string_view) {
            unsigned char* at = nullptr;
            const int len = area_length(&at);
            // The area comes blank from the toolkit.
            EXPECT_EQ(std::string(reinterpret_cast<char*>(at), std::size_t(len)),
                      std::string(std::size_t(len), ' '));
        };
        int ier = -1;
        ASSERT_EQ(run(csex, c.command, &ier), 0) << ier;
        EXPECT_EQ(pdtest::tap("dbxexe").texts.size(), 1u);
        pdtest::clear_taps();
        const std::string kept = significant();
        EXPECT_EQ(int(kept.size()), c.written);
        EXPECT_EQ(area_length(), c.written + 10);
        if (c.written > 0) {
            EXPECT_NE(kept.find("OBJECT03"), std::string::npos);
        }
        ASSERT_EQ(exec("ROLLBACK WORK"), 0);
    }
}

TEST_P(CommandStrings, ExtractionGrowsTheAreaWhileTheFrontEndFindsItTooSmall) {
    // The list of 253 parts: too small at 100 bytes and at 20,100, done at 40,100.
    add_parts(250);
    result_area(100);
    std::vector<int> lengths;
    pdtest::tap("dbxexe").before = [&](std::string_view) { lengths.push_back(area_length()); };
    int ier = -1;
    ASSERT_EQ(run(csex, select("PART_LIST"), &ier), 0) << ier;
    EXPECT_EQ(lengths, (std::vector<int>{100, 20100, 40100}));
    EXPECT_EQ(area_length(), list_size(253) + 10);
    EXPECT_EQ(int(significant().size()), list_size(253));
    pdtest::clear_taps();
    nothing_left_bound();
}

// The area grows up to 5,000,000 bytes and once beyond: a list that fits in 5,000,000 bytes is
// written there; the list of 52,083 parts does not fit and would in 5,020,000, and the call fails.
TEST_P(CommandStrings, ExtractionGrowsToTheLargestAreaAndFailsBeyondIt) {
    struct Case {
        int parts, area;
        std::vector<int> lengths;
        int result;
    };
    for (const Case& c : {Case{52000, 4980000, {4980000, 5000000}, 0}, Case{52083, 5000000, {5000000, 5020000}, 1}}) {
        SCOPED_TRACE(c.parts);
        ASSERT_NO_FATAL_FAILURE(add_parts(c.parts - parts_));
        result_area(c.area);
        std::vector<int> lengths;
        pdtest::tap("dbxexe").before = [&](std::string_view) { lengths.push_back(area_length()); };
        int ier = -1;
        EXPECT_EQ(run(csex, select("PART_LIST"), &ier), c.result);
        pdtest::clear_taps();
        EXPECT_EQ(lengths, c.lengths);
        if (c.result == 0) {
            EXPECT_EQ(ier, 0);
            EXPECT_EQ(int(significant().size()), list_size(c.parts));
            EXPECT_EQ(area_length(), list_size(c.parts) + 10);
        } else {
            EXPECT_EQ(ier, pdstream::kStreamTooLarge);
            EXPECT_EQ(area_length(), 5020000);
        }
        nothing_left_bound();
    }
}

TEST_P(CommandStrings, ExtractionWithoutItsResultLabelFails) {
    int ier = 0;
    ASSERT_EQ(pdstest::routine<decltype(dmlwlb)>("dmlwlb")(pad(":NOLABEL", 19).data(), &ier, 19),
              0);
    EXPECT_EQ(run(csex, insert("C1"), &ier), 1);
    EXPECT_EQ(ier, pdstream::kNoLabel);
    EXPECT_TRUE(pdtest::tap("dbxexe").texts.empty());
    nothing_left_bound();
}

TEST_P(CommandStrings, TheSwitchesTraceTheRunAndTheDumpOfAFailure) {
    std::vector<std::string> lines;
    auto old = host::dmtrace::set_sink([&](std::string_view l) { lines.emplace_back(l); });
    host::dmtrace::set_level(1);
    const auto count = [&](std::string_view part) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.find(part) != l.npos; });
    };
    for (const int on : {0, 1}) {
        SCOPED_TRACE(on);
        lines.clear();
        host::dmtrace::set_switches({on, on, on, 0});
        int ier = -1;
        ASSERT_EQ(run(csin, three(), &ier), 0) << ier;
        EXPECT_EQ(count("<LOC: EXECUTE CMD >"), 3 * on);
        EXPECT_EQ(count("<IN : BEGIN OF COMMAND STR  .... >"), on);
        EXPECT_EQ(count("<IN : ..... END OF COMMAND STR   >"), on);
        EXPECT_EQ(count("<OUT: CMD STR     >"), on);
        ASSERT_EQ(exec("ROLLBACK WORK"), 0);
    }
    // A front-end failure: DMCSIN dumps its local area with the dump switch only, DMCSEX always.
    for (CsRun* routine : {csin, csex}) {
        for (const int dump : {0, 1}) {
            SCOPED_TRACE(std::to_string(dump) + (routine == csin ? " DMCSIN" : " DMCSEX"));
            if (routine == csex) result_area(50);
            lines.clear();
            host::dmtrace::set_switches({0, 1, 0, dump});
            // The stream declared already: the declaration fails.
            declare_stream();
            int ier = -1;
            EXPECT_EQ(run(routine, three(), &ier), 1);
            pdtest::clear_taps();
            const bool dumped = routine == csex || dump == 1;
            EXPECT_EQ(count(routine == csin ? "DMCSIN  <OUT: DBCA LOCALE >;"
                                            : "DMCSEX  <OUT: DBCA LOCALE >;"),
                      dumped ? 1 : 0);
            EXPECT_EQ(count(" PROBLEM  DBCOD >"), 2);
        }
    }
    host::dmtrace::set_switches({});
    host::dmtrace::set_level(0);
    host::dmtrace::set_sink(std::move(old));
}

INSTANTIATE_TEST_SUITE_P(Backends, CommandStrings,
                         ::testing::Values(qdbtest::Dialect::Sqlite, qdbtest::Dialect::Postgres),
                         qdbtest::dialect_name);

}  // namespace
