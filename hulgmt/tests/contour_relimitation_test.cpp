// Relimitation of a closed contour by a chain of curves whose ends lie on it, on a rectangle of
// straight limits where the pieces kept are plain.
#include <cmath>
#include <map>
#include <string>

#include "curve_ends_helper.h"
#include "hulgmt_fixture.h"

namespace hulgmt_test {
namespace {

class ContourRelimitationTest : public HulgmtTest {
  protected:
    void SetUp() override {
        HulgmtTest::SetUp();
        contact_ = 10.0 * model_tolerance(m_, 1);
        // The rectangle (0, 0) (10, 0) (10, 6) (0, 6), each side running on to the next.
        bottom_ = line({0, 0, 0}, {10, 0, 0});
        right_ = line({10, 0, 0}, {10, 6, 0});
        top_ = line({10, 6, 0}, {0, 6, 0});
        left_ = line({0, 6, 0}, {0, 0, 0});
    }
    std::array<V3, 2> ends(int curve) { return curve_end_points(curve); }
    void expect_ends(int curve, V3 start, V3 end) {
        const auto e = ends(curve);
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_NEAR(e[0][k], start[k], 1e-9) << "start " << k;
            EXPECT_NEAR(e[1][k], end[k], 1e-9) << "end " << k;
        }
    }
    std::size_t lists() { return host::host_storage_counts().lists; }
    double contact_ = 0;
    int bottom_ = 0, right_ = 0, top_ = 0, left_ = 0;
};

TEST_F(ContourRelimitationTest, ChainAcrossTheRectangle) {
    const int chain = line({4, 0, 0}, {4, 6, 0});
    const int chains = stack_of({chain}), limits = stack_of({bottom_, right_, top_, left_});
    const int before = geometry_count();
    const std::size_t held = lists();
    int first = -1, second = -1, ier = 0;
    ASSERT_EQ(sh2rlcr(&m_, &chains, &limits, &first, &second, &ier), 0);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 3);
    const auto now = entries(limits);
    ASSERT_EQ(now.size(), 4u);
    // The two limits carrying the chain's ends give way to relimited copies; the others stay.
    EXPECT_NE(now[0], bottom_);
    EXPECT_EQ(now[1], right_);
    EXPECT_NE(now[2], top_);
    EXPECT_EQ(now[3], left_);
    expect_ends(now[0], {4, 0, 0}, {10, 0, 0});
    expect_ends(now[2], {10, 6, 0}, {4, 6, 0});
    // The given limits are not changed, and nothing but the two copies is left.
    expect_ends(bottom_, {0, 0, 0}, {10, 0, 0});
    expect_ends(top_, {10, 6, 0}, {0, 6, 0});
    EXPECT_EQ(geometry_count(), before + 2);
    EXPECT_EQ(entries(chains), std::vector<int>{chain});
    EXPECT_EQ(lists(), held);
    free_stack(chains);
    free_stack(limits);
}

TEST_F(ContourRelimitationTest, NoSolutionChangesNothing) {
    // The chain's start lies beyond the contact tolerance from every limit.
    const int chain = line({4, -3 * contact_, 0}, {4, 6, 0});
    const int chains = stack_of({chain}), limits = stack_of({bottom_, right_, top_, left_});
    const int before = geometry_count();
    int first = -1, second = -1, ier = 0;
    ASSERT_EQ(sh2rlcr(&m_, &chains, &limits, &first, &second, &ier), 0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(entries(limits), (std::vector<int>{bottom_, right_, top_, left_}));
    EXPECT_EQ(geometry_count(), before);
    free_stack(chains);
    free_stack(limits);
}

TEST_F(ContourRelimitationTest, ChainRunningPastTheLimitsIsCutBackFirst) {
    const int chain = line({4, -1, 0}, {4, 7, 0});
    const int chains = stack_of({chain}), limits = stack_of({bottom_, right_, top_, left_});
    int first = -1, second = -1, ier = 0;
    ASSERT_EQ(sh2rlcs(&m_, &chains, &limits, &first, &second, &ier), 0);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 3);
    const auto cut = entries(chains);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_NE(cut[0], chain);
    const auto e = ends(cut[0]);
    EXPECT_NEAR(std::fabs(e[1][1] - e[0][1]), 6.0, 1e-9);
    expect_ends(chain, {4, -1, 0}, {4, 7, 0});
    free_stack(chains);
    free_stack(limits);
}

