// Projection of trace curves onto planes, planar surfaces, faces and skins.
#include <cmath>
#include <string>

#include "host/kernel/curve_forms.h"
#include "hulgmt_fixture.h"

namespace hulgmt_test {
namespace {

// Tests build a curve above z = 0, send it through project() onto a support lying in that plane
// and check the result with expect_on_ground(). Counts of journal calls tell which way the routine
// took, and counts of elements tell whether its temporaries are gone.
class ProjectionTest : public HulgmtTest {
  protected:
    // A half circle of radius 2 around the z axis at height z, so its projection on the ground
    // must keep the radius 2.
    int circle_at(double z) {
        const double pl[9] = {0, 1, 0, 0, 0, 1, 0, 0, 0}, c[3] = {0, 0, z};
        int e = 0;
        EXPECT_EQ(hm::make_circle(model(), pl, c, 2.0, 0.0, 180.0, &e), 0);
        return e;
    }
    // Whether every point of a curve lies on z = 0 within 1e-9, at the radius r of the z axis
    // when r > 0.
    void expect_on_ground(int curve, double r = 0) {
        const auto f = host::kernel::curve_form(model(), curve);
        ASSERT_TRUE(f);
        // Segments count from 1. Each is sampled at its start, middle and end, so an arc replaced
        // by its chord would fail the radius check at the middle.
        for (int i = 1; i <= f->segments(); ++i)
            for (double s : {0.0, 0.5, 1.0}) {
                const auto p = f->point(i, s);
                EXPECT_NEAR(p[2], 0.0, 1e-9);
                if (r > 0) {
                    EXPECT_NEAR(std::hypot(p[0], p[1]), r, 1e-7);
                }
            }
    }
    // Both outputs start at -1, so the routine has to write them even when it fails. The curve is
    // passed through a copy whose value is checked afterwards, and the projection is returned in
    // the failing cases too, where callers expect 0.
    int project(int curve, int support, int expect_result = 0, int expect_ier = 0) {
        int c = curve, projection = -1, ier = -1;
        EXPECT_EQ(gj7pmobi(&m_, &c, &support, &projection, &ier), expect_result);
        EXPECT_EQ(ier, expect_ier);
        EXPECT_EQ(c, curve);
        return projection;
    }
    int ground_plane() { return plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}); }
    // The boundary is a square reaching 5 each way, so the circles of radius 2 fall wholly inside
    // and come back uncut.
    int ground_face() {
        return face(plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, true), {{-5, -5, 0}, {5, -5, 0}, {5, 5, 0}, {-5, 5, 0}});
    }
};

TEST_F(ProjectionTest, LineOnAPlaneIsOneCallOfTheLineProjector) {
    const int l = line({0, 0, 5}, {2, 0, 7});
    host::journal::record(true);
    const int p = project(l, ground_plane());
    ASSERT_NE(p, 0);
    expect_on_ground(p);
    EXPECT_EQ(host::journal::count("GSLPLP"), 1);
    // FR1VCO belongs to rebuilding a curve for a second pass, so a count of 0 means the first pass
    // was enough.
    EXPECT_EQ(host::journal::count("FR1VCO"), 0);
    const auto f = host::kernel::curve_form(model(), p);
    expect_point(f->point(1, 1), {2, 0, 0});
}

TEST_F(ProjectionTest, CurvesOnPlanesAndSurfaces) {
    const int pl = ground_plane(), surface = plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, true);
    // The second piece climbs from z = 2 to z = 3, so the pieces are not all parallel to the
    // support.
    const int cc = composite({line({0, 0, 2}, {1, 0, 2}), line({1, 0, 2}, {1, 1, 3})});
    for (int support : {pl, surface}) {
        SCOPED_TRACE(support);
        const int arc = project(circle_at(3), support);
        ASSERT_NE(arc, 0);
        expect_on_ground(arc, 2.0);
        const int joined = project(cc, support);
        ASSERT_NE(joined, 0);
        EXPECT_EQ(type_of(joined), hm::kind::kCompositeCurve);
        expect_on_ground(joined);
    }
}

TEST_F(ProjectionTest, CircleOnAFaceComesBackOnTheFaceLeavingNoTemporaries) {
    const int f = ground_face(), c = circle_at(4);
    const int before = geometry_count();
    host::journal::record(true);
    const int p = project(c, f);
    ASSERT_NE(p, 0);
    expect_on_ground(p, 2.0);
    EXPECT_EQ(host::journal::count("GCWSKI"), 1);
    EXPECT_EQ(host::journal::count("GSCICI"), 1);
    EXPECT_EQ(geometry_count(), before + 1);  // the projection alone
}

