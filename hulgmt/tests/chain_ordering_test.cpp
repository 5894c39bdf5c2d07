// Ordering of loose curves into one chain, with bridging lines over the gaps and overlaps trimmed.
#include <cmath>

#include "curve_ends_helper.h"
#include "hulgmt_fixture.h"

namespace hulgmt_test {
namespace {

// Checks how sh2cic turns a stack of curves into a chain, using lines along the x axis so that
// gaps and overlaps can be read from single coordinates. The tests cover pairs of lines, single
// curves and injected failures. Each builds its input stack, compares the returned chain or the
// geometry count, and frees the stacks it holds. Failures are set in the host journal, which is
// reset before each new one so that only one routine fails at a time.
class ChainOrderingTest : public HulgmtTest {
  protected:
    std::array<V3, 2> ends(int curve) { return curve_end_points(curve); }
};

TEST_F(ChainOrderingTest, ChainsOfTwoCurves) {
    struct Case {
        const char* name;
        V3 b0, b1;
        double gap;
        std::vector<int> types;  // of the chain's elements
        V3 second_start;         // where the last element starts
    };
    // The first line ends at x = 10. A start at 15 leaves a gap of 5: an allowance of 10 adds a
    // third line, an allowance of 1 leaves two elements with the gap open. A start at 8 overlaps
    // by 2, so the last element must begin at 10.
    const Case cases[] = {
        {"meeting end to end", {10, 0, 0}, {20, 0, 0}, 10.0, {2, 2}, {10, 0, 0}},
        {"a gap bridged", {15, 0, 0}, {25, 0, 0}, 10.0, {2, 2, 2}, {15, 0, 0}},
        {"a gap wider than allowed", {15, 0, 0}, {25, 0, 0}, 1.0, {2, 2}, {15, 0, 0}},
        {"an overlap trimmed", {8, 0, 0}, {20, 0, 0}, 10.0, {2, 2}, {10, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int a = line({0, 0, 0}, {10, 0, 0}), b = line(c.b0, c.b1);
        const int curves = stack_of({a, b});
        int chain = 0, ier = 0;
        ASSERT_EQ(sh2cic(&m_, &curves, &c.gap, &chain, &ier), 0);
        const auto got = entries(chain);
        ASSERT_EQ(got.size(), c.types.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(type_of(got[i]), c.types[i]);
            // The chain must hold new curves, never the ones given.
            EXPECT_NE(got[i], a);
            EXPECT_NE(got[i], b);
        }
        const auto first = ends(got.front()), last = ends(got.back());
        EXPECT_NEAR(first[0][0], 0.0, 1e-9);
        EXPECT_NEAR(last[0][0], c.second_start[0], 1e-9);
        EXPECT_NEAR(ends(b)[0][0], c.b0[0], 1e-9);  // the given curve is not trimmed
        free_stack(chain);
        free_stack(curves);
    }
}

TEST_F(ChainOrderingTest, SingleCurves) {
    const int l = line({0, 0, 0}, {10, 0, 0});
    const int cc = composite({line({0, 0, 0}, {1, 0, 0}), line({1, 0, 0}, {1, 1, 0})});
    for (int given : {l, cc}) {
        const int curves = stack_of({given});
        const double gap = 1;
        int chain = 0, ier = 0;
        ASSERT_EQ(sh2cic(&m_, &curves, &gap, &chain, &ier), 0);
        const auto got = entries(chain);
        ASSERT_EQ(got.size(), 1u);
        // A lone line and a lone composite must both come back as one new element of this same
        // type.
        EXPECT_EQ(type_of(got[0]), 24);
        EXPECT_NE(got[0], given);
        free_stack(chain);
        free_stack(curves);
    }
}

TEST_F(ChainOrderingTest, FailuresLeaveNothingMade) {
    // The gap of 5 is within the allowance of 10, so the bridging work is part of what gets
    // interrupted.
    const int a = line({0, 0, 0}, {10, 0, 0}), b = line({15, 0, 0}, {25, 0, 0});
    const int curves = stack_of({a, b});
    for (const char* routine : {"GIRTOL", "GUSINI", "GUSREA", "GIRMA2", "YSSLMO", "WSDDOW", "YSISM2", "GUSPUS"}) {
        SCOPED_TRACE(routine);
        host::journal::reset();
        host::journal::fail(routine, 8180);
        const int before = geometry_count();
        const double gap = 10;
        // Starting at -1 shows that a failed call sets the chain to 0 itself.
        int chain = -1, ier = 0;
        EXPECT_EQ(sh2cic(&m_, &curves, &gap, &chain, &ier), 1);
        EXPECT_EQ(ier, 8180);
        EXPECT_EQ(chain, 0);
        EXPECT_EQ(geometry_count(), before);
    }
    free_stack(curves);
}

TEST_F(ChainOrderingTest, FailedTrimOfAnOverlapLeavesNothingMade) {
    // The second line starts 2 before the first ends, because the trimming routines are reached
    // only when curves overlap.
    const int a = line({0, 0, 0}, {10, 0, 0}), b = line({8, 0, 0}, {20, 0, 0});
    const int curves = stack_of({a, b});
    for (const char* routine : {"GSMLMP", "EGLPIL"}) {
        SCOPED_TRACE(routine);
        host::journal::reset();
        host::journal::fail(routine, 8180);
        const int before = geometry_count();
        const double gap = 10;
        int chain = -1, ier = 0;
        EXPECT_EQ(sh2cic(&m_, &curves, &gap, &chain, &ier), 1);
        EXPECT_EQ(ier, 8180);
        EXPECT_EQ(chain, 0);
        EXPECT_EQ(geometry_count(), before);
    }
    // Clears the last injected failure before the stack is freed.
    host::journal::reset();
    free_stack(curves);
}

}  // namespace
}  // namespace hulgmt_test
