// The control areas, the warning list and the recorder's small entries.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/capture/capture.h"
#include "host/capture/recorder.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "sessrply/areas.h"
#include "sessrply/sessrply.h"

namespace {

namespace fs = std::filesystem;

std::string lines(int n, int from = 1) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        std::string l = "WARNING " + std::to_string(from + i);
        l.resize(80, ' ');
        s += l;
    }
    return s;
}

class ControlAreas : public ::testing::Test {
protected:
    void SetUp() override {
        sessrply::reset_areas();
        host::recorder::reset();
        host::capture::reset();
        host::journal::reset();
    }
    void TearDown() override {
        host::capture::reset();
        host::journal::reset();
        guerjo();
    }
    int war(int op, std::string& buf, int count) {
        rdrwar(&op, buf.data(), &count, 80);
        return count;
    }
};

TEST_F(ControlAreas, AreasAtLoad) {
    const auto& a = sessrply::rdrco1();
    EXPECT_EQ(std::string(a.record, 80), std::string(80, ' '));
    EXPECT_EQ(std::string(a.project_file, 80), std::string(80, ' '));
    EXPECT_EQ(a.warnings[0][0], '\0');
    EXPECT_EQ(a.state, 0);
    EXPECT_EQ(a.save_flag, '\0');
    int flag = 7;
    rdrsav(&flag);
    EXPECT_EQ(flag, 0);
}

TEST_F(ControlAreas, WarningListKeepsItsFirst300Lines) {
    struct Case {
        int held, added, count_after;
    };
    for (const Case c : {Case{0, 1, 1}, {298, 5, 300}, {300, 1, 300}, {10, 0, 10}}) {
        SCOPED_TRACE(c.held);
        std::string buf;
        war(0, buf, 0);
        buf = lines(c.held);
        war(1, buf, c.held);
        buf = lines(c.added, c.held + 1);
        war(1, buf, c.added);
        EXPECT_EQ(war(2, buf, -1), c.count_after);
        std::string all(300 * 80, '#');
        ASSERT_EQ(war(3, all, 0), c.count_after);
        EXPECT_EQ(all.substr(0, std::size_t(c.count_after) * 80), lines(c.count_after));
        if (c.count_after < 300) {
            EXPECT_EQ(all[std::size_t(c.count_after) * 80], '#');
        }
    }
    std::string none(80, '#');
    war(0, none, 0);
    EXPECT_EQ(war(3, none, 9), 0);
    EXPECT_EQ(none, std::string(80, '#'));
}

TEST_F(ControlAreas, SmallEntries) {
    host::recorder::state().cpu_time = 1234;
    host::recorder::state().items[2] = "PASSWD12";
    int t = 0, ier = 5;
    EXPECT_EQ(rdrtim(&t, &ier), 0);
    EXPECT_EQ(t, 1234);
    EXPECT_EQ(ier, 0);
    host::journal::fail("RDCTIM", 9);
    EXPECT_EQ(rdrtim(&t, &ier), 1);
    EXPECT_EQ(ier, 9);
    char pwd[8];
    rdrpwd(pwd, 8);
    EXPECT_EQ(std::string(pwd, 8), "PASSWD12");
    rdrmsg("STEP ONE", 8);
    EXPECT_EQ(std::string(sessrply::rdrco3().message_text, 80), std::string("STEP ONE") + std::string(72, ' '));
    EXPECT_EQ(sessrply::rdrco3().message_pending, 1);
    rdrint();
    EXPECT_EQ(sessrply::rdrco1().interrupt, 1);
    sessrply::rdrco1().save_flag = 'Y';
    int flag = 0;
    rdrsav(&flag);
    EXPECT_EQ(flag, 1);
}