TEST_F(ProjectionTest, CurveOnTheSkinAlreadyIsItsOwnProjection) {
    const int s = skin({ground_face()});
    const int cc = composite({line({0, 0, 0}, {1, 0, 0})});
    // The very same element comes back, not a copy, so a caller that erases the result in this
    // case erases its own curve.
    EXPECT_EQ(project(cc, s), cc);
}

TEST_F(ProjectionTest, SupportsThatCannotBeUsed) {
    const int l = line({0, 0, 1}, {1, 0, 1});
    const int outside = ground_plane(), other = ground_plane();
    hm::set_element_situation(model(), outside, 0, 0);
    hm::set_element_situation(model(), other, 3, 1);
    int solid16 = 0;
    const std::vector<hm::Word> none;
    ASSERT_EQ(hm::add_element(model(), 16, 1, none, &solid16), 0);
    struct Case {
        const char* name;
        int support, ier;
        const char* lines;
    };
    // The first two supports are refused with a message to the user, the third by its code alone.
    // The comparison with an empty text makes sure that nothing is printed for it.
    const Case cases[] = {
        {"not in the current set", outside, 15,
         "Element not in current set. Use Sets/Link to link\nyour sets (dont link any sets of the ship grid).\n"},
        {"in another overlay", other, 5, "Element not in current overlay. Use Models/Copy.\n"},
        {"a surface-like solid element", solid16, 27, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStdout();
        EXPECT_EQ(project(l, c.support, 1, c.ier), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.lines);
        guerjo();
    }
}

TEST_F(ProjectionTest, SecondWaysAndSecondPass) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int>> faults;
        bool projected;
        int rebuilds;
    };
    // The code decides what follows a refusal. After 2365 the second way, GSCPCS, is tried within
    // the same pass, while 99 ends the pass at once. A failed first pass leads to one rebuild and
    // a second pass; if that fails too, the call still succeeds, with 0 as the projection.
    const Case cases[] = {
        {"first way refused, second way projects", {{"GSCPMB", 2365}}, true, 0},
        {"both ways refused: the rebuilt curve projects", {{"GSCPMB", 2365}, {"GSCPCS", 7}}, true, 1},
        {"both passes fail: no projection", {{"GSCPMB", 99}, {"GSCPMB", 99}}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::journal::reset();
        int single = 0, ier = 0;
        const int arc = circle_at(3);
        // The curve is prepared before any fault is set and before the count is taken, so neither
        // the faults nor the count below are touched by it.
        ASSERT_EQ(gsctmp(&m_, &arc, &single, &ier), 0);
        // Each fault takes the next call of its routine that the ones before it leave.
        for (auto [routine, code] : c.faults) host::journal::fail(routine, code);
        host::journal::record(true);
        const int before = geometry_count();
        // The ground plane is made inside this call, after the count was taken, which accounts for
        // the 1 added in the check below.
        const int p = project(single, ground_plane());
        EXPECT_EQ(p != 0, c.projected);
        if (p) expect_on_ground(p, 2.0);
        EXPECT_EQ(host::journal::count("FR1VCO"), c.rebuilds);
        EXPECT_EQ(geometry_count(), before + 1 + (c.projected ? 1 : 0));  // the plane, the projection
        guerjo();
    }
}

// A composite curve whose second piece is refused in the first pass is projected again whole in
// the second: the first pass's partial projection and its pieces do not stay behind.
TEST_F(ProjectionTest, SecondPassLeavesNothingOfTheFirst) {
    const int pl = ground_plane();
    const int parts[2] = {line({0, 0, 1}, {2, 0, 1}), line({2, 0, 1}, {2, 2, 1})};
    const int two = 2;
    int composite = 0, ier = 0;
    ASSERT_EQ(gcwccv(&m_, &two, parts, &composite, &ier), 0);
    const int before = geometry_count();
    // The fault takes the second GSCPMB call, the one for the second piece. By then the first
    // piece is already projected, which gives the routine something to erase before it starts
    // again.
    host::journal::fail("GSCPMB", 99, 2);
    const int p = project(composite, pl);
    ASSERT_NE(p, 0);
    int n = 0;
    ASSERT_EQ(gsntcc(&m_, &p, &n, &ier), 0);
    EXPECT_EQ(n, 2);
    expect_on_ground(p);
    EXPECT_EQ(geometry_count(), before + 3);  // the projection and its two pieces
    guerjo();
}

