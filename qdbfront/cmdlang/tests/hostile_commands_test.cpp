// Command texts built to break the analysis: huge counts, deep nesting, names past their fields.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <tuple>

#include "host/callconv.h"
#include "qdbfront/cmdlang/cmdlang.h"
#include "qdbfront/cmdlang/internal.h"
#include "qdbfront/cmdlang/tests/command_fixture.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"

namespace {

using cmdtest::pool_value;
using qdb::cmd::hr;

class Hostile : public ::testing::Test {
protected:
    void SetUp() override {
        dbsvpi();
        int ier = 0;
        gspltc(&ier);
        ASSERT_EQ(ier, 0);
    }
    void TearDown() override {
        int ier = 0;
        gspltd(&ier);
        gsclr1();
    }
    // The analysis of one command: its result, IER and the error number reported.
    std::tuple<int, int, int> analyse(const std::string& text) {
        cmdtest::CurrentCommand cmd(text, cmdtest::count_subcommands(text));
        int ier = 0;
        gsordi(&ier);
        gsorda(&ier);
        hr().service.dbcod = 0;
        const int failed = gsacmd(&ier);
        return {failed, ier, hr().service.dbcod};
    }
};

TEST_F(Hostile, VariableNamesAreTakenWhole) {
    const std::string n64(64, 'N'), n65(65, 'N'), n70(70, 'N');
    // A target name too long for the pool is refused, not cut to a name it does not say.
    auto [failed, ier, err] = analyse("ASSIGN 'A' TO " + n70 + " ;");
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(ier, 2);
    EXPECT_EQ(pool_value("$LOCAL", n64), "<768>");
    // Its prefix is no part of the name.
    std::tie(failed, ier, err) = analyse("ASSIGN 'B' TO LOCAL_" + n64 + " ;");
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(pool_value("$LOCAL", n64), "B");
    // An item longer than any variable's name names none, even when its first 64 characters do.
    std::tie(failed, ier, err) = analyse("COPY " + n65 + " TO X ;");
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(ier, 1);
    EXPECT_EQ(err, 710);
    std::tie(failed, ier, err) = analyse("COPY LOCAL_" + n64 + " TO X ;");
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(pool_value("$LOCAL", "X"), "B");
}

TEST_F(Hostile, RepetitionStopsAtTheValueCapacity) {
    struct Case {
        int factor;
        std::size_t item;
        bool fits;
    };
    const Case cases[] = {{4, 256, true}, {5, 205, false}, {9999, 1022, false}};
    // A refused factor costs no more than the copies that fit: the processor time of a few
    // analyses of each case is held against that of the case that fits (first), so that the test
    // holds on a slow machine; building the 10 MB of copies the largest factor asks for would not.
    constexpr int kRuns = 20;
    double fits_seconds = 0;
    for (const Case& c : cases) {
        const std::string text = "ASSIGN " + std::to_string(c.factor) + "('" + std::string(c.item, 'A') + "') TO R ;";
        const std::clock_t t0 = std::clock();
        auto [failed, ier, err] = analyse(text);
        for (int run = 1; run < kRuns; ++run) std::tie(failed, ier, err) = analyse(text);
        const double s = double(std::clock() - t0) / CLOCKS_PER_SEC;
        EXPECT_EQ(failed, c.fits ? 0 : 1) << c.factor;
        EXPECT_EQ(ier, c.fits ? 0 : 5) << c.factor;
        if (c.fits) {
            fits_seconds = s;
            EXPECT_EQ(pool_value("$LOCAL", "R").size(), std::size_t(c.factor) * c.item) << c.factor;
        } else {
            EXPECT_LT(s, 4.0 * fits_seconds + 5e-3) << c.factor << ": " << s << " s against " << fits_seconds;
        }
    }
}

}  // namespace
