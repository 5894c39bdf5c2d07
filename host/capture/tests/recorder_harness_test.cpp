// The recorder harness over the capture and replay module: sessions captured and replayed with
// their comparison report, files cut short, injected manager failures, an abend and the restart.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/capture/capture.h"
#include "host/capture/harness.h"
#include "host/capture/recorder.h"
#include "host/dialogue/tests/dialogue_fixture.h"
#include "host/dmhost/dmhost.h"
#include "host/journal/journal.h"
#include "host/model/model.h"
#include "host/model/routines.h"

namespace {

namespace fs = std::filesystem;
namespace cap = host::capture;

std::string padded(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}

const char* const kScript =
    "# a choice with a value, then the way back\n"
    "menu GO\n"
    "set VALUE 42 0.5\n"
    "choose CHO\n"
    "set VALUE 7 1.5\n"
    "leave\n";

class RecorderHarness : public dlgtest::DialogueTest {
protected:
    void SetUp() override {
        DialogueTest::SetUp();
        cap::reset();
        host::recorder::reset();
        host::model::clear_all();
        host::dm::reset();
        dir_ = fs::temp_directory_path() / ("rh_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "lib");
        file_ = dir_ / "capture";
        cap::assign("FT12F001", file_.string(), cap::kDefaultMaxBytes, "CAPTURE.FILE");
        cap::assign("PRJ", (dir_ / "prj").string(), cap::kDefaultMaxBytes, "PROJ.DATA.SET");
        model_dd_ = host::model::resolve_library((dir_ / "lib").string());
        ASSERT_FALSE(model_dd_.empty());
        host::dm::set_library(model_dd_, "MODEL", "MODEL.LIB", dir_ / "lib");
        host::model::put(1, host::model::make_model(1000.0, 1.0));
        int slot = 1, zero = 0, ier = 0;
        const std::string name = padded("HULL", 80), dd = padded(model_dd_, 8);
        ASSERT_EQ(gimwri(&slot, dd.data(), name.data(), &zero, &zero, &ier, 8, 80), 0) << ier;
        host::recorder::environment().version1 = "VELKA 2.1";
        host::recorder::state().status = 1;
        host::recorder::connect_unit(12, (dir_ / "unit12").string());
    }
    void TearDown() override {
        host::binder::unload("SESSRPLY");
        cap::reset();
        host::recorder::reset();
        host::model::clear_all();
        host::dm::reset();
        fs::remove_all(dir_);
        DialogueTest::TearDown();
    }
    cap::CaptureStart capture_start(std::string record = "SESSION") const {
        cap::CaptureStart s;
        s.record = std::move(record);
        s.model_dd = model_dd_;
        s.model = "HULL";
        return s;
    }
    cap::ReplayStart replay_start(std::string result = "RESULT") const {
        cap::ReplayStart s;
        s.record = "SESSION";
        s.result = std::move(result);
        return s;
    }
    // A capture of n plain steps, stopped and kept.
    void capture_steps(cap::Recorder& r, int n) {
        ASSERT_EQ(r.start_capture(capture_start()), 0);
        for (int i = 0; i < n; ++i) ASSERT_EQ(r.interaction(cap::step_interaction("set VALUE " + std::to_string(i))), 0);
        ASSERT_EQ(r.interaction(cap::record_interaction()), 0);
        ASSERT_EQ(r.stop_capture(1), 0);
    }
    std::vector<std::string> routines_seen() const {
        std::vector<std::string> r;
        for (const auto& s : dlgtest::seen()) r.push_back(s.routine + " " + std::to_string(s.value));
        return r;
    }
    std::string unit12() const {
        std::ifstream in(dir_ / "unit12");
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path dir_, file_;
    std::string model_dd_;
};

// A script captured, then replayed in an environment that differs by the case's change: the
// replay plays the same steps to the same outcome, and its result record holds the comparison.
TEST_F(RecorderHarness, ScriptCapturedAndReplayedWithItsComparisonReport) {
    struct Case {
        const char* name;
        void (*change)();
        std::vector<std::string> report;
    };
    const Case cases[] = {
        {"same environment", [] {}, {}},
        {"other version", [] { host::recorder::environment().version1 = "VELKA 2.2"; },
         {" DIFFERENT VELKA VERSION BETWEEN CAPTURE AND REPLAY"}},
        {"other machine and project file",
         [] {
             host::recorder::environment().machine_type = "RS6K";
             cap::assign("PRJ", "/tmp/other", cap::kDefaultMaxBytes, "OTHER.PROJECT");
         },
         {" DIFFERENT SYSTEME TYPE BETWEEN CAPTURE AND REPLAY",
          " DIFFERENT PRJ FILE NAME BETWEEN CAPTURE AND REPLAY"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        cap::Recorder r;
        cap::ScriptCapture captured;
        ASSERT_TRUE(cap::capture_script(r, "TESTDLG", kScript, capture_start(), &captured));
        EXPECT_EQ(captured.start, 0);
        EXPECT_EQ(captured.played, 0);
        EXPECT_EQ(captured.steps, 5);
        const auto first = routines_seen();
        ASSERT_FALSE(first.empty());
        dlgtest::seen().clear();

        c.change();
        cap::ScriptReplay replayed;
        ASSERT_TRUE(cap::replay_script(r, "TESTDLG", replay_start(), &replayed));
        EXPECT_EQ(replayed.start, 18);
        EXPECT_EQ(replayed.end, 0);
        EXPECT_EQ(replayed.steps, 5);
        EXPECT_TRUE(replayed.same) << replayed.comparison;
        EXPECT_EQ(routines_seen(), first);

        std::vector<std::string> want;
        for (const auto& l : c.report) want.push_back(padded(l, 80));
        EXPECT_EQ(cap::report_lines("FT12F001", "RESULT"), want);
        // Replay start, one step for each script step (the outcome's own never ends), the end.
        const auto process = cap::process_groups("FT12F001", "RESULT");
        ASSERT_EQ(process.size(), 7u);
        EXPECT_EQ(process.front().op, 0);
        EXPECT_EQ(process[1].op, 1);
        EXPECT_EQ(process[1].lines, std::vector<std::string>{padded("menu GO", 80)});
        EXPECT_EQ(process[5].lines, std::vector<std::string>{padded("leave", 80)});
        EXPECT_EQ(process.back().op, 2);
        EXPECT_EQ(process.back().ints, (std::vector<int>{5, 0, 19}));  // interactions less one; sums
        EXPECT_EQ(cap::reference_lines("FT12F001", "RESULT")[0], padded("CAPTURE.FILE", 80));
        EXPECT_NE(unit12().find("       MSG: SCRIPT REPLAYED AS CAPTURED: 0"), std::string::npos);
        TearDown();
    }
    SetUp();
}

// A replay whose play ends otherwise than the capture's says so with its last process step.
TEST_F(RecorderHarness, ReplayThatEndsOtherwiseReportsTheDifference) {
    cap::Recorder r;
    cap::ScriptCapture captured;
    ASSERT_TRUE(cap::capture_script(r, "TESTDLG", kScript, capture_start(), &captured));
    // The module's step routine is gone at the replay.
    dlgtest::module().table[2].address = nullptr;
    cap::ScriptReplay replayed;
    ASSERT_TRUE(cap::replay_script(r, "TESTDLG", replay_start(), &replayed));
    EXPECT_FALSE(replayed.same);
    EXPECT_NE(replayed.replayed, 0);
    EXPECT_NE(unit12().find("       MSG: SCRIPT OUTCOME DIFFERS: CAPTURED 0, REPLAYED "), std::string::npos);
}

// A session that dies leaves its file readable up to its last whole group: cut at each group's
// end, the file keeps every interaction written before, and a replay of the record is refused
// until the stop's rewrite of the interaction count is in it.
TEST_F(RecorderHarness, CaptureFileCutShortAtEachRecordBoundary) {
    cap::Recorder r;
    capture_steps(r, 3);
    std::string bytes;
    {
        std::ifstream in(file_, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    struct Frame {
        std::size_t end;
        char tag;
    };
    std::vector<Frame> frames;
    for (std::size_t off = 8; off + 4 <= bytes.size();) {
        const std::size_t len = host::load_be32(bytes.data() + off);
        frames.push_back({off + len + 8, bytes[off + 4]});
        off += len + 8;
    }
    // make, CONFIG, HWSW, EXTREF, 3 steps and the RECORD command, CONFIG again, end
    ASSERT_EQ(frames.size(), 10u);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        {
            std::ofstream out(file_, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), std::streamsize(frames[i].end));
        }
        int interactions = 0;
        for (std::size_t k = 0; k <= i; ++k) interactions += frames[k].tag == 'i';
        EXPECT_EQ(cap::interaction_count("FT12F001", "SESSION"), interactions);
        // Without its CONFIG group the record is refused (2); without the stop's rewrite of the
        // count it holds no "RECORD" count (24).
        const int want = i == 0 ? 2 : i < 8 ? 24 : 18;
        cap::Recorder replay;
        EXPECT_EQ(replay.start_replay(replay_start()), want);
        if (want == 18) {
            std::vector<char> cells;
            int got = 0;
            while (replay.next(cells) != 2) ++got;
            EXPECT_EQ(got, 3);
        } else {
            EXPECT_FALSE(cap::record_exists("FT12F001", "RESULT"));
        }
        host::binder::unload("SESSRPLY");
        cap::reset();
        cap::assign("FT12F001", file_.string(), cap::kDefaultMaxBytes, "CAPTURE.FILE");
        cap::assign("PRJ", (dir_ / "prj").string(), cap::kDefaultMaxBytes, "PROJ.DATA.SET");
    }
}

// A code injected into the record manager at one call of the recorder's sequence comes back as
// the entry's code, and leaves no half-made record behind.
TEST_F(RecorderHarness, InjectedManagerFailuresGiveTheEntrysCode) {
    enum Call { kStart, kInteraction, kStop, kReplay, kRead, kEnd };
    struct Case {
        Call call;
        const char* routine;
        int code, nth;
        int want;
        bool session_kept, result_kept;
    };
    const Case cases[] = {
        {kStart, "RDMOPE", 703, 1, 1, false, false},
        {kStart, "RDMOPE", 1, 1, 2, false, false},
        {kStart, "RDMREA", 704, 1, 2, false, false},
        {kStart, "RDMREA", 2, 1, 3, false, false},
        {kStart, "RDMCOM", 406, 1, 2, false, false},
        {kStart, "RDMWCD", 4, 1, 11, false, false},
        {kStart, "RDMWHS", 189, 1, 11, false, false},
        {kStart, "RDMWER", 703, 1, 1, false, false},
        {kInteraction, "RDMWID2", 7, 1, 1, true, false},
        {kStop, "RDMWCD", 1, 1, 2, false, false},
        {kStop, "RDMWRI", 1, 1, 2, false, false},
        {kStop, "RDMCLO", 703, 1, 2, true, false},  // ended already: kept
        {kReplay, "RDMOPE", 703, 1, 1, true, false},
        {kReplay, "RDMREA", 702, 1, 18, true, false},
        {kReplay, "RDMREA", 16, 2, 26, true, false},
        {kReplay, "RDMCOM", 406, 1, 3, true, false},
        {kReplay, "RDMR2F", 4, 1, 19, true, false},
        {kReplay, "RDMR2F", 3, 1, 2, true, false},
        {kReplay, "RDMH22", 189, 1, 19, true, false},
        {kReplay, "RDMWHS", 704, 1, 3, true, false},
        {kReplay, "RDMWHS", 2, 1, 4, true, false},
        {kReplay, "RDMREF", 406, 1, 18, true, false},
        {kReplay, "RDMWFD", 7, 1, 18, true, true},
        {kRead, "RDMRID", 4, 1, 2, true, true},
        {kEnd, "RDMWPD", 1, 1, 2, true, false},
        {kEnd, "RDMWEX", 1, 1, 3, true, false},
        {kEnd, "RDMWFD", 1, 1, 3, true, false},
        {kEnd, "RDMWRI", 1, 1, 3, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.routine) + " " + std::to_string(c.code) + " at call " + std::to_string(c.call));
        host::binder::unload("SESSRPLY");
        cap::reset();
        fs::remove(file_);
        cap::assign("FT12F001", file_.string(), cap::kDefaultMaxBytes, "CAPTURE.FILE");
        cap::assign("PRJ", (dir_ / "prj").string(), cap::kDefaultMaxBytes, "PROJ.DATA.SET");
        host::journal::reset();
        cap::Recorder r;
        const auto at = [&](Call call) {
            if (call == c.call) host::journal::fail(c.routine, c.code, c.nth, "FT12F001");
        };
        int got = -1;
        at(kStart);
        int e = r.start_capture(capture_start());
        if (c.call == kStart) got = e;
        if (e == 0) {
            ASSERT_EQ(r.interaction(cap::step_interaction("menu GO")), 0);
            at(kInteraction);
            e = r.interaction(cap::step_interaction("leave"));
            if (c.call == kInteraction) got = e;
            ASSERT_EQ(r.interaction(cap::record_interaction()), 0);
            at(kStop);
            e = r.stop_capture(1);
            if (c.call == kStop) got = e;
        }
        if (c.call >= kReplay) {
            ASSERT_EQ(e, 0);
            at(kReplay);
            e = r.start_replay(replay_start());
            if (c.call == kReplay) got = e;
            if (e == 18) {
                std::vector<char> cells;
                at(kRead);
                e = r.next(cells);
                if (c.call == kRead) got = e;
                if (e != 2) {
                    at(kEnd);
                    e = r.end_replay();
                    if (c.call == kEnd) got = e;
                }
            }
        }
        EXPECT_EQ(got, c.want);
        host::journal::reset();
        EXPECT_EQ(cap::record_exists("FT12F001", "SESSION"), c.session_kept);
        EXPECT_EQ(cap::record_exists("FT12F001", "RESULT"), c.result_kept);
        // Whatever failed, the next capture starts.
        cap::Recorder next;
        EXPECT_EQ(next.start_capture(capture_start("NEXT")), 0);
    }
}

// An abend in the middle of a replay completes the result record with its framed report, and the
// restarted session gets the control area and the process information back, once.
TEST_F(RecorderHarness, AbendDuringReplayAndTheRestartThatHandsItBack) {
    cap::Recorder r;
    capture_steps(r, 14);
    cap::ProcessInformation info;
    for (int i = 0; i < 25; ++i) info.words[std::size_t(i)] = 100 + i;
    info.texts = {"TEXT1", "TEXT2", "TEXT3", "TEXT4"};
    info.long_texts = {"LONG ONE", "LONG TWO", "LONG THREE", "LONG FOUR"};
    info.chain = "CHNOWN";
    info.bytes = "XYZ";
    ASSERT_EQ(r.store_process_information(info), 0);
    ASSERT_EQ(r.start_replay(replay_start()), 18);
    std::vector<char> cells;
    for (int i = 0; i < 12; ++i) ASSERT_EQ(r.next(cells), 0);
    r.process_step("STEP A", 1, 2, 3);
    ASSERT_EQ(r.abend(0, "S0C4"), 0);

    const auto report = cap::report_lines("FT12F001", "RESULT");
    ASSERT_EQ(report.size(), 7u);
    EXPECT_EQ(report[0], padded("*-------------------------------------------------------*", 80));
    std::string abend = "*  ABEND :                                              *";
    abend.replace(11, 6, "S0C4  ");
    EXPECT_EQ(report[1], padded(abend, 80));
    EXPECT_EQ(report[2].substr(0, 24), "*  FILE  : CAPTURE.FILE ");
    EXPECT_EQ(report[4], padded("SESSION", 80));
    std::string count = "*         INTERACTION(S) REPLAYED.                      *";
    count.replace(3, 6, "  12  ");
    EXPECT_EQ(report[5], padded(count, 80));
    // The pending step was written before the records were ended.
    const auto process = cap::process_groups("FT12F001", "RESULT");
    ASSERT_EQ(process.size(), 2u);
    EXPECT_EQ(process[1].lines[0], padded("STEP A", 80));

    host::recorder::state().status = 2;  // the restarted session runs automatically
    cap::Recorder restarted;
    cap::Restarted back;
    ASSERT_EQ(restarted.restart(&back), 0);
    EXPECT_EQ(back.abend, 1);
    EXPECT_EQ(back.state, 2);
    EXPECT_EQ(back.mode, 2);
    EXPECT_EQ(back.info.words, info.words);
    EXPECT_EQ(back.info.texts[2], padded("TEXT3", 8));
    EXPECT_EQ(back.info.long_texts[3], padded("LONG FOUR", 80));
    EXPECT_EQ(back.info.chain, "CHNOWN  ");
    EXPECT_EQ(back.info.bytes, "XYZ");
    EXPECT_EQ(restarted.end_session(), 0);
    EXPECT_TRUE(host::recorder::state().ended);
    // Recalled once: a second restart finds no abend, and the process information of the
    // module's own start.
    cap::Restarted again;
    ASSERT_EQ(restarted.restart(&again), 0);
    EXPECT_EQ(again.abend, 0);
    EXPECT_EQ(again.state, 0);
    EXPECT_EQ(again.info.chain, "CHNDEF  ");
}

// An abend while capturing writes no report and leaves the record replayable up to its last
// "RECORD" command.
TEST_F(RecorderHarness, AbendWhileCapturingKeepsTheRecordUpToItsRecordCommand) {
    cap::Recorder r;
    ASSERT_EQ(r.start_capture(capture_start()), 0);
    for (int i = 0; i < 2; ++i) ASSERT_EQ(r.interaction(cap::step_interaction("menu GO")), 0);
    ASSERT_EQ(r.interaction(cap::record_interaction()), 0);
    ASSERT_EQ(r.interaction(cap::step_interaction("leave")), 0);
    ASSERT_EQ(r.abend(1, "U0100"), 0);
    EXPECT_TRUE(cap::report_lines("FT12F001", "SESSION").empty());
    cap::Restarted back;
    ASSERT_EQ(r.restart(&back), 0);
    EXPECT_EQ(back.abend, 5);
    host::binder::unload("SESSRPLY");
    cap::Recorder replay;
    ASSERT_EQ(replay.start_replay(replay_start()), 18);
    std::vector<char> cells;
    int got = 0;
    while (replay.next(cells) != 2) ++got;
    EXPECT_EQ(got, 2);
}

}  // namespace
