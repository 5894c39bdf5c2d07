/*
 * Formats short strings with the directives and compares the whole text. The first fixture
 * registers the directives on top of the message fixture; the second, derived from it, swaps the
 * two clock hooks for readers of plain variables, so a test sets the time itself, and puts the
 * hooks back afterwards.
 */
#include <ctime>
#include <regex>
#include <string>

#include "kxelib/fmt/fmt.h"
#include "kxelib/mpm/tests/message_fixture.h"

namespace {

class DirectiveTest : public MessageTest {
  protected:
    void SetUp() override {
        MessageTest::SetUp();
        fmt_Initialize();
    }
};

TEST_F(DirectiveTest, TypeFormsAndHandles) {
    EXPECT_EQ(Format("%<TF>", (16001u << 16) | 3u), "*:3");
    // The low half is read as a signed 16-bit form, so 0xFFFF prints as -1.
    EXPECT_EQ(Format("%<TF>", (120u << 16) | 0xFFFFu), "120:-1");
    EXPECT_EQ(Format("%<TF>", (7u << 16) | 16001u), "7:*");
    EXPECT_EQ(Format("%s %<PTR>", "entity", (2u << 25) | 17u), "entity #2:17");
    EXPECT_EQ(Format("%<PTR2>", 255u), "0xff");
    const FMT_DTF_RECORD named{"dxfi", static_cast<std::int32_t>((5u << 16) | 2u)};
    // A null dictionary name prints as NULL; the wildcard stands in the upper half, and form 0
    // stays a number.
    const FMT_DTF_RECORD unnamed{nullptr, static_cast<std::int32_t>(16001u << 16)};
    EXPECT_EQ(Format("%<DTF> %<DTF>", &named, &unnamed), "dxfi:5:2 NULL:*:0");
}

TEST_F(DirectiveTest, CatalogueTextWithDirectives) {
    char* text = nullptr;
    mpm_GetMessage(0, FMT_TEST, &text, (3u << 16) | 4u, (1u << 25) | 9u);
    EXPECT_STREQ(text, "TF = 3:4, PTR = #1:9\n");
    std::free(text);
}

// The clock hooks are lambdas without captures, so the times they return must live outside the
// fixture.
long g_calendar = 0;
long g_process = 0;

class ClockTest : public DirectiveTest {
  protected:
    void SetUp() override {
        DirectiveTest::SetUp();
        kxx__CalendarClock = [] { return g_calendar; };
        kxx__ProcessClock = [] { return g_process; };
    }
    void TearDown() override {
        kxx__CalendarClock = saved_calendar_;
        kxx__ProcessClock = saved_process_;
        DirectiveTest::TearDown();
    }

  private:
    // Initialised when the fixture is constructed, before SetUp replaces the hooks, so these hold
    // the real clocks.
    KXX_CLOCK saved_calendar_ = kxx__CalendarClock;
    KXX_CLOCK saved_process_ = kxx__ProcessClock;
};

TEST_F(ClockTest, ElapsedTimesCountFromTheBase) {
    g_calendar = 1000000;
    g_process = 40;
    // The base is taken from the clocks as they stand, so both are set first.
    kxx_ResetElapsedTime(0);
    const struct {
        // 360061 seconds are 100 h, 1 min and 1 s: the hours grow past two digits and do not wrap
        // into days.
        long seconds;
        const char* text;
    } cases[] = {{3725, "01:02:05"}, {0, "00:00:00"}, {59, "00:00:59"}, {360000 + 61, "100:01:01"}};
    for (const auto& c : cases) {
        g_calendar = 1000000 + c.seconds;
        g_process = 40 + c.seconds;
        EXPECT_EQ(Format("%<ElapsedClock> %<ElapsedCPU>"), std::string(c.text) + " " + c.text);
    }
}

TEST_F(ClockTest, DateAndTimeComeFromTheCalendarText) {
    g_calendar = 986409758;  // a Wednesday in April 2001, in the local time zone
    char text[32];
    const auto when = static_cast<std::time_t>(g_calendar);
    // The expected text is cut from ctime_r's fixed columns (weekday at 0, month at 4, day at 8,
    // time at 11, year at 20), so it holds in any time zone.
    ctime_r(&when, text);
    EXPECT_EQ(Format("%<CurDate>"), std::string(text, 3) + ", " + std::string(text + 4, 3) + " " +
                                        std::string(text + 8, 2) + ", " +
                                        std::string(text + 20, 4));
    EXPECT_EQ(Format("%<CurTime>"), std::string(text + 11, 8));
    EXPECT_TRUE(
        std::regex_match(Format("%<CurDate>"), std::regex("[A-Z][a-z]{2}, Apr [ 0-9][0-9], 2001")));
}

TEST_F(DirectiveTest, ErrorSummaryWithoutPostings) {
    EXPECT_EQ(Format("%<ErrorSummary>"), "No errors.\n");
}

TEST_F(DirectiveTest, ErrorSummaryListsEachMessageAndTheSeverityCounts) {
    // Two postings of one code make one entry with total 2, while the severities are counted
    // apart: two errors, one warning.
    mpm__SetError(0, OLM_INVALIDSIZE, MPM_ERROR, 1);
    mpm__SetError(0, OLM_INVALIDSIZE, MPM_ERROR, 2);
    mpm__SetError(0, OLM_NULLPOINTER, MPM_WARNING);
    EXPECT_EQ(Format("%<ErrorSummary>"),
              "The following message was issued 2 time(s)\nInvalid size = %d\n\n"
              "The following message was issued 1 time(s)\nNULL pointer\n\n"
              "Information: 0\nStatus:      0\nWarning:     1\nError:       2\nFatal:       0\n");
}

}  // namespace