TEST_F(ProjectionTest, RebuildOfALineIsTheLine) {
    const int l = line({0, 0, 0}, {1, 0, 0});
    const int before = geometry_count();
    int result = 0, ier = -1;
    EXPECT_EQ(sh2cotg(&m_, &l, &result, &ier), 0);
    // A line needs no rebuilding, so the result is the given element itself and not a new one.
    EXPECT_EQ(result, l);
    EXPECT_EQ(geometry_count(), before);
}

// A curve the host can rebuild from its pieces: one piece is the result, several are joined.
TEST_F(ProjectionTest, ARebuiltCurveIsItsPiecesJoined) {
    // These pieces exist before the loop counts elements, so a case's added number covers only
    // what sh2cotg makes.
    const int a = line({0, 0, 0}, {1, 0, 0}), b = line({1, 0, 0}, {1, 1, 0});
    const struct {
        std::vector<std::int32_t> rebuilt;
        int added;  // the temporary curve stays, with the join of several pieces
    } cases[] = {{{2, a, b}, 2}, {{1, b}, 1}, {{0}, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rebuilt[0]);
        host::kernel::reset();
        host::kernel::Answer vco, rco;
        vco.ints = {1, 2, 0, 0, 2};
        // The first integer is the number of pieces and their element numbers follow, so {2, a, b}
        // names two pieces and {0} none.
        rco.ints = c.rebuilt;
        host::kernel::declare("FR1VCO", "", vco);
        host::kernel::declare("FR1RCO", "", rco);
        const int comp = composite({line({0, 0, 0}, {1, 0, 0}), line({1, 0, 0}, {1, 1, 0})});
        const int before = geometry_count();
        int result = -1, ier = 0;
        ASSERT_EQ(sh2cotg(&m_, &comp, &result, &ier), 0) << ier;
        EXPECT_EQ(geometry_count(), before + c.added);
        // No pieces is not an error: the call succeeds and the result is 0. A single piece is
        // returned as it is, without a composite curve around it.
        if (c.rebuilt[0] == 0) {
            EXPECT_EQ(result, 0);
        } else if (c.rebuilt[0] == 1) {
            EXPECT_EQ(result, b);
        } else {
            int n = 0;
            ASSERT_EQ(gsntcc(&m_, &result, &n, &ier), 0);
            EXPECT_EQ(n, 2);
        }
    }
}

TEST_F(ProjectionTest, ARebuildFailingEndsTheRoutine) {
    for (const char* routine : {"LECCHN", "PRXMJO", "FR1VCO", "FR1RCO", "GIUREC", "GCWCCV"}) {
        SCOPED_TRACE(routine);
        host::kernel::reset();
        host::journal::reset();
        host::kernel::Answer vco, rco;
        vco.ints = {1, 2, 0, 0, 2};
        rco.ints = {2, line({5, 0, 0}, {6, 0, 0}), line({6, 0, 0}, {6, 1, 0})};
        host::kernel::declare("FR1VCO", "", vco);
        host::kernel::declare("FR1RCO", "", rco);
        const int comp = composite({line({0, 0, 0}, {1, 0, 0}), line({1, 0, 0}, {1, 1, 0})});
        const int before = geometry_count();
        host::journal::fail(routine, 51);
        int result = -1, ier = 0;
        EXPECT_EQ(sh2cotg(&m_, &comp, &result, &ier), 1);
        EXPECT_EQ(ier, 51);
        // A successful rebuild leaves its temporary curve in the model, but after a failure even
        // that one has to be gone.
        EXPECT_EQ(geometry_count(), before);
    }
}

TEST_F(ProjectionTest, InjectedFailureLeavesNoTemporaryBehind) {
    const int f = ground_face(), c = circle_at(4);
    for (const char* routine : {"GIRTOL", "GIRTPS", "GIRELE", "GCWSKI", "GCWCCV", "GSMPMB1", "GSCICI"}) {
        SCOPED_TRACE(routine);
        const int before = geometry_count();
        host::journal::fail(routine, 51);
        // A fault in GSMPMB1 is the one that the routine recovers from, so only there are a result
        // and a zero code expected.
        const int p = project(c, f, std::string(routine) == "GSMPMB1" ? 0 : 1,
                              std::string(routine) == "GSMPMB1" ? 0 : 51);
        // A refused skin projection is tried again and then succeeds.
        EXPECT_EQ(geometry_count(), before + (p ? 1 : 0));
        if (p) hm::erase_element(model(), p);
        host::journal::reset();
        guerjo();
    }
}

}  // namespace
}  // namespace hulgmt_test