TEST_F(ContourRelimitationTest, TwoLimitContourFollowsTheOrientation) {
    const int lower = composite({line({0, 0, 0}, {10, 0, 0}), line({10, 0, 0}, {10, 6, 0})});
    const int upper = composite({line({10, 6, 0}, {0, 6, 0}), line({0, 6, 0}, {0, 0, 0})});
    struct Case {
        int orientation;
        V3 lower_start, lower_end, upper_start, upper_end;
    };
    const Case cases[] = {
        {1, {4, 0, 0}, {10, 6, 0}, {10, 6, 0}, {4, 6, 0}},
        {-1, {0, 0, 0}, {4, 0, 0}, {4, 6, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        const int chain = line({4, 0, 0}, {4, 6, 0});
        const int chains = stack_of({chain}), limits = stack_of({lower, upper});
        int first = -1, second = -1, ier = 0;
        ASSERT_EQ(sh2rlns(&m_, &chains, &limits, &first, &second, &c.orientation, &ier), 0);
        EXPECT_EQ(first, 1);
        EXPECT_EQ(second, 2);
        const auto now = entries(limits);
        ASSERT_EQ(now.size(), 2u);
        EXPECT_EQ(type_of(now[0]), 3);
        expect_ends(now[0], c.lower_start, c.lower_end);
        expect_ends(now[1], c.upper_start, c.upper_end);
        // The composite curves given stay as they were.
        EXPECT_TRUE(live(lower) && live(upper));
        free_stack(chains);
        free_stack(limits);
    }
}

TEST_F(ContourRelimitationTest, FailureGivesTheStacksBackAndLeavesNoTemporaries) {
    const int chain = line({4, 0, 0}, {4, 6, 0});
    for (const char* routine : {"GIRTOL", "EGCPIL", "GUSINI", "YSSLMO", "WSDDOW", "GIWPT", "YPRLEL", "SH2PARC",
                                "SH2FCT", "GCWCCV", "GIRMA2", "GSMLMP", "EGMPIL", "GIERAS", "GISRAS"}) {
        SCOPED_TRACE(routine);
        const int chains = stack_of({chain}), limits = stack_of({bottom_, right_, top_, left_});
        host::journal::reset();
        host::journal::fail(routine, 6160);
        const int before = geometry_count();
        const std::size_t held = lists();
        const int orientation = 1;
        int first = -1, second = -1, ier = 0;
        const int failed = sh2rlns(&m_, &chains, &limits, &first, &second, &orientation, &ier);
        if (failed) {
            EXPECT_EQ(ier, 6160);
            EXPECT_EQ(entries(limits), (std::vector<int>{bottom_, right_, top_, left_}));
            EXPECT_EQ(entries(chains), std::vector<int>{chain});
            EXPECT_EQ(geometry_count(), before);
            EXPECT_EQ(lists(), held);
        } else {
            EXPECT_EQ(host::journal::count(routine), 0);  // only a routine the call never reached
        }
        for (int e : entries(limits))
            if (e != bottom_ && e != right_ && e != top_ && e != left_) hm::erase_element(model(), e);
        free_stack(chains);
        free_stack(limits);
    }
}

TEST_F(ContourRelimitationTest, AFailureAtAnyLaterCallGivesTheStacksBackWhole) {
    const int chain = line({4, 0, 0}, {4, 6, 0});
    const int orientation = 1;
    // One call, with the nth call of a routine failing (none: nth 0).
    auto run = [&](const std::string& routine, int nth) {
        const int chains = stack_of({chain}), limits = stack_of({bottom_, right_, top_, left_});
        const int before = geometry_count();
        const std::size_t held = lists();
        host::journal::reset();
        host::journal::record(nth == 0);
        if (nth != 0) host::journal::fail(routine, 6160, nth);
        int first = -1, second = -1, ier = 0;
        // Some failures are taken in stride: a call that succeeds is not checked here.
        if (sh2rlns(&m_, &chains, &limits, &first, &second, &orientation, &ier)) {
            EXPECT_EQ(ier, 6160);
            EXPECT_EQ(entries(limits), (std::vector<int>{bottom_, right_, top_, left_}));
            EXPECT_EQ(entries(chains), std::vector<int>{chain});
            EXPECT_EQ(geometry_count(), before);
            EXPECT_EQ(lists(), held);
        }
        host::journal::reset();
        for (int e : entries(limits))
            if (e != bottom_ && e != right_ && e != top_ && e != left_) hm::erase_element(model(), e);
        free_stack(chains);
        free_stack(limits);
    };
    std::map<std::string, int> calls;
    {
        const int chains = stack_of({chain}), limits = stack_of({bottom_, right_, top_, left_});
        host::journal::reset();
        host::journal::record(true);
        int first = -1, second = -1, ier = 0;
        ASSERT_EQ(sh2rlns(&m_, &chains, &limits, &first, &second, &orientation, &ier), 0);
        for (const auto& c : host::journal::calls()) ++calls[c.routine];
        host::journal::reset();
        for (int e : entries(limits))
            if (e != bottom_ && e != right_ && e != top_ && e != left_) hm::erase_element(model(), e);
        free_stack(chains);
        free_stack(limits);
    }
    // The erasers and the freeing of stacks are the clean-up itself.
    for (const char* cleanup : {"GIERAS", "GISRAS", "GUSEND"}) calls.erase(cleanup);
    for (const auto& [routine, count] : calls)
        for (int nth = 1; nth <= count; ++nth) {
            SCOPED_TRACE(routine + " " + std::to_string(nth));
            run(routine, nth);
        }
}

}  // namespace
}  // namespace hulgmt_test
