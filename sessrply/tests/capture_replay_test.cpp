// Capture start and stop, interactions, replay and modify start, the end of a replay and the abend
// entries, called as the recorder calls them, on a capture file and a model library in files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/capture/capture.h"
#include "host/capture/library.h"
#include "host/capture/recorder.h"
#include "host/dmhost/dmhost.h"
#include "host/endian.h"
#include "host/journal/journal.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "sessrply/areas.h"
#include "sessrply/sessrply.h"

namespace {

namespace fs = std::filesystem;
namespace cap = host::capture;

std::string padded_text(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}

// An interaction of the recorder: kind, command name, and optionally a model address.
std::vector<char> recorder_cells(int kind, std::string_view command = "SELECT", int address = 0) {
    std::vector<char> b(44 * 8, '\0');
    host::store_be32(b.data() + 4, std::uint32_t(kind));
    std::memcpy(b.data() + 43 * 8, padded_text(std::string(command), 8).data(), 8);
    if (address) {
        host::store_be32(b.data() + 24 * 8, std::uint32_t(address));
        host::store_be32(b.data() + 42 * 8 + 4, 1);
    }
    return b;
}

class CaptureReplay : public ::testing::Test {
protected:
    void SetUp() override {
        sessrply::reset_areas();
        host::recorder::reset();
        cap::reset();
        host::journal::reset();
        host::model::clear_all();
        host::dm::reset();
        dir_ = fs::temp_directory_path() / ("crt_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "lib");
        cap::assign("FT12F001", (dir_ / "capture").string(), cap::kDefaultMaxBytes, "CAPTURE.FILE");
        cap::assign("PRJ", (dir_ / "prj").string(), cap::kDefaultMaxBytes, "PROJ.DATA.SET");
        model_dd_ = padded_text(host::model::resolve_library((dir_ / "lib").string()), 8);
        host::dm::set_library(host::rtrim(model_dd_), "MODEL", "MODEL.LIB", dir_ / "lib");
        write_model(model_dd_, "HULL");
        host::recorder::environment().version1 = "VELKA 2.1";
    }
    void TearDown() override {
        cap::reset();
        host::recorder::reset();
        host::journal::reset();
        host::model::clear_all();
        host::dm::reset();
        fs::remove_all(dir_);
    }
    static void write_model(const std::string& dd, const char* name, double size = 1000.0) {
        host::model::put(1, host::model::make_model(size, 1.0));
        int slot = 1, zero = 0, ier = 0;
        const std::string n = padded_text(name, 80);
        ASSERT_EQ(gimwri(&slot, dd.data(), n.data(), &zero, &zero, &ier, 8, 80), 0) << ier;
    }
    int cain(std::string_view rec, std::array<int, 3> options = {0, 0, 0}) {
        const std::string r = padded_text(std::string(rec), 80), m = padded_text("HULL", 80);
        rdcain("FT12F001", r.data(), options.data(), model_dd_.data(), m.data(), &ier_, 8, 80, 8, 80);
        return ier_;
    }
    int cin(const std::vector<char>& b) {
        const int len = int(b.size() / 8);
        rdrcin2(b.data(), &len, &ier_);
        return ier_;
    }
    int cast(int keep) {
        rdcast(&keep, &ier_);
        return ier_;
    }
    // A session of n interactions of kind 5 and then a "RECORD" command, stopped and kept.
    void capture(std::string_view rec, int n) {
        ASSERT_EQ(cain(rec), 0);
        for (int i = 0; i < n; ++i) ASSERT_EQ(cin(recorder_cells(5)), 0);
        ASSERT_EQ(cin(recorder_cells(6, "RECORD")), 0);
        ASSERT_EQ(cast(1), 0);
    }
    int rein(std::string_view rec, std::string_view res = "RESULT", std::array<int, 5> nstrep = {1, 1, 0, 0, 0},
             int nbrint = 0, int meatim = 0, int stdevi = 0) {
        const std::string r = padded_text(std::string(rec), 80), p = padded_text(std::string(res), 80), m = padded_text("OUT", 80);
        rdrein("FT12F001", r.data(), p.data(), model_dd_.data(), m.data(), nstrep.data(), &meatim, &stdevi,
               &nbrint, &ier_, 8, 80, 80, 8, 80);
        return ier_;
    }
    int dat(std::vector<char>* out = nullptr) {
        std::vector<char> b(std::size_t(125000) * 8);
        int len = 0, len2 = 0;
        rdrdat(b.data(), &len, &len2, &ier_);
        if (out) out->assign(b.begin(), b.begin() + std::max(len, 0) * 8);
        return ier_;
    }
    int dat2() {
        std::vector<char> b(std::size_t(125000) * 8);
        int len = 0;
        rdrdat2(b.data(), &len, &ier_);
        return ier_;
    }
    int clo() {
        rdrclo(&ier_);
        return ier_;
    }
    // A record made directly by the manager: mode 4 a replay's result record.
    void manager_record(std::string_view rec, int mode) {
        int ier = 0;
        const std::string r = padded_text(std::string(rec), 80);
        const int zero = 0, status = 0;
        ASSERT_EQ(rdmope("FT12F001", &ier, 8), 0);
        ASSERT_EQ(rdmrea("FT12F001", r.data(), &mode, &zero, &ier, 8, 80), 0);
        ASSERT_EQ(rdmwri("FT12F001", r.data(), &status, &ier, 8, 80), 0);
        ASSERT_EQ(rdmclo("FT12F001", &ier, 8), 0);
    }
    static std::string kind_of(std::string_view rec) { return cap::record_comment("FT12F001", rec).substr(2, 6); }

    fs::path dir_;
    std::string model_dd_;
    int ier_ = 0;
};

// A capture started under a name already taken: a replay's result record gives way, a session
// record only with the replace option. With a roll value the record is made in mode 3, which
// also opens records for replay: an existing session record is still refused and left whole.
TEST_F(CaptureReplay, CaptureStartOnATakenName) {
    struct Case {
        const char* existing;  // "RECORD" a session record of 2 interactions, "REPLAY" a result
        int replace, roll;
        int want;
    };
    for (const Case c : {Case{"RECORD", 0, 0, 3}, {"RECORD", 0, 5, 3}, {"REPLAY", 0, 0, 0},
                         {"REPLAY", 0, 5, 14}, {"RECORD", 1, 0, 0}, {"RECORD", 1, 5, 14}}) {
        SCOPED_TRACE(std::string(c.existing) + " replace " + std::to_string(c.replace) + " roll " +
                     std::to_string(c.roll));
        TearDown();
        SetUp();
        if (std::string(c.existing) == "RECORD") capture("TAKEN", 2);
        else manager_record("TAKEN", 4);
        host::recorder::state().roll = c.roll;
        EXPECT_EQ(cain("TAKEN", {0, c.replace, 0}), c.want);
        if (c.want == 3) {
            EXPECT_EQ(sessrply::rdrco1().state, 0);
            EXPECT_EQ(cap::interaction_count("FT12F001", "TAKEN"), 3);
            EXPECT_EQ(kind_of("TAKEN"), "RECORD");
            EXPECT_EQ(cain("OTHER"), c.roll ? 14 : 0);  // the file was closed again
        } else {
            EXPECT_EQ(sessrply::rdrco1().state, 1);
            ASSERT_EQ(cin(recorder_cells(5)), 0);
            ASSERT_EQ(cin(recorder_cells(6, "RECORD")), 0);
            ASSERT_EQ(cast(1), 0);
            EXPECT_EQ(kind_of("TAKEN"), "RECORD");
            EXPECT_EQ(cap::interaction_count("FT12F001", "TAKEN"), 2);
            EXPECT_EQ(cap::record_comment("FT12F001", "TAKEN").substr(10, 2), c.roll ? "05" : "00");
        }
    }
}

TEST_F(CaptureReplay, CaptureStopCodes) {
    struct Case {
        bool record_command;
        int keep, want;
        bool kept;
    };
    for (const Case c : {Case{false, 1, 2, false}, {true, 0, 0, false}, {true, 1, 0, true}}) {
        SCOPED_TRACE(std::to_string(c.record_command) + " keep " + std::to_string(c.keep));
        TearDown();
        SetUp();
        ASSERT_EQ(cain("S"), 0);
        ASSERT_EQ(cin(recorder_cells(5)), 0);
        if (c.record_command) {
            ASSERT_EQ(cin(recorder_cells(6, "RECORD")), 0);
        }
        EXPECT_EQ(cast(c.keep), c.want);
        EXPECT_EQ(cap::record_exists("FT12F001", "S"), c.kept);
        EXPECT_EQ(sessrply::rdrco1().state, 0);
        EXPECT_FALSE(host::recorder::state().capturing);
        EXPECT_EQ(cast(1), 1);  // nothing being captured now
    }
}

// The mark option: the record's comment column 31, and the capture in state 4.
TEST_F(CaptureReplay, MarkOptionSetsColumn31) {
    ASSERT_EQ(cain("S", {0, 0, 1}), 0);
    EXPECT_EQ(sessrply::rdrco1().state, 4);
    EXPECT_EQ(cap::record_comment("FT12F001", "S").substr(0, 31), "  RECORD  00" + std::string(18, ' ') + "1");
}

// "RECORD" is told by the letters of the command name alone.
TEST_F(CaptureReplay, RecordCommandIsRecognisedByItsLetters) {
    struct Case {
        const char* command;
        int last;
    };
    for (const Case c : {Case{"RECORD", 2}, {"RE-CORD", 2}, {"R E C O", 0}, {"RECORDS", 0}, {"record", 0}}) {
        SCOPED_TRACE(c.command);
        TearDown();
        SetUp();
        ASSERT_EQ(cain("S"), 0);
        ASSERT_EQ(cin(recorder_cells(5)), 0);
        ASSERT_EQ(cin(recorder_cells(5)), 0);
        ASSERT_EQ(cin(recorder_cells(6, c.command)), 0);
        EXPECT_EQ(sessrply::rdrco1().last_record_interaction, c.last);
    }
}

// With an interaction limit of 3, RDRDAT delivers three and ends the replay at the fourth call;
// the third answers 1 when it is a "RECORD" command.
TEST_F(CaptureReplay, ReplayReadingStopsAtTheLimit) {
    for (const char* third : {"RECORD", "SELECT"}) {
        SCOPED_TRACE(third);
        TearDown();
        SetUp();
        ASSERT_EQ(cain("S"), 0);
        ASSERT_EQ(cin(recorder_cells(5)), 0);
        ASSERT_EQ(cin(recorder_cells(5)), 0);
        ASSERT_EQ(cin(recorder_cells(5, third)), 0);
        ASSERT_EQ(cin(recorder_cells(6, "RECORD")), 0);
        ASSERT_EQ(cin(recorder_cells(5)), 0);
        ASSERT_EQ(cast(1), 0);
        ASSERT_EQ(rein("S"), 18);
        EXPECT_EQ(dat(), 0);
        EXPECT_EQ(dat(), 0);
        EXPECT_EQ(dat(), std::string(third) == "RECORD" ? 1 : 0);
        EXPECT_EQ(dat(), 2);
        EXPECT_EQ(sessrply::rdrco1().state, 0);
        EXPECT_EQ(cap::process_groups("FT12F001", "RESULT").back().ints[0], 3);
    }
}

// RDRDAT2 counts interactions of kind 5 only: with a limit of 3 it answers 1 with the fourth and
// ends the replay when it reads the fifth.
TEST_F(CaptureReplay, SecondReadingCountsOnlyCountedInteractions) {
    ASSERT_EQ(cain("S"), 0);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(cin(recorder_cells(5)), 0);
    ASSERT_EQ(cin(recorder_cells(6, "RECORD")), 0);
    ASSERT_EQ(cin(recorder_cells(7)), 0);
    ASSERT_EQ(cin(recorder_cells(5)), 0);
    ASSERT_EQ(cin(recorder_cells(5)), 0);
    ASSERT_EQ(cast(1), 0);
    ASSERT_EQ(rein("S"), 18);
    std::vector<int> answers;
    for (int i = 0; i < 7 && (answers.empty() || answers.back() != 2); ++i) answers.push_back(dat2());
    EXPECT_EQ(answers, (std::vector<int>{0, 0, 0, 0, 0, 1, 2}));
}

// A model address that names no element is a warning while a replay trace switch is on, and
// only an interaction of kind 6 with its flag set carries one.
TEST_F(CaptureReplay, InvalidModelAddressWarning) {
    struct Case {
        bool flag, trace;
        std::size_t warnings;
    };
    for (const Case c : {Case{true, true, 1}, {true, false, 0}, {false, true, 0}}) {
        SCOPED_TRACE(std::to_string(c.flag) + std::to_string(c.trace));
        TearDown();
        SetUp();
        ASSERT_EQ(cain("S"), 0);
        auto b = recorder_cells(6, "PICK", 4242);
        if (!c.flag) host::store_be32(b.data() + 42 * 8 + 4, 0);
        ASSERT_EQ(cin(recorder_cells(5)), 0);
        ASSERT_EQ(cin(b), 0);
        ASSERT_EQ(cin(recorder_cells(5)), 0);
        ASSERT_EQ(cin(recorder_cells(6, "RECORD")), 0);
        ASSERT_EQ(cast(1), 0);
        ASSERT_EQ(rein("S"), 18);
        sessrply::rdrdbg().on[1] = c.trace;
        EXPECT_EQ(dat(), 0);
        EXPECT_EQ(dat(), 0);
        EXPECT_EQ(sessrply::rdrco1().abend_status, c.warnings ? 2 : 0);
        sessrply::rdrdbg().on[1] = 0;
        ASSERT_EQ(clo(), 0);
        const auto report = cap::report_lines("FT12F001", "RESULT");
        ASSERT_EQ(report.size(), c.warnings);
        if (c.warnings) {
            EXPECT_EQ(report[0], padded_text("INVALID MODEL ADRESS : IGRA = 4242    AT INTER :    2", 80));
        }
    }
}

TEST_F(CaptureReplay, ReplayStartCodes) {
    capture("S", 4);
    manager_record("OLD RESULT", 4);
    struct Case {
        const char* name;
        const char* record;
        const char* result;
        std::array<int, 5> nstrep;
        int nbrint, meatim, stdevi;
        int want;
    };
    const Case cases[] = {
        {"all", "S", "R", {1, 1, 0, 0, 0}, 0, 0, 0, 18},
        {"some", "S", "R", {1, 1, 0, 0, 0}, 2, 0, 0, 18},
        {"more than captured", "S", "R", {1, 1, 0, 0, 0}, 5, 0, 0, 24},
        {"result name of a session record", "S", "S", {1, 1, 0, 0, 0}, 0, 0, 0, 5},
        {"result taken, no replace", "S", "OLD RESULT", {1, 0, 0, 0, 0}, 0, 0, 0, 4},
        {"result taken, replace", "S", "OLD RESULT", {1, 1, 0, 0, 0}, 0, 0, 0, 18},
        {"no result record", "S", "R", {0, 0, 0, 0, 0}, 0, 0, 0, 18},
        {"missing record", "NONE", "R", {1, 1, 0, 0, 0}, 0, 0, 0, 2},
        {"option not 0 or 1", "S", "R", {1, 2, 0, 0, 0}, 0, 0, 0, 20},
        {"negative mean time", "S", "R", {1, 1, 0, 0, 0}, 0, -1, 0, 21},
        {"negative deviation", "S", "R", {1, 1, 0, 0, 0}, 0, 5, -1, 22},
        {"deviation above the mean", "S", "R", {1, 1, 0, 0, 0}, 0, 5, 6, 23},
        {"negative count", "S", "R", {1, 1, 0, 0, 0}, -1, 0, 0, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rein(c.record, c.result, c.nstrep, c.nbrint, c.meatim, c.stdevi), c.want);
        EXPECT_EQ(kind_of("S"), "RECORD");
        EXPECT_EQ(cap::interaction_count("FT12F001", "S"), 5);
        if (c.want == 18) {
            EXPECT_EQ(sessrply::rdrco1().state, 2);
            EXPECT_EQ(sessrply::rdrco1().interaction_limit, 4);
            EXPECT_EQ(host::recorder::state().params[0], c.nbrint ? c.nbrint : 4);
            EXPECT_EQ(clo(), 0);
            if (c.nstrep[0]) {
                EXPECT_EQ(kind_of(c.result), "REPLAY");
            }
        } else {
            EXPECT_EQ(sessrply::rdrco1().state, 0);
            if (std::string(c.result) == "R") {
                EXPECT_FALSE(cap::record_exists("FT12F001", "R"));
            }
        }
        EXPECT_TRUE(cap::record_exists("FT12F001", "OLD RESULT"));
    }
    // A session that died before its stop holds no count and is not replayed.
    ASSERT_EQ(cain("DIED"), 0);
    ASSERT_EQ(cin(recorder_cells(5)), 0);
    ASSERT_EQ(cin(recorder_cells(6, "RECORD")), 0);
    sessrply::reset_areas();
    cap::reset();
    cap::assign("FT12F001", (dir_ / "capture").string(), cap::kDefaultMaxBytes, "CAPTURE.FILE");
    cap::assign("PRJ", (dir_ / "prj").string(), cap::kDefaultMaxBytes, "PROJ.DATA.SET");
    EXPECT_EQ(rein("DIED"), 24);
    EXPECT_EQ(cap::interaction_count("FT12F001", "DIED"), 2);
}

// The hardware and software lines compared: console type and micro-code level not in BATCH mode.
TEST_F(CaptureReplay, HardwareComparisonByMode) {
    struct Case {
        int mode;
        void (*change)();
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {1, [] { host::recorder::environment().screen_e = "X01     "; },
         {" DIFFERENT CONSOLE TYPE BETWEEN CAPTURE AND REPLAY",
          " DIFFERENT MICRO CODE LEVEL BETWEEN CAPTURE AND REPLAY",
          " DIFFERENT OPERATING SYSTEM LEVEL BETWEEN CAPTURE AND REPLAY"}},
        {3, [] { host::recorder::environment().screen_e = "X01     "; },
         {" DIFFERENT OPERATING SYSTEM LEVEL BETWEEN CAPTURE AND REPLAY"}},
        {3, [] { host::recorder::environment().os_code = 2; },
         {" DIFFERENT SYSTEME TYPE BETWEEN CAPTURE AND REPLAY"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        TearDown();
        SetUp();
        host::recorder::environment().machine_text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
        capture("S", 1);
        c.change();
        sessrply::rdrco1().recorder_mode = c.mode;
        ASSERT_EQ(rein("S"), 18);
        ASSERT_EQ(clo(), 0);
        std::vector<std::string> want;
        for (const auto& w : c.warnings) want.push_back(padded_text(w, 80));
        EXPECT_EQ(cap::report_lines("FT12F001", "RESULT"), want);
    }
}

// The end of a replay: the closing counts, the process steps, the report and the resulting model.
TEST_F(CaptureReplay, EndOfReplayWritesTheResultRecord) {
    capture("S", 12);
    ASSERT_EQ(rein("S"), 18);
    for (int i = 0; i < 10; ++i) ASSERT_EQ(dat(), 0);
    for (const char* step : {"ONE", "TWO", "THREE"}) {
        const int v1 = 1, v2 = 10, v3 = 100;
        rdrpro(padded_text(step, 80).data(), &v1, &v2, &v3, 80);
    }
    std::string lines;
    for (int i = 0; i < 20; ++i) lines += padded_text("WARNING " + std::to_string(i), 80);
    const int append = 1;
    int twenty = 20;
    rdrwar(&append, lines.data(), &twenty, 80);
    ASSERT_EQ(clo(), 0);
    const auto process = cap::process_groups("FT12F001", "RESULT");
    ASSERT_EQ(process.size(), 4u);  // the start, two steps (the third stays pending), the end
    EXPECT_EQ(process[1].lines[0], padded_text("ONE", 80));
    EXPECT_EQ(process[1].ints, (std::vector<int>{1, 10, 100, 8}));
    EXPECT_EQ(process[3].ints, (std::vector<int>{9, 20, 2}));
    EXPECT_EQ(cap::report_lines("FT12F001", "RESULT").size(), 20u);
    EXPECT_EQ(cap::reference_lines("FT12F001", "RESULT")[1], padded_text("S", 80));
    // A replay with no warnings writes no report; a RATRAP capture's end counts every interaction.
    for (const int state : {2, 5}) {
        SCOPED_TRACE(state);
        ASSERT_EQ(rein("S", "R" + std::to_string(state)), 18);
        for (int i = 0; i < 10; ++i) ASSERT_EQ(dat(), 0);
        sessrply::rdrco1().state = state;
        ASSERT_EQ(clo(), 0);
        EXPECT_TRUE(cap::report_lines("FT12F001", "R" + std::to_string(state)).empty());
        EXPECT_EQ(cap::process_groups("FT12F001", "R" + std::to_string(state)).back().ints[0], state == 5 ? 10 : 9);
    }
}

TEST_F(CaptureReplay, ResultingModelWriteFailures) {
    capture("S", 1);
    struct Case {
        const char* routine;
        int code;
        const char* warning;
        int want;
    };
    for (const Case c : {Case{nullptr, 0, nullptr, 0},
                         {"GIMWRI", 201, "RESULTING MODEL WRITE : ACCESS NOT ALLOWED", 0},
                         {"GIMWRI", 9, "RESULTING MODEL WRITE PROBLEM", 0},
                         {"GIDELT", 9, "RESULTING MODEL WRITE PROBLEM", 4},
                         {"GIFALL", 231, "DSNAME NOT FOUND", 0}}) {
        SCOPED_TRACE(c.routine ? c.routine : "none");
        fs::remove(host::model::model_path((dir_ / "lib").string(), "OUT"));
        const std::string result = "R " + std::to_string(c.code) + (c.routine ? c.routine : "");
        ASSERT_EQ(rein("S", result, {1, 1, 1, 0, 0}), 18);
        if (c.routine) host::journal::fail(c.routine, c.code);
        EXPECT_EQ(clo(), c.want);
        host::journal::reset();
        const auto report = cap::report_lines("FT12F001", result);
        if (c.warning) {
            ASSERT_EQ(report.size(), 1u);
            EXPECT_EQ(report[0], padded_text(c.warning, 80));
        } else {
            EXPECT_TRUE(report.empty());
        }
        EXPECT_EQ(fs::exists(host::model::model_path((dir_ / "lib").string(), "OUT")),
                  !c.routine || std::string(c.routine) != "GIMWRI");
        EXPECT_EQ(cap::record_exists("FT12F001", result), true);
    }
    // The replay model already in the replay model library.
    write_model(model_dd_, "OUT");
    EXPECT_EQ(rein("S", "R7", {1, 1, 1, 0, 0}), 7);
    EXPECT_FALSE(cap::record_exists("FT12F001", "R7"));
}

// The end of a replay asked for while a capture runs ends nothing: the capture goes on.
TEST_F(CaptureReplay, ReplayEndDuringACaptureLeavesTheCapture) {
    ASSERT_EQ(cain("S"), 0);
    ASSERT_EQ(cin(recorder_cells(5)), 0);
    EXPECT_EQ(clo(), 1);
    EXPECT_EQ(sessrply::rdrco1().state, 1);
    ASSERT_EQ(cin(recorder_cells(6, "RECORD")), 0);
    ASSERT_EQ(cast(1), 0);
    EXPECT_EQ(cap::interaction_count("FT12F001", "S"), 2);
}

// A modify run replays the first part of a session record while capturing it into the modify
// record, then goes on capturing; the modify record replays like a session record.
TEST_F(CaptureReplay, ModifyRunMakesANewRecord) {
    capture("S", 4);
    const std::string rec = padded_text("S", 80), mod = padded_text("MOD", 80);
    const std::array<int, 2> nstmod{0, 1};
    const int zero = 0;
    rdmoin("FT12F001", rec.data(), mod.data(), nstmod.data(), &zero, &zero, &zero, &ier_, 8, 80, 80);
    ASSERT_EQ(ier_, 15);
    EXPECT_EQ(sessrply::rdrco1().state, 3);
    EXPECT_EQ(host::recorder::state().params[3], 1);  // the flag words start at NSTMOD(2)
    for (int i = 0; i < 2; ++i) {
        std::vector<char> b;
        ASSERT_EQ(dat(&b), 0);
        ASSERT_EQ(cin(b), 0);
    }
    rdcare(&ier_);
    ASSERT_EQ(ier_, 0);
    EXPECT_EQ(sessrply::rdrco1().state, 1);
    ASSERT_EQ(cin(recorder_cells(5)), 0);
    ASSERT_EQ(cin(recorder_cells(6, "RECORD")), 0);
    ASSERT_EQ(cast(1), 0);
    EXPECT_EQ(kind_of("MOD"), "RECORD");
    EXPECT_EQ(cap::interaction_count("FT12F001", "MOD"), 4);
    ASSERT_EQ(rein("MOD"), 18);
    int delivered = 0;
    while (dat() != 2) ++delivered;
    EXPECT_EQ(delivered, 3);
    // A second modify run into the same name needs the replace option.
    rdmoin("FT12F001", rec.data(), mod.data(), nstmod.data(), &zero, &zero, &zero, &ier_, 8, 80, 80);
    EXPECT_EQ(ier_, 4);
    EXPECT_EQ(cap::interaction_count("FT12F001", "MOD"), 4);
}

// A capture library that is the project's folder under another spelling is refused before it is
// emptied: the project's models stay.
TEST_F(CaptureReplay, CaptureRefusesToCopyTheModelLibraryIntoItself) {
    fs::create_directories(dir_ / "prjlib");
    fs::create_directory_symlink(dir_ / "prjlib", dir_ / "link");
    const std::string prj = padded_text(host::model::resolve_library((dir_ / "prjlib").string()), 8);
    write_model(prj, "A");
    const fs::path a = host::model::model_path((dir_ / "prjlib").string(), "A");
    cap::assign("PRJ", (dir_ / "prjlib").string(), cap::kDefaultMaxBytes, "PROJ.DATA.SET");
    for (const fs::path& prc : {dir_ / "prjlib" / ".", dir_ / "prjlib" / "", dir_ / "link", dir_ / "." / "prjlib"}) {
        SCOPED_TRACE(prc.string());
        cap::assign("PRC", prc.string(), cap::kDefaultMaxBytes, prc.string());
        EXPECT_EQ(cain("S", {1, 0, 0}), 10);
        EXPECT_TRUE(fs::exists(a));
        EXPECT_FALSE(cap::record_exists("FT12F001", "S"));
    }
}

// The model library copied at capture start: "PRC" ends as a copy of "PRJ".
TEST_F(CaptureReplay, CaptureCopiesTheModelLibrary) {
    struct Case {
        std::vector<std::string> project_models;
        const char* inject;
        int want;
    };
    const Case cases[] = {
        {{"A", "BIG"}, nullptr, 0},
        {{}, nullptr, 0},
        {{"A"}, "DSNAMB", 8},
        {{"A"}, "ACCESX", 9},
        {{"A"}, "ITMECR", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inject ? c.inject : std::to_string(c.project_models.size()));
        TearDown();
        SetUp();
        fs::create_directories(dir_ / "prjlib");
        fs::create_directories(dir_ / "prclib");
        cap::assign("PRJ", (dir_ / "prjlib").string(), cap::kDefaultMaxBytes, "PROJ.DATA.SET");
        cap::assign("PRC", (dir_ / "prclib").string(), cap::kDefaultMaxBytes, "CAPTURE.LIBRARY");
        const std::string prj = padded_text(host::model::resolve_library((dir_ / "prjlib").string()), 8);
        const std::string prc = padded_text(host::model::resolve_library((dir_ / "prclib").string()), 8);
        for (const auto& m : c.project_models) write_model(prj, m.c_str());
        write_model(prc, "STALE");
        if (c.project_models.size() > 1) {
            // A model of more than one item record.
            std::ofstream big(host::model::model_path((dir_ / "prjlib").string(), "BIG"), std::ios::app | std::ios::binary);
            big << std::string(70000, 'x');
        }
        if (c.inject) host::journal::fail(c.inject, 1, 1, std::string(c.inject) == "DSNAMB" ? "PRC" : "");
        EXPECT_EQ(cain("S", {1, 0, 0}), c.want);
        host::journal::reset();
        if (c.want) {
            EXPECT_FALSE(cap::record_exists("FT12F001", "S"));
            continue;
        }
        int flag = 0;
        rdrsav(&flag);
        EXPECT_EQ(flag, 1);
        EXPECT_TRUE(host::recorder::state().library);
        std::vector<std::string> copied;
        for (const auto& e : fs::directory_iterator(dir_ / "prclib")) copied.push_back(e.path().filename().string());
        std::sort(copied.begin(), copied.end());
        std::vector<std::string> want;
        for (const auto& m : c.project_models) want.push_back(m + ".vlm");
        EXPECT_EQ(copied, want);
        for (const auto& m : c.project_models) {
            std::ifstream a(host::model::model_path((dir_ / "prjlib").string(), m), std::ios::binary),
                b(host::model::model_path((dir_ / "prclib").string(), m), std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}), std::string(std::istreambuf_iterator<char>(b), {}));
        }
    }
}

TEST_F(CaptureReplay, ProcessInformationAndTheRecorderMode) {
    std::array<int, 25> w{};
    for (int i = 0; i < 25; ++i) w[std::size_t(i)] = i + 1;
    const std::string t = padded_text("T", 8), l = padded_text("LONG", 80);
    ASSERT_EQ(rdpist(&w[0], &w[1], &w[8], t.data(), l.data(), t.data(), l.data(), l.data(), l.data(), &w[13],
                     &w[15], &w[17], t.data(), "CHAIN   ", &w[18], "ABC", &w[19], &w[21], t.data(), &w[23],
                     &w[24], &ier_, 8, 80, 8, 80, 80, 80, 8, 8, 3, 8),
              0);
    struct Case {
        int status, mode;
        const char* name;
        int end;
    };
    for (const Case c : {Case{0, 0, "NONE", 2}, {1, 1, "MANUAL", 2}, {2, 2, "AUTO", 0}, {4, 3, "BATCH", 0},
                         {128, 4, "RATRAP", 0}, {3, 0, "", 2}}) {
        SCOPED_TRACE(c.status);
        host::recorder::state().status = c.status;
        host::recorder::state().ended = false;
        char name[8];
        rdcqmo(name, sizeof name);
        EXPECT_EQ(std::string(name, 8), padded_text(c.name, 8));
        std::array<int, 25> r{};
        char t1[8], t2[8], t3[8], t4[8], l1[80], l2[80], l3[80], l4[80], chain[8], bytes[3];
        int mode = -1, abend = -1, result = -1, state = -1;
        ASSERT_EQ(rdpire(&r[0], &r[1], &r[8], t1, l1, t2, l2, l3, l4, &r[13], &r[15], &r[17], t3, chain, &r[18],
                         bytes, &r[19], &r[21], t4, &r[23], &r[24], &mode, &abend, &result, &state, &ier_, 8, 80,
                         8, 80, 80, 80, 8, 8, 3, 8),
                  0);
        EXPECT_EQ(r, w);
        EXPECT_EQ(std::string(chain, 8), "CHAIN   ");
        EXPECT_EQ(std::string(bytes, 3), "ABC");
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(abend, 0);
        rdenre(&ier_);
        EXPECT_EQ(ier_, c.end);
        EXPECT_EQ(host::recorder::state().ended, c.end == 0);
    }
}

// A modify run into the record it replays would delete that record before reading it: refused as
// a name that may not be replaced, whatever the replace option says.
TEST_F(CaptureReplay, ModifyRunIntoItsOwnRecordIsRefused) {
    capture("S", 4);
    const std::string rec = padded_text("S", 80);
    const int zero = 0;
    for (const std::array<int, 2> nstmod : {std::array<int, 2>{1, 0}, {0, 0}}) {
        SCOPED_TRACE(nstmod[0]);
        rdmoin("FT12F001", rec.data(), rec.data(), nstmod.data(), &zero, &zero, &zero, &ier_, 8, 80, 80);
        EXPECT_EQ(ier_, 4);
        EXPECT_EQ(sessrply::rdrco1().state, 0);
        EXPECT_EQ(kind_of("S"), "RECORD");
        EXPECT_EQ(cap::interaction_count("FT12F001", "S"), 5);
    }
    EXPECT_EQ(rein("S"), 18);
}

// The modify record refused by the manager (code 1) is a record that may not be made: 4.
TEST_F(CaptureReplay, ModifyRecordRefusedByTheManager) {
    capture("S", 2);
    const std::string rec = padded_text("S", 80), mod = padded_text("MOD", 80);
    const std::array<int, 2> nstmod{1, 0};
    const int zero = 0;
    host::journal::fail("RDMREA", 1, 2);  // the session record opens; the modify record is refused
    rdmoin("FT12F001", rec.data(), mod.data(), nstmod.data(), &zero, &zero, &zero, &ier_, 8, 80, 80);
    host::journal::reset();
    EXPECT_EQ(ier_, 4);
    EXPECT_EQ(sessrply::rdrco1().state, 0);
    EXPECT_FALSE(cap::record_exists("FT12F001", "MOD"));
    EXPECT_EQ(cap::interaction_count("FT12F001", "S"), 3);
}

// Column 31 is marked only on a record made at the first attempt, not on one that replaced a
// replay's result record.
TEST_F(CaptureReplay, MarkOptionLeavesARemadeRecordUnmarked) {
    manager_record("TAKEN", 4);
    ASSERT_EQ(cain("TAKEN", {0, 0, 1}), 0);
    EXPECT_EQ(sessrply::rdrco1().state, 4);
    EXPECT_EQ(kind_of("TAKEN"), "RECORD");
    EXPECT_EQ(cap::record_comment("FT12F001", "TAKEN")[30], ' ');
}

// The step pending when a replay ends is never written: not into the next replay's result record.
TEST_F(CaptureReplay, StepPendingAtTheEndIsNotCarriedToTheNextReplay) {
    capture("S", 3);
    const int v = 1;
    ASSERT_EQ(rein("S", "R1"), 18);
    rdrpro(padded_text("FIRST RUN", 80).data(), &v, &v, &v, 80);
    ASSERT_EQ(clo(), 0);
    ASSERT_EQ(rein("S", "R2"), 18);
    for (const char* step : {"A", "B"}) rdrpro(padded_text(step, 80).data(), &v, &v, &v, 80);
    ASSERT_EQ(clo(), 0);
    std::vector<std::string> steps;
    for (const auto& g : cap::process_groups("FT12F001", "R2"))
        if (g.op == 1) steps.push_back(std::string(host::rtrim(g.lines[0])));
    EXPECT_EQ(steps, std::vector<std::string>{"A"});
    EXPECT_EQ(cap::process_groups("FT12F001", "R1").size(), 2u);  // start and end only
    // Nor is the step an abend wrote written again by the next replay.
    ASSERT_EQ(rein("S", "R3"), 18);
    rdrpro(padded_text("C", 80).data(), &v, &v, &v, 80);
    const int kind = 0;
    rdrabn(&kind, "S0C4  ", 6);
    ASSERT_EQ(rein("S", "R4"), 18);
    for (const char* step : {"D", "E"}) rdrpro(padded_text(step, 80).data(), &v, &v, &v, 80);
    ASSERT_EQ(clo(), 0);
    steps.clear();
    for (const auto& g : cap::process_groups("FT12F001", "R4"))
        if (g.op == 1) steps.push_back(std::string(host::rtrim(g.lines[0])));
    EXPECT_EQ(steps, std::vector<std::string>{"D"});
}

// An abend while capturing, or while idle, after a replay that wrote a result record leaves that
// record alone and reports no result status.
TEST_F(CaptureReplay, AbendOutsideAReplayLeavesTheLastResultRecord) {
    capture("S", 2);
    ASSERT_EQ(rein("S", "R"), 18);
    ASSERT_EQ(clo(), 0);
    const auto before = cap::process_groups("FT12F001", "R").size();
    for (const bool capturing : {true, false}) {
        SCOPED_TRACE(capturing);
        if (capturing) {
            ASSERT_EQ(cain("T"), 0);
            ASSERT_EQ(cin(recorder_cells(6, "RECORD")), 0);
        }
        host::journal::record(true);
        const int kind = 1;
        rdrabn(&kind, "S0C4  ", 6);
        EXPECT_EQ(host::journal::count("RDMWFD"), 0);
        EXPECT_EQ(host::journal::count("RDMWEX"), 0);
        host::journal::reset();
        EXPECT_EQ(sessrply::rdrco1().result_status, 0);
        EXPECT_EQ(sessrply::rdrco1().abend_status, capturing ? 5 : 3);
        EXPECT_EQ(cap::process_groups("FT12F001", "R").size(), before);
        EXPECT_TRUE(cap::report_lines("FT12F001", "R").empty());
    }
    EXPECT_EQ(cap::interaction_count("FT12F001", "T"), 1);
}

// The model library copy: "PRC" naming the project library itself is refused before anything is
// deleted; a file of "PRC" whose name the library would not have written is not one of its models.
TEST_F(CaptureReplay, ModelLibraryCopyKeepsWhatIsNotItsOwn) {
    fs::create_directories(dir_ / "prjlib");
    fs::create_directories(dir_ / "prclib");
    const std::string prj = padded_text(host::model::resolve_library((dir_ / "prjlib").string()), 8);
    write_model(prj, "A");
    const fs::path a = host::model::model_path((dir_ / "prjlib").string(), "A");
    cap::assign("PRJ", (dir_ / "prjlib").string(), cap::kDefaultMaxBytes, "PROJ.DATA.SET");
    cap::assign("PRC", (dir_ / "prjlib").string(), cap::kDefaultMaxBytes, "PROJ.DATA.SET");
    EXPECT_EQ(cain("S", {1, 0, 0}), 10);
    EXPECT_TRUE(fs::exists(a));
    EXPECT_FALSE(cap::record_exists("FT12F001", "S"));

    cap::assign("PRC", (dir_ / "prclib").string(), cap::kDefaultMaxBytes, "CAPTURE.LIBRARY");
    for (const char* foreign : {"a%41.vlm", "%2Ehidden.vlm", "b%2f.vlm", "c%20.vlm"})
        std::ofstream(dir_ / "prclib" / foreign) << "not a model";
    ASSERT_EQ(cain("S", {1, 0, 0}), 0);
    EXPECT_TRUE(fs::exists(dir_ / "prclib" / "A.vlm"));
    EXPECT_TRUE(fs::exists(dir_ / "prclib" / "a%41.vlm"));
}

// A session record whose count is the largest integer, as a damaged file may hold: the replay's
// reading and its restart count past it without overflowing and end at the record's end.
TEST_F(CaptureReplay, LargestInteractionCountReplays) {
    ASSERT_EQ(cain("S"), 0);
    ASSERT_EQ(cin(recorder_cells(5)), 0);
    ASSERT_EQ(cin(recorder_cells(6, "RECORD")), 0);
    const std::string r = padded_text("S", 80), blank(56, ' ');
    const int op = 1, status = 0, count = INT_MAX;
    int ier = 0;
    ASSERT_EQ(rdmwcd("FT12F001", r.data(), &op, &count, blank.data(), blank.data() + 20, blank.data() + 40, "N",
                     &ier, 8, 80, 20, 20, 16, 1), 0);
    ASSERT_EQ(rdmwri("FT12F001", r.data(), &status, &ier, 8, 80), 0);
    ASSERT_EQ(rdmclo("FT12F001", &ier, 8), 0);
    sessrply::reset_areas();
    for (const bool second : {false, true}) {
        SCOPED_TRACE(second);
        ASSERT_EQ(rein("S", second ? "R2" : "R1"), 18);
        EXPECT_EQ(sessrply::rdrco1().interaction_limit, INT_MAX);
        const std::array<int, 4> nstrep{0, 0, 0, 0};
        const int zero = 0;
        rdrere(nstrep.data(), &zero, &zero, &zero, &ier_);
        EXPECT_EQ(ier_, 0);
        EXPECT_EQ(host::recorder::state().params[0], INT_MAX);
        int delivered = 0;
        if (second) {
            while (dat2() != 2) ++delivered;
        } else {
            while (dat() != 2) ++delivered;
        }
        EXPECT_EQ(delivered, 2);
        EXPECT_EQ(sessrply::rdrco1().state, 0);
    }
}

}  // namespace
