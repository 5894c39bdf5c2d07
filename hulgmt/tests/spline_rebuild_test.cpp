// Rebuild of a curve as a spline through samples; the spline constructor answers as declared and
// the test reads what it was given through the journal and the declared key.
#include "host/kernel/curve_sampling.h"
#include "host/kernel/declared.h"
#include "hulgmt_fixture.h"

namespace hulgmt_test {
namespace {

class SplineRebuildTest : public HulgmtTest {};

TEST_F(SplineRebuildTest, OneSpanIsSampledFiveTimesAsDensely) {
    // A line proposes two points on its one span: ten samples, fractions 0 to 1 in nine steps.
    host::kernel::Answer spline;
    spline.creates.push_back({3, 1, {}});
    spline.ints = {21, 22};
    host::kernel::declare("GSCSP1", host::kernel::key_of({10}), spline);
    const int l = line({0, 0, 0}, {9, 0, 0});
    host::journal::record(true);
    int r1 = 0, r2 = 0, r3 = 0, ier = 0;
    ASSERT_EQ(sh2apcv(&m_, &l, &r1, &r2, &r3, &ier), 0);
    EXPECT_NE(r1, 0);
    EXPECT_EQ(r2, 21);
    EXPECT_EQ(r3, 22);
    EXPECT_EQ(host::journal::count("GSOIMN"), 10);
    EXPECT_EQ(host::journal::count("GSCSP1"), 1);
}

TEST_F(SplineRebuildTest, HostFailuresAreReported) {
    const int l = line({0, 0, 0}, {9, 0, 0});
    for (const char* routine : {"GIRTOL", "GSDICV", "YSRLIM", "YPRNDI", "YPRLIM", "YPREVF", "GSOIMN", "GSCSP1"}) {
        SCOPED_TRACE(routine);
        host::journal::reset();
        host::kernel::reset();
        host::journal::fail(routine, 2120);
        int r1 = 0, r2 = 0, r3 = 0, ier = 0;
        EXPECT_EQ(sh2apcv(&m_, &l, &r1, &r2, &r3, &ier), 1);
        EXPECT_EQ(ier, 2120);
        EXPECT_EQ(r1, 0);
    }
}

}  // namespace
}  // namespace hulgmt_test
