// The neighbour search of the curve assembly and the nearer end of one curve towards another, on
// straight curves where the answers are plain.
#include "hulgmt_fixture.h"

namespace hulgmt_test {
namespace {

// Tests two searches on straight curves: sh2rms looks through a stack for a curve touching a
// chosen end of a given one, and sh2vcpr tells which end of one curve is nearer to another. In
// both, -1 stands for the start and 1 for the end. Expected answers come from plain coordinates,
// while the geometry count, and for sh2rms the list count too, must be the same after a call as
// before it, even when a host routine fails.
class CurveNeighboursTest : public HulgmtTest {
  protected:
    // Compared before and after a call, this shows whether working lists were given back.
    std::size_t lists() { return host::host_storage_counts().lists; }
};

TEST_F(CurveNeighboursTest, NeighbourWithinTheGivenTolerance) {
    const int a = line({0, 0, 0}, {10, 0, 0});
    const int gap = line({10.5, 0, 0}, {10.5, 5, 0});        // its start half a unit from a's end
    const int back = line({0, 5, 0}, {0, 0.2, 0});             // its end 0.2 from a's start
    const int both = line({10, 0, 0}, {10, 0.3, 0});           // start on a's end, end 0.3 from it
    const int cc = composite({line({-3, 0, 0}, {-1, 0, 0}), line({-1, 0, 0}, {0, 0, 0})});
    struct Case {
        const char* name;
        std::vector<int> stack;
        int selector;
        double tolerance;
        int neighbour, none, new_selector;
    };
    // The start of gap is 0.5 from a's end, so it is found at tolerance 1.0 and missed at 0.1.
    // Stack order beats distance: gap is returned ahead of both, which touches exactly. The curve
    // itself is passed over even at tolerance 100. A returned selector of 1 goes with a neighbour
    // touching by its start, -1 with one touching by its end.
    const Case cases[] = {
        {"start within the tolerance", {a, gap}, 1, 1.0, gap, 0, 1},
        {"start outside it", {a, gap}, 1, 0.1, 0, 1, 1},
        {"end touching a's start", {back, a}, -1, 0.5, back, 0, -1},
        {"the first of the stack that touches", {a, gap, both}, 1, 1.0, gap, 0, 1},
        {"a curve touching with both ends counts with its start", {a, both}, 1, 1.0, both, 0, 1},
        {"a composite curve read through its single curve", {a, cc}, -1, 1e-6, cc, 0, -1},
        {"only the curve itself", {a}, 1, 100.0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int stack = stack_of(c.stack), before = geometry_count();
        // Taken after the stack is made, so the stack's own list is part of the count.
        const std::size_t held = lists();
        // Neighbour and none start at -1, a value no case expects, so both have to be written.
        int selector = c.selector, neighbour = -1, none = -1, ier = 0;
        ASSERT_EQ(sh2rms(&m_, &stack, &a, &c.tolerance, &selector, &neighbour, &none, &ier), 0);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(neighbour, c.neighbour);
        EXPECT_EQ(none, c.none);
        EXPECT_EQ(selector, c.new_selector);
        EXPECT_EQ(geometry_count(), before);  // no conversion is left
        EXPECT_EQ(lists(), held);
        EXPECT_EQ(entries(stack), c.stack);
        free_stack(stack);
    }
}

TEST_F(CurveNeighboursTest, InjectedFailuresLeaveNothingBehind) {
    const int a = line({0, 0, 0}, {10, 0, 0});
    const int cc = composite({line({10, 0, 0}, {12, 0, 0}), line({12, 0, 0}, {12, 3, 0})});
    const int stack = stack_of({a, cc});
    const double tolerance = 1e-6;
    for (const char* routine : {"GUSINI", "GIRTPS", "GSCTMP", "GUSPUS", "YSSLMO", "GUSREA", "GISRAS"}) {
        SCOPED_TRACE(routine);
        host::journal::reset();
        // The string_view makes this a comparison of text; two plain char pointers would be
        // compared by address.
        host::journal::fail(routine, 4242, routine == std::string_view("GIRTPS") ? 2 : 1);
        const int before = geometry_count();
        const std::size_t held = lists();
        int selector = 1, neighbour = 0, none = 0, ier = 0;
        host::ship::set_debug(true);
        testing::internal::CaptureStdout();
        EXPECT_EQ(sh2rms(&m_, &stack, &a, &tolerance, &selector, &neighbour, &none, &ier), 1);
        // Equality, not a search: the error trace must be the whole output.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), ">>>   sh2rms sort en erreur :4242\n");
        host::ship::set_debug(false);
        EXPECT_EQ(ier, 4242);
        EXPECT_EQ(geometry_count(), before);
        EXPECT_EQ(lists(), held);
    }
    free_stack(stack);
}

TEST_F(CurveNeighboursTest, NearerEndTowardsAnotherCurve) {
    const int a = line({0, 0, 0}, {10, 0, 0});
    V3 from{0, 0, 0}, to{10, 0, 0};
    int runs_on = 0, runs_back = 0;
    // The number after each point is 1 where the line stops and 0 where it runs on, so runs_on has
    // no end at its start and runs_back none at its end.
    ASSERT_EQ(hm::make_line(model(), from.data(), 0, to.data(), 1, &runs_on), 0);
    ASSERT_EQ(hm::make_line(model(), from.data(), 1, to.data(), 0, &runs_back), 0);
    const int cc = composite({line({0, 0, 0}, {6, 0, 0}), line({6, 0, 0}, {10, 0, 0})});
    struct Case {
        const char* name;
        int a, b, side;
    };
    // From (1, 5, 0) a's start is sqrt(26) away and its end sqrt(106), giving -1. At x = 5 both
    // are sqrt(50) away and the tie goes to the end. An end that runs on cannot be chosen, so
    // runs_back gives -1 although b lies near x = 10.
    const Case cases[] = {
        {"b beside a's start", a, line({1, 5, 0}, {1, 8, 0}), -1},
        {"b beside a's end", a, line({9, 5, 0}, {9, 8, 0}), 1},
        {"b across a's middle: equal distances", a, line({5, 5, 0}, {5, 8, 0}), 1},
        {"a runs on at its start", runs_on, line({9, 5, 0}, {9, 8, 0}), 1},
        {"a runs on at its end only", runs_back, line({9, 5, 0}, {9, 8, 0}), -1},
        {"a composite a, b beside its start", cc, line({2, -5, 0}, {2, -8, 0}), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = geometry_count();
        int side = 0, ier = 0;
        ASSERT_EQ(sh2vcpr(&m_, &c.a, &c.b, &side, &ier), 0);
        EXPECT_EQ(side, c.side);
        EXPECT_EQ(geometry_count(), before);
    }
    for (const char* routine : {"GSCTMP", "YSSLMO", "WSDDWW", "YPREVA"}) {
        SCOPED_TRACE(routine);
        host::journal::reset();
        host::journal::fail(routine, 4243);
        // The new b is made before the count is taken, so the count covers just what the call
        // leaves.
        const int b = line({2, -5, 0}, {2, -8, 0}), before = geometry_count();
        int side = 0, ier = 0;
        EXPECT_EQ(sh2vcpr(&m_, &cc, &b, &side, &ier), 1);
        EXPECT_EQ(ier, 4243);
        EXPECT_EQ(geometry_count(), before);
    }
}

}  // namespace
}  // namespace hulgmt_test
