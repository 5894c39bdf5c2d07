// The support a relimited curve lies on, and the least distance between two elements.
#include "curve_ends_helper.h"
#include "host/model/axis_systems.h"
#include "hulgmt_fixture.h"

namespace hulgmt_test {
namespace {

// Cuts curves at two limits, or intersects a surface with candidate supports, through sh2rsrs, and
// measures least distances with sh2agw. The supports are planes square to an axis, so crossings
// can be read off their constants. The position that comes back counts from 1 in the candidate
// stack, with 0 for no match. The tests compare the element count, and in places the live lists
// and the current axis system, before and after a search, since it may leave nothing but its
// result. Candidate stacks belong to the test, which frees them.
class SupportSearchTest : public HulgmtTest {
  protected:
    // A plane x = c, y = c or z = c.
    int axis_plane(int axis, double c) {
        V3 o{0, 0, 0}, u{0, 0, 0}, v{0, 0, 0};
        o[static_cast<std::size_t>(axis)] = c;
        // The axes follow in cyclic order, so u x v points along the positive axis. For axis 1 and
        // c = 5, u is z, v is x, and the plane is y = 5 with normal +y.
        u[static_cast<std::size_t>((axis + 1) % 3)] = 1;
        v[static_cast<std::size_t>((axis + 2) % 3)] = 1;
        return plane(o, u, v);
    }
    // Makes an axis element of the caller current, to be found current again afterwards.
    int caller_axes() {
        // Moved off the origin and turned a quarter about z, so the system differs from the global
        // one and leaving the wrong one current would show.
        const double origin[3] = {1, 2, 3}, first[3] = {0, 1, 0}, second[3] = {-1, 0, 0};
        const int direct = 0;
        int axis = 0, ier = 0;
        EXPECT_EQ(gcwaxs(&m_, origin, first, second, &direct, &axis, &ier), 0);
        EXPECT_EQ(giccax(&m_, &axis, &ier), 0);
        return axis;
    }
    int current_axes() {
        int axis = -1, ier = 0;
        EXPECT_EQ(gircsa(&m_, &axis, &ier), 0);
        return axis;
    }
    int search(int element, int limit1, int limit2, int candidates, int& position, int& result) {
        int ier = 0;
        // The error is taken from ier and the return value is not used. Callers start position at
        // -1, so a 0 found afterwards was written by the search.
        sh2rsrs(&m_, &element, &limit1, &limit2, &candidates, &position, &result, &ier);
        return ier;
    }
};

TEST_F(SupportSearchTest, DistanceOfAPointAloneOfTwoCurvesWithTheirNearestPoints) {
    const int l = line({0, 0, 0}, {10, 0, 0});
    // Its start (4,3,0) is the one point nearest to the line y = 0, which makes the pair of
    // nearest points unique: (4,0,0) on the line and (4,3,0) here.
    const int bent = composite({line({4, 3, 0}, {4, 5, 0}), line({4, 5, 0}, {6, 5, 0})});
    const int p = point({2, 0, 4});
    const int before = geometry_count();
    double d = 0, q1[3] = {-7, -7, -7}, q2[3] = {-7, -7, -7};
    int ier = 0;
    ASSERT_EQ(sh2agw(&m_, &p, &l, &d, q1, q2, &ier), 0);
    EXPECT_NEAR(d, 4.0, 1e-12);
    EXPECT_EQ(q1[0], -7.0);  // not set with a point
    EXPECT_EQ(q2[0], -7.0);
    ASSERT_EQ(sh2agw(&m_, &l, &p, &d, q1, q2, &ier), 0);
    EXPECT_NEAR(d, 4.0, 1e-12);
    const int other = point({5, 0, 4});
    ASSERT_EQ(sh2agw(&m_, &p, &other, &d, q1, q2, &ier), 0);
    EXPECT_NEAR(d, 3.0, 1e-12);
    // Made after `before` was counted, so it has to go before the final count.
    gieras(&m_, &other, &ier);
    ASSERT_EQ(sh2agw(&m_, &l, &bent, &d, q1, q2, &ier), 0);
    EXPECT_NEAR(d, 3.0, 1e-9);
    expect_point({q1[0], q1[1], q1[2]}, {4, 0, 0});
    expect_point({q2[0], q2[1], q2[2]}, {4, 3, 0});
    EXPECT_EQ(geometry_count(), before);  // the conversion of the composite curve is gone
}

TEST_F(SupportSearchTest, ACurveCutAtItsLimitsIsMatchedWithTheSupportCarryingIt) {
    const int axes = caller_axes();
    // Two segments that join at x = 5, with the limits x = 2 and x = 8 falling in different ones,
    // so the cut has to work across the joint.
    const int curve = composite({line({0, 0, 0}, {5, 0, 0}), line({5, 0, 0}, {10, 0, 0})});
    const int limit1 = axis_plane(0, 2), limit2 = axis_plane(0, 8);
    // The curve runs along the x axis: z = 5 misses it, x = 5 meets it in a single point, and z =
    // 0 contains it. The carrier is second in the stack, hence position 2.
    const int above = axis_plane(2, 5), across = axis_plane(0, 5), carrier = axis_plane(2, 0);
    // The search stops at the first support that carries the curve.
    const int candidates = stack_of({above, carrier, across});
    const int before = geometry_count();
    int position = -1, result = 0;
    ASSERT_EQ(search(curve, limit1, limit2, candidates, position, result), 0);
    EXPECT_EQ(position, 2);
    ASSERT_NE(result, 0);
    const auto e = curve_end_points(result);
    expect_point(e[0], {2, 0, 0});
    expect_point(e[1], {8, 0, 0});
    EXPECT_EQ(geometry_count(), before + 1);  // crossing points and projections gone
    EXPECT_TRUE(live(curve));
    EXPECT_EQ(current_axes(), axes);
    free_stack(candidates);
}

TEST_F(SupportSearchTest, WithoutCandidatesTheCurveIsOnlyCut) {
    const int curve = composite({line({0, 0, 0}, {4, 0, 0}), line({4, 0, 0}, {10, 0, 0})});
    const int before = geometry_count();
    int position = -1, result = 0;
    // The limits come in the reverse order, x = 8 first, yet the result runs from 3 to 8: the
    // direction is the curve's, not that of the limits.
    ASSERT_EQ(search(curve, axis_plane(0, 8), axis_plane(0, 3), 0, position, result), 0);
    EXPECT_EQ(position, 0);
    const auto e = curve_end_points(result);
    expect_point(e[0], {3, 0, 0});
    expect_point(e[1], {8, 0, 0});
    EXPECT_EQ(geometry_count(), before + 3);  // the two limits and the result
}

TEST_F(SupportSearchTest, ALimitCrossedTwiceFailsAndPutsTheAxesBack) {
    const int axes = caller_axes();
    const int vee = composite({line({0, 0, 0}, {5, 5, 0}), line({5, 5, 0}, {0, 10, 0})});
    // x = 2 meets the vee at (2,2,0) and again at (2,8,0), so the cut there is ambiguous. y = 5
    // meets it once, at the tip (5,5,0).
    const int limit1 = axis_plane(0, 2), limit2 = axis_plane(1, 5);
    const int before = geometry_count();
    int position = -1, result = 0;
    EXPECT_EQ(search(vee, limit1, limit2, 0, position, result), 20002);
    EXPECT_EQ(position, 0);
    // The copy stays the caller's, as the result says; the two crossing points are gone.
    EXPECT_EQ(geometry_count(), before + 1);
    EXPECT_EQ(current_axes(), axes);
}

TEST_F(SupportSearchTest, ASurfaceIsIntersectedWithTheOneCandidatePassingItsLimitCurves) {
    const int surface = axis_plane(2, 0);
    const int limit1 = axis_plane(0, 2), limit2 = axis_plane(0, 8);
    // The limits cut z = 0 in the lines x = 2 and x = 8. The planes y = 0 and y = 1 each cross
    // both lines, while z = 5 meets neither. Two fitting candidates fail with the same 20013 as
    // none.
    const int parallel = axis_plane(2, 5), across = axis_plane(1, 0),
              also_across = axis_plane(1, 1);
    struct Case {
        const char* name;
        std::vector<int> candidates;
        int ier, position;
    };
    for (const Case& c : {Case{"one", {parallel, across}, 0, 2},
                          Case{"two", {across, parallel, also_across}, 20013, 0},
                          Case{"none", {parallel}, 20013, 0}}) {
        SCOPED_TRACE(c.name);
        const int candidates = stack_of(c.candidates);
        const int before = geometry_count();
        int position = -1, result = 0;
        EXPECT_EQ(search(surface, limit1, limit2, candidates, position, result), c.ier);
        EXPECT_EQ(position, c.position);
        if (c.ier == 0) {
            ASSERT_NE(result, 0);
            EXPECT_EQ(type_of(result), hm::kind::kLine);
            double d = 0, q1[3], q2[3];
            int ier = 0;
            const int x_axis = line({0, 0, 0}, {1, 0, 0});
            ASSERT_EQ(sh2agw(&m_, &result, &x_axis, &d, q1, q2, &ier), 0);
            EXPECT_NEAR(d, 0.0, 1e-9);
            // Erased here because the count below allows for the result alone.
            gieras(&m_, &x_axis, &ier);
        }
        // The limit curves are gone; only the result stays.
        EXPECT_EQ(geometry_count(), before + (result != 0 ? 1 : 0));
        // position has been checked by now and merely receives the error code of the erase.
        if (result != 0) gieras(&m_, &result, &position);
        free_stack(candidates);
    }
}

TEST_F(SupportSearchTest, WithoutLimitsTheSurfaceMeetsOneCandidateInOneCurve) {
    const int surface = axis_plane(2, 0);
    // Without limits, crossing the surface is enough to match: y = 0 and x = 0 both do, and z = 5
    // does not.
    const int parallel = axis_plane(2, 5), across = axis_plane(1, 0),
              also_across = axis_plane(0, 0);
    const int one = stack_of({parallel, across}), two = stack_of({across, parallel, also_across});
    int before = geometry_count(), position = -1, result = 0;
    ASSERT_EQ(search(surface, 0, 0, one, position, result), 0);
    EXPECT_EQ(position, 2);
    ASSERT_NE(result, 0);
    EXPECT_EQ(type_of(result), hm::kind::kLine);
    EXPECT_EQ(geometry_count(), before + 1);
    before = geometry_count();
    // Cleared so that the line from the first search is not mistaken for a result of the second.
    // That line stays in the model, which is why `before` is counted anew.
    result = 0;
    EXPECT_EQ(search(surface, 0, 0, two, position, result), 20013);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(geometry_count(), before);  // the curve kept from the first match is gone
    free_stack(one);
    free_stack(two);
}

TEST_F(SupportSearchTest, InjectedFailuresLeaveOnlyTheResultAndPutTheAxesBack) {
    const int axes = caller_axes();
    const int curve = composite({line({0, 0, 0}, {5, 0, 0}), line({5, 0, 0}, {10, 0, 0})});
    const int limit1 = axis_plane(0, 2), limit2 = axis_plane(0, 8);
    // The carrier comes second, so the search has to reject z = 5 before it can match.
    const int candidates = stack_of({axis_plane(2, 5), axis_plane(2, 0)});
    for (const char* routine : {"GIRCSA", "GIRAXS", "GIRTOL", "GSCTMP", "GSOXMB2", "GSMLMP",
                                "WSDDWW", "GIRELE", "WSDAGW"}) {
        SCOPED_TRACE(routine);
        host::journal::reset();
        host::journal::fail(routine, 4242);
        const int before = geometry_count();
        const std::size_t held = host::host_storage_counts().lists;
        int position = -1, result = 0;
        EXPECT_EQ(search(curve, limit1, limit2, candidates, position, result), 4242);
        EXPECT_EQ(position, 0);
        // Whether a result exists depends on how far the search got before the fault. If there is
        // one, it is the caller's to erase, and it is the one extra element allowed.
        EXPECT_EQ(geometry_count(), before + (result != 0 ? 1 : 0));
        EXPECT_EQ(host::host_storage_counts().lists, held);
        EXPECT_EQ(current_axes(), axes);
        int ier = 0;
        if (result != 0) gieras(&m_, &result, &ier);
    }
    free_stack(candidates);
}

TEST_F(SupportSearchTest, AStackOfCrossingsThatCannotBeReadGoesWithWhatItHolds) {
    const int curve = composite({line({0, 0, 0}, {5, 0, 0}), line({5, 0, 0}, {10, 0, 0})});
    const int surface = axis_plane(2, 0), limit1 = axis_plane(0, 2), limit2 = axis_plane(0, 8);
    const int candidates = stack_of({axis_plane(2, 5), axis_plane(1, 0)});
    struct Case {
        const char* name;
        int element, limit1, limit2, nth;  // nth read of a stack entry fails
    };
    const Case cases[] = {
        {"the crossing points of a limit", curve, limit1, limit2, 1},
        {"the curve on a limit", surface, limit1, limit2, 1},
        {"the curve on the candidate", surface, 0, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::journal::reset();
        host::journal::fail("GUSREA", 4242, c.nth);
        const int before = geometry_count();
        const std::size_t held = host::host_storage_counts().lists;
        int position = -1, result = 0;
        EXPECT_EQ(search(c.element, c.limit1, c.limit2, candidates, position, result), 4242);
        EXPECT_EQ(geometry_count(), before + (result != 0 ? 1 : 0));
        // The list holding the crossings must be released even though its entry could not be read.
        EXPECT_EQ(host::host_storage_counts().lists, held);
        int ier = 0;
        if (result != 0) gieras(&m_, &result, &ier);
    }
    free_stack(candidates);
}

}  // namespace
}  // namespace hulgmt_test