// The replay's date lines: the two-digit year, month and day, and the time; other operations
// leave both lines blank.
TEST_F(ControlAreas, ReplayDateLines) {
    ::setenv("VELKA_DATE", "2026-07-14 10:20:30", 1);
    for (int op : {0, 1, 2}) {
        SCOPED_TRACE(op);
        char lines[2][80];
        int count = 0, status = 9;
        rdrpdb(&op, &lines[0][0], &count, &status, 80);
        const bool dated = op != 1;
        EXPECT_EQ(std::string(lines[0], 80), (dated ? std::string("260714") : std::string()) + std::string(dated ? 74 : 80, ' '));
        EXPECT_EQ(std::string(lines[1], 80), (dated ? std::string("10:20:30") : std::string()) + std::string(dated ? 72 : 80, ' '));
        EXPECT_EQ(count, 2);
        EXPECT_EQ(status, 0);
    }
    ::unsetenv("VELKA_DATE");
}

// The host's call-by-name codes as the module answers them, the routine's name attached.
TEST_F(ControlAreas, CallByNameCodes) {
    struct Case {
        int host, module;
    };
    for (const Case c : {Case{4, 602}, {8, 603}, {12, 604}, {16, 605}, {20, 604}, {24, 604}, {1, 1}}) {
        SCOPED_TRACE(c.host);
        host::journal::fail("LMCALL", c.host);
        int ier = 0, w = 0;
        void* a = &w;
        EXPECT_EQ(rdrcal("USERLOAD", &ier, "STEPLIB ", "USERENT ", a, a, a, a, a, a, a, a, a, a, a, a,
                         a, a, 8, 8, 8), 1);
        EXPECT_EQ(ier, c.module);
        EXPECT_NE(host::error_message(ier).find("USERLOAD"), std::string::npos)
            << host::error_message(ier);
        guerjo();
        host::journal::fail("LMCALL", c.host);
        EXPECT_EQ(rdrca1("USERLOAD", &ier, "STEPLIB ", "USERENT ", a, a, a, a, a, a, a, a, 8, 8, 8), 1);
        EXPECT_EQ(ier, c.module);
        guerjo();
    }
}

TEST_F(ControlAreas, TraceSwitchFromTheTraceFile) {
    const fs::path file = fs::temp_directory_path() / ("ft17_" + std::to_string(::getpid()));
    struct Case {
        const char* content;  // nullptr: no dd name
        bool assigned, on_after;
        bool touched;
    };
    for (const Case c : {Case{nullptr, false, false, false}, {"*TRCON\nmore\n", true, true, true},
                         {"*TRCOFF\n", true, false, true}, {"", true, false, false}}) {
        SCOPED_TRACE(c.content ? c.content : "(none)");
        sessrply::reset_areas();
        host::recorder::reset();
        host::capture::reset();
        host::journal::reset();
        host::journal::record(true);
        if (c.content) {
            std::ofstream(file) << c.content;
            host::capture::assign("FT17F001", file.string());
        }
        rdrtrc();
        EXPECT_EQ(host::recorder::state().trace, c.on_after);
        EXPECT_EQ(host::journal::count("MRCTON") + host::journal::count("MRCTOF"), c.touched ? 1 : 0);
        EXPECT_EQ(sessrply::rdrco3().trace_set_up, 1);
        // Later calls do nothing.
        rdrtrc();
        EXPECT_EQ(host::journal::count("MRCTON") + host::journal::count("MRCTOF"), c.touched ? 1 : 0);
    }
    fs::remove(file);
}

TEST_F(ControlAreas, DisplayResetOrder) {
    host::journal::record(true);
    rdrvim();
    std::vector<std::string> got;
    for (const auto& c : host::journal::calls()) got.push_back(c.routine);
    EXPECT_EQ(got, (std::vector<std::string>{"RDCBTH", "INIPOL", "ACTFON", "INIVIS", "VISENS", "VISNET",
                                             "MSGAFF", "WSPNAM"}));
}

TEST_F(ControlAreas, TraceLinesOnlyWhileTheSwitchIsOn) {
    int t = 0, ier = 0;
    testing::internal::CaptureStdout();
    rdrtim(&t, &ier);
    sessrply::rdrdbg().on[4] = 1;
    host::journal::fail("RDCTIM", 3);
    rdrtim(&t, &ier);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "*** RDRTIM: READ CPU TIME: PB\n*** RDRTIM: IER = 3\n");
}

}  // namespace
