#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "kxelib/kxx/kxx.h"
#include "kxelib/map/map.h"
#include "kxelib/mpm/mpm.h"

namespace {

class LibraryTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(kxx_Initialize(), 0); }
    void TearDown() override { EXPECT_EQ(kxx_Terminate(), 0); }
};

TEST_F(LibraryTest, StartRegistersEveryModuleCatalogue) {
    const struct {
        int id;
        const char* name;
    } started[] = {{0, "KXX"},  {1, "MPM"},  {2, "OLM"},  {3, "OTM"},  {4, "OSM"},  {5, "OQM"},
                   {6, "EAM"},  {8, "DDF"},  {9, "MDA"},  {10, "UGN"}, {11, "MTH"}, {12, "EVM"},
                   {13, "FMT"}, {16, "HDB"}, {17, "CFG"}, {18, "DOF"}, {19, "MAP"}};
    for (const auto& module : started) {
        EXPECT_GT(kxx__Table[module.id].count, 0) << module.name;
        ASSERT_NE(kxx__Table[module.id].name, nullptr) << module.name;
        EXPECT_STREQ(kxx__Table[module.id].name, module.name);
        EXPECT_EQ(kxx__Table[module.id].id, module.id);
    }
    EXPECT_EQ(kxx__Table[7].count, 0);
    EXPECT_EQ(kxx__Table[15].count, 0);
}

TEST_F(LibraryTest, ValidCodesNeedARegisteredModuleAndANumberInRange) {
    const struct {
        std::uint32_t code;
        bool valid;
    } cases[] = {{0x10005, true},      {0x1000d, true},  {0x1000e, false}, {0x10000, false},
                 {0xFFFF0001u, false}, {0, false},       {0x70001, false}, {0xF0001, false},
                 {0x1000001, false},   {0x18000, false}, {0xd0016, true},  {0x100001, true}};
    for (const auto& c : cases) {
        std::int16_t module = 0;
        std::int16_t number = 0;
        const KXX_CODE code = static_cast<KXX_CODE>(c.code);
        EXPECT_EQ(mpm__ValidateMessage(0, code, &module, &number),
                  c.valid ? 0 : MPM__INVALIDMESSAGE)
            << std::hex << c.code;
        EXPECT_EQ(module, static_cast<std::int16_t>(c.code >> 16));
        EXPECT_EQ(number, static_cast<std::int16_t>(c.code & 0xFFFF));
    }
}

TEST_F(LibraryTest, PrintableNamesAreCached) {
    EXPECT_STREQ(mpm_GetMsgName(0), "NOERR");
    EXPECT_STREQ(mpm_GetMsgName(0x70001), "UNKNOWN");
    EXPECT_STREQ(mpm_GetMsgName(MPM_ERROR), "MPM_ERROR");
    EXPECT_STREQ(mpm_GetMsgName(KXX_NOT_FOUND), "KXX_NOT_FOUND");
    EXPECT_STREQ(mpm_GetMsgName(0x10006), "MPM__STARS");
    const char* first = mpm_GetMsgName(KXX_CLEANUP_ERR);
    EXPECT_EQ(mpm_GetMsgName(KXX_CLEANUP_ERR), first);
}

TEST_F(LibraryTest, TextsKeepTheirMarker) {
    char* text = mpm__GetText(0, 0, 6);
    EXPECT_STREQ(text, " Cleanup error in %s at line %d.\n");
    std::free(text);
    char* posted = nullptr;
    mpm_GetMessage(0, KXX_CLEANUP_ERR, &posted, "mda_CreateEntity", 120);
    EXPECT_STREQ(posted, "Cleanup error in mda_CreateEntity at line 120.\n");
    std::free(posted);
}

TEST_F(LibraryTest, NegativeTextIndexConventions) {
    static const char* const texts[] = {" zero", " one", " two"};
    static const KXX_MESSAGE records[] = {{"A", 1, -1}, {"B", 1, -2}};
    kxx__Register(kxx_Catalogue(200, "TST", texts, records));
    const struct {
        int options;
        int number;
        const char* text;
    } cases[] = {
        {0, 1, " one"}, {0, 2, " two"}, {MPM_TEXTINDEX, 1, " zero"}, {MPM_TEXTINDEX, 2, " one"}};
    for (const auto& c : cases) {
        char* text = mpm__GetText(c.options, 200, c.number);
        EXPECT_STREQ(text, c.text);
        std::free(text);
    }
    kxx__Table[200] = KXX_MODULE{};
}

TEST(LibraryClock, ResetTakesTheBaseFromTheClocks) {
    const KXX_CLOCK calendar = kxx__CalendarClock;
    const KXX_CLOCK process = kxx__ProcessClock;
    kxx__CalendarClock = [] { return 986409758L; };
    kxx__ProcessClock = [] { return 12L; };
    kxx_ResetElapsedTime(0);
    EXPECT_EQ(kxx__ClockTime, 986409758L);
    EXPECT_EQ(kxx__ProcessTime, 12L);
    kxx__CalendarClock = calendar;
    kxx__ProcessClock = process;
    kxx_ResetElapsedTime(0);
    EXPECT_GE(kxx__ClockTime, 986409758L);
}

TEST(LibraryStart, StartAndStopPrintNothing) {
    // The store's start touches each of its debugging entry points with nothing to work on.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const KXX_CODE started = kxx_Initialize();
    const KXX_CODE stopped = kxx_Terminate();
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(started, 0);
    EXPECT_EQ(stopped, 0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
}

TEST(LibraryRestart, SecondStartAndStopLoseNothing) {
    ASSERT_EQ(kxx_Initialize(), 0);
    mpm__SetError(0, KXX_BAD_FILENAME, MPM_ERROR);
    std::int32_t level = 2;
    ASSERT_EQ(map__DefineParameter(0, KXX_NOT_FOUND, MAP_INTEGER, &level), 0);
    ASSERT_EQ(kxx_Initialize(), 0);  // every module starts again
    EXPECT_EQ(mpm__ErrorStack->count, 0);
    // The parameter registry starts empty again: the same parameter can be defined anew.
    ASSERT_NE(map__Parameters, nullptr);
    EXPECT_EQ(map__DefineParameter(0, KXX_NOT_FOUND, MAP_INTEGER, &level), 0);
    EXPECT_EQ(kxx_Terminate(), 0);
    EXPECT_EQ(mpm__ErrorStack, nullptr);
    EXPECT_EQ(map__Parameters, nullptr);
    EXPECT_GT(kxx__Table[0].count, 0);  // the table stays
}

}  // namespace
