// Command strings run command by command through the front end's command streams, on SQLite and
// PostgreSQL: commands in order, the first failure reported, the stream and label gone either way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "host/arena/arena.h"
#include "host/dmtrace/dmtrace.h"
#include "pdqryobj/tests/host_session.h"
#include "pdsqlcor/tests/layer_tap.h"
#include "pdstream/command_strings.h"
#include "pdstream/pdstream.h"
#include "pdstream/tests/own_routines.h"
#include "pdstream/tests/written_stream.h"

namespace {

using pdqtest::pad;
using qdb::Dbca;

using CsRun = decltype(dmcsin);
using pdstest::dblabr;

const std::string kLabel = pad(":CMDSTR", 19), kArea = pad(":EXTRACT", 19),
                  kKind = pad("DSTREAM", 57);

class CommandStrings : public pdqtest::HostSession {
  protected:
    void SetUp() override {
        open(
            "CREATE TABLE &ENV.NOTES ($COID CHAR(8) NOT NULL, $COMPID CHAR(8) NOT NULL, S_TEXT "
            "CHAR(27));");
        text_ = host::arena_alloc(kRoom);
        pdtest::clear_taps();
    }
    void TearDown() override {
        pdtest::clear_taps();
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

TEST_P(CommandStrings, AStreamWithoutCommandsExecutesNothingAndSucceeds) {
    pdtest::tap("dbxfet").skip = true;
    pdtest::tap("dbxfet").outcome = [](std::string_view, Dbca* g, Dbca*) { g->dbcod = 40; };
    int ier = -1;
    EXPECT_EQ(run(csin, insert("C1"), &ier), 0) << ier;
    EXPECT_TRUE(pdtest::tap("dbxexe").texts.empty());
    EXPECT_EQ(pdtest::tap("dbxclo").texts.size(), 1u);
    EXPECT_EQ(pdtest::tap("dblabd").texts.size(), 1u);
    pdtest::clear_taps();
    EXPECT_TRUE(compids().empty());
    nothing_left_bound();
}

TEST_P(CommandStrings, ALabelTheFrontEndKnowsIsBoundToTheString) {
    pdtest::tap("dblabw").outcome = [](std::string_view, Dbca* a, Dbca*) {
        if (a->dbcod == 0) a->dbcod = 845;
    };
    int ier = -1;
    EXPECT_EQ(run(csin, insert("C7"), &ier), 0) << ier;
    EXPECT_EQ(compids(), std::vector<std::string>{"C7=it's C7"});
}

// A command failing half-way, each in turn: the earlier ones done, the later ones not run.
TEST_P(CommandStrings, AFailingCommandEndsTheRunWithItsCode) {
    struct Case {
        const char* what;
        int global, local, ier;
    };
    const Case cases[] = {{"local 90", 0, 90, 16176},
                          {"local 905", 0, 905, 16485},
                          {"not run", 915, 915, 915},
                          {"machinery", 27, 0, 27}};
    for (CsRun* routine : {csin, csex}) {
        for (const Case& c : cases) {
            for (int failing = 1; failing <= 3; ++failing) {
                SCOPED_TRACE(std::string(routine == csin ? "DMCSIN " : "DMCSEX ") + c.what +
                             " at " + std::to_string(failing));
                if (routine == csex) result_area(50);
                pdtest::clear_taps();
                int calls = 0;
                pdtest::tap("dbxexe").skip_if = [&](std::string_view) {
                    return calls + 1 == failing;
                };
                pdtest::tap("dbxexe").outcome = [&](std::string_view, Dbca* g, Dbca* l) {
                    if (++calls == failing) g->dbcod = c.global, l->dbcod = c.local;
                };
                int ier = -1;
                EXPECT_EQ(run(routine, three(), &ier), 1);
                EXPECT_EQ(ier, c.ier);
                EXPECT_EQ(calls, failing);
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
// and label still given back.
TEST_P(CommandStrings, AFrontEndFailureAtEachCallIsReported) {
    for (const char* routine : {"dblabw", "dbxdec", "dbxfet", "dbxclo", "dblabd"}) {
        SCOPED_TRACE(routine);
        pdtest::clear_taps();
        const std::string r = routine;
        pdtest::tap(r).skip = r == "dblabw" || r == "dbxdec" || r == "dbxfet";
        pdtest::tap(r).outcome = [](std::string_view, Dbca* g, Dbca*) { g->dbcod = 27; };
        int ier = -1;
        EXPECT_EQ(run(csin, insert("C1"), &ier), 1);
        EXPECT_EQ(ier, 27);
        // A failed fetch runs no command; the close and the drop are still asked for.
        EXPECT_EQ(pdtest::tap("dbxexe").texts.empty(),
                  r == "dblabw" || r == "dbxdec" || r == "dbxfet");
        EXPECT_GE(pdtest::tap("dbxclo").texts.size(), 1u);
        EXPECT_GE(pdtest::tap("dblabd").texts.size(), 1u);
        pdtest::clear_taps();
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

// The front end writes rows into the current list-stream label; after each command a memory
// stream keeps what was written and 10 bytes.
TEST_P(CommandStrings, ExtractionCutsTheMemoryStreamBackToWhatWasWritten) {
    struct Case {
        int written, expected;
    };
    for (const Case c : {Case{1234, 1244}, Case{0, 10}}) {
        SCOPED_TRACE(c.written);
        result_area(5000);
        pdtest::clear_taps();
        pdtest::tap("dbxexe").skip = true;
        pdtest::tap("dbxexe").outcome = [&](std::string_view, Dbca*, Dbca*) {
            unsigned char* at = nullptr;
            const int len = area_length(&at);
            // The area comes blank from the toolkit.
            EXPECT_EQ(std::string(reinterpret_cast<char*>(at), std::size_t(len)),
                      std::string(std::size_t(len), ' '));
            if (c.written > 0) std::memset(at, 'x', std::size_t(c.written));
        };
        int ier = -1;
        ASSERT_EQ(run(csex, insert("C1"), &ier), 0) << ier;
        EXPECT_EQ(area_length(), c.expected);
        pdtest::clear_taps();
    }
}

TEST_P(CommandStrings, ExtractionGrowsTheAreaWhileTheFrontEndFindsItTooSmall) {
    // Too small twice, then done: two 20,000-byte steps and the command run three times.
    result_area(100);
    int runs = 0;
    pdtest::tap("dbxexe").skip = true;
    pdtest::tap("dbxexe").outcome = [&](std::string_view, Dbca*, Dbca* l) {
        ++runs;
        if (runs <= 2)
            l->dbcod = runs == 1 ? 825 : 9970;
        else
            EXPECT_EQ(area_length(), 40100);
    };
    int ier = -1;
    ASSERT_EQ(run(csex, insert("C1"), &ier), 0) << ier;
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(area_length(), 10);
    pdtest::clear_taps();

    // Always too small: steps up to 5,000,000 and one beyond, then 16510.
    runs = 0;
    pdtest::tap("dbxexe").skip = true;
    pdtest::tap("dbxexe").outcome = [&](std::string_view, Dbca*, Dbca* l) {
        ++runs;
        l->dbcod = 825;
    };
    EXPECT_EQ(run(csex, insert("C1"), &ier), 1);
    EXPECT_EQ(ier, pdstream::kStreamTooLarge);
    EXPECT_EQ(area_length(), 10 + 250 * 20000);
    EXPECT_EQ(runs, 1 + 250);
    pdtest::clear_taps();
    nothing_left_bound();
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
            pdtest::tap("dbxdec").skip = true;
            pdtest::tap("dbxdec").outcome = pdtest::leaves(27, 27);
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
