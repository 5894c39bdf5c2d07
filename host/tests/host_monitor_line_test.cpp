// The host's monitor line: shown as given, and an injected failure shows nothing.
#include <gtest/gtest.h>

#include <string>

#include "host/dmhost/dmhost.h"
#include "host/journal/journal.h"
#include "host/tests/host_fixture.h"

namespace {

// Monitor lines and injected failures live in the host, outside the fixture, so they are cleared
// around each test and none reaches the next one.
class MonitorLine : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        host::dm::reset();
    }
    void TearDown() override {
        host::dm::reset();
        host::journal::reset();
        HostTest::TearDown();
    }
};

TEST_F(MonitorLine, TheLineIsShownWholeAndAFailureShowsNothing) {
    // 15 characters and 20 blanks make 35. The comparison below includes the blanks, so trimming
    // the line would fail it.
    const std::string line = std::string("CUT NOT DEFINED") + std::string(20, ' ');
    const int three = 3, zero = 0, one = 1;
    int answer = -1, ier = -1;
    ASSERT_EQ(giistp(line.data(), &three, &zero, &one, &answer, &ier, line.size()), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(answer, 0);
    ASSERT_EQ(host::dm::monitor_lines().size(), 1u);
    EXPECT_EQ(host::dm::monitor_lines()[0], line);
    // The journal makes the next call fail with code 77. The line count must stay at the 1 left by
    // the first call.
    host::journal::fail("GIISTP", 77);
    EXPECT_EQ(giistp(line.data(), &three, &zero, &one, &answer, &ier, line.size()), 1);
    EXPECT_EQ(ier, 77);
    EXPECT_EQ(host::dm::monitor_lines().size(), 1u);
}

}  // namespace
