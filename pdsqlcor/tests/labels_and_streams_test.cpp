// Labels registered and dropped through the SQL layer, with their names as the layer gets them
// and the layer's answers that count as done; the command-stream wrappers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/arena/arena.h"
#include "host/dmtrace/dmtrace.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/pdsqlcor.h"
#include "pdsqlcor/tests/layer_tap.h"

namespace {

using pdsql::ErrorPair;
using pdtest::tap;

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
        host::dmtrace::set_sink({});
    }
    int write(const std::string& name, int length = 64) {
        return dmlabw("DESCRIPTOR", name.data(), host::ptr(area_), &length, &pair, 10, name.size(), 64);
    }
    // Asked of the layer itself.
    static bool registered(const std::string& name18) {
        static const host::Bound<int(const char*, host::A32*, int*, qdb::Dbca*, std::size_t)> dblabr{"QDBFRONT",
                                                                                                    "DBLABR"};
        host::A32 at = 0;
        int len = 0;
        qdb::Dbca ca{};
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

TEST_F(Labels, LayerAnswersThatCountAsDone) {
    struct Case {
        int code, write_result, drop_result;
    };
    const Case cases[] = {{0, 0, 0}, {800, 0, 0}, {845, 0, 1}, {840, 1, 0}, {855, 1, 1}, {5001, 1, 1}};
    tap("dblabw").skip = tap("dblabd").skip = true;
    for (const Case& c : cases) {
        tap("dblabw").outcome = tap("dblabd").outcome = pdtest::leaves(c.code, c.code);
        EXPECT_EQ(write("ANY"), c.write_result) << c.code;
        EXPECT_EQ(dmlabd("ANY", &pair, 3), c.drop_result) << c.code;
    }
}

TEST_F(Labels, FullTableFails) {
    std::vector<std::string> made;
    int result = 0;
    for (int i = 0; i < 400 && result == 0; ++i) {
        made.push_back("FILL" + std::to_string(i));
        result = write(made.back());
    }
    EXPECT_EQ(result, 1);
    EXPECT_EQ(int(pair.detail.dbcod), 855);
    for (const std::string& n : made) dmlabd(n.data(), &pair, n.size());
    EXPECT_EQ(write("AFTER"), 0);
    dmlabd("AFTER", &pair, 5);
}

TEST_F(Labels, DropUsesItsOwnPair) {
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
    tap("dblabw").skip = true;
    tap("dblabw").outcome = pdtest::leaves(855, 855);
    write("TRACED", 12);
    dmlabd("TRACED", &pair, 6);
    const std::vector<std::string> expected = {
        "DMT -> DMLABW",
        "DMT    Label name   = 'TRACED            '",
        "DMT    Label length = 12",
        "DMT    dblabw rc = 0",
        "DMT <- DMLABW OK",
        "DMT -> DMLABW",
        "DMT    Label name   = 'TRACED            '",
        "DMT    Label length = 12",
        "DMT    dblabw rc = 855",
        "DMT <- DMLABW ERROR 855",
        "DMT -> DMLABD",
        "DMT    Label name = 'TRACED            '",
        "DMT    dblabd rc = 0",
        "DMT <- DMLABD OK",
    };
    EXPECT_EQ(lines, expected);
    lines.clear();
    host::dmtrace::set_level(1);
    dmlabd("TRACED", &pair, 6);
    EXPECT_EQ(lines, (std::vector<std::string>{"DMT -> DMLABD", "DMT <- DMLABD OK"}));
}

using Wrapper = int (*)(const char*, void*, std::size_t);

TEST(CommandStreams, WrappersHandTheStreamOnAndReadTheSummary) {
    struct Routine {
        Wrapper fn;
        const char* layer;
    };
    const Routine routines[] = {{dmxdec, "dbxdec"}, {dmxfet, "dbxfet"}, {dmxeye, "dbxeye"},
                                {dmxexe, "dbxexe"}, {dmxclo, "dbxclo"}};
    struct Case {
        int summary, result;
    };
    const Case cases[] = {{0, 0}, {30, 0}, {10, 1}, {15, 1}};
    pdtest::clear_taps();
    for (const Routine& r : routines) {
        tap(r.layer).skip = true;
        for (const Case& c : cases) {
            ErrorPair pair{};
            std::memcpy(pair.detail.dbcaid, "XXXX", 4);
            tap(r.layer).outcome = pdtest::leaves(c.summary, 777);
            EXPECT_EQ(r.fn("CFSTR   xx", &pair, 10), c.result) << r.layer << " " << c.summary;
            EXPECT_EQ(tap(r.layer).texts.back(), "CFSTR              ") << r.layer;
            EXPECT_EQ(int(pair.detail.dbcod), 777);  // as the layer wrote it
            EXPECT_EQ(std::string(pair.detail.dbcaid, 4), c.result ? "DBCA" : "XXXX");
        }
    }
    pdtest::clear_taps();
}

TEST(CommandStreams, RecursiveExecuteStillRuns) {
    pdtest::clear_taps();
    tap("dbxexe").skip = true;
    const int one = 1, zero = 0;
    dmexon(&one);
    const int abends = host::dmtrace::abends();
    ErrorPair pair{};
    testing::internal::CaptureStdout();
    dmxexe("CMDS", &pair, 4);
    const std::string out = testing::internal::GetCapturedStdout();
    dmexon(&zero);
    EXPECT_EQ(out.substr(0, out.find("DBERAB")),
              "DMXEXE: UNEXPECTED RECURSIVE CALL\nDMXEXE: COMMAND   =CMDS               \n");
    EXPECT_EQ(host::dmtrace::abends(), abends + 1);
    EXPECT_EQ(tap("dbxexe").texts.size(), 1u);
    pdtest::clear_taps();
}

}  // namespace
