// Copy of an element into a part's frame: the frames come from the solid modeller as declared,
// the move is checked on points, planes and curves whose images are known exactly.
#include <tuple>

#include "host/kernel/curve_forms.h"
#include "host/kernel/frame_transforms.h"
#include "hulgmt_fixture.h"

namespace hulgmt_test {
namespace {

using Frame = std::array<double, 12>;  // three axes, then the origin
// A point's coordinates in this frame are its world coordinates, so using it on one side of a move
// tests the other frame alone.
constexpr Frame kWorld{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
// This number serves as the key under which frames() declares its answer; the tests add no element
// for it.
constexpr int kPart = 77;

// The third axis is x cross y, which keeps the frame right-handed: x = (0,1,0) and y = (-1,0,0)
// give z = (0,0,1). Nothing is normalised, so x and y must come in as perpendicular unit vectors.
Frame moved_to(V3 origin, V3 x, V3 y) {
    const V3 z{x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0]};
    return {x[0], x[1], x[2], y[0], y[1], y[2], z[0], z[1], z[2], origin[0], origin[1], origin[2]};
}

// Each test declares a pair of frames for kPart, calls sh2gte on an element and checks the copy,
// the element count and the current transformation. The last two show whether the routine's own
// transformations were cleaned up.
class PartFramesTest : public HulgmtTest {
  protected:
    void TearDown() override {
        // A transformation made current by one test must not still be current in the next, where
        // several checks expect none.
        host::kernel::reset_transformations();
        HulgmtTest::TearDown();
    }
    void frames(const Frame& a, const Frame& b) {
        host::kernel::Answer ans;
        // Both frames travel in one answer of 24 reals, the first frame ahead of the second.
        // Exchanging them would reverse the move.
        ans.reals.assign(a.begin(), a.end());
        ans.reals.insert(ans.reals.end(), b.begin(), b.end());
        host::kernel::declare("GIRSCF", host::kernel::key_of({kPart}), ans);
    }
    V3 coords(int e, std::size_t at = 0) {
        const auto b = hm::block(hm::record(model(), e));
        return {hm::get_real(b[at]), hm::get_real(b[at + 1]), hm::get_real(b[at + 2])};
    }
    // Gives 0 when no transformation is current, which is what the tests expect after a call that
    // started without one.
    int current_transformation() {
        int t = 0, x = 0, ier = 0;
        EXPECT_EQ(girctr(&m_, &t, &x, &ier), 0);
        return t;
    }
};

TEST_F(PartFramesTest, PointsMoveFromTheFirstFrameToTheSecond) {
    const struct {
        const char* name;
        Frame a, b;
        V3 p, want;
    } cases[] = {
        {"translation", kWorld, moved_to({1, 2, 3}, {1, 0, 0}, {0, 1, 0}), {1, 1, 1}, {2, 3, 4}},
        {"quarter turn", kWorld, moved_to({0, 0, 0}, {0, 1, 0}, {-1, 0, 0}), {1, 0, 0}, {0, 1, 0}},
        // Only the first frame turned: the second is the world's own axes.
        {"first frame turned",
         moved_to({0, 0, 0}, {0, 1, 0}, {-1, 0, 0}),
         kWorld,
         {0, 1, 0},
         {1, 0, 0}},
        {"turn and shift",
         moved_to({5, 0, 0}, {0, 1, 0}, {-1, 0, 0}),
         moved_to({0, 0, 2}, {1, 0, 0}, {0, 0, 1}),
         {5, 1, 0},
         {1, 0, 2}},
    };
    // A point keeps its coordinates while the frame under them changes. In the last case (5,1,0)
    // is (1,0,0) in the first frame, and one unit along the second frame's x axis from its origin
    // (0,0,2) is (1,0,2).
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case declares its frames under the same key, so the answer of the case before is
        // dropped first.
        host::kernel::reset();
        frames(c.a, c.b);
        const int p = point(c.p);
        const int before = geometry_count();
        int result = 0, ier = 0;
        ASSERT_EQ(sh2gte(&m_, &kPart, &p, &result, &ier), 0) << ier;
        ASSERT_NE(result, 0);
        EXPECT_NE(result, p);
        expect_point(coords(result), c.want);
        expect_point(coords(p), c.p);             // the given element is left as it was
        EXPECT_EQ(geometry_count(), before + 1);  // the copy, and no transformation element
        EXPECT_EQ(current_transformation(), 0);
    }
}

TEST_F(PartFramesTest, APlaneTurnsWithItsAxes) {
    frames(kWorld, moved_to({0, 0, 1}, {0, 1, 0}, {-1, 0, 0}));
    const int pl = plane({1, 0, 0}, {1, 0, 0}, {0, 0, 1});
    int result = 0, ier = 0;
    ASSERT_EQ(sh2gte(&m_, &kPart, &pl, &result, &ier), 0) << ier;
    hm::PlaneAxes a;
    ASSERT_TRUE(hm::planar_axes(model(), result, a));
    // The origin is turned and then shifted, from (1,0,0) over (0,1,0) to (0,1,1). The axes below
    // are directions and are only turned.
    expect_point(a.origin, {0, 1, 1});
    expect_point(a.u, {0, 1, 0});
    expect_point(a.v, {0, 0, 1});
}

TEST_F(PartFramesTest, ACurveMovesWithTheFrames) {
    frames(moved_to({5, 0, 0}, {0, 1, 0}, {-1, 0, 0}), moved_to({0, 0, 2}, {1, 0, 0}, {0, 0, 1}));
    namespace hk = host::kernel;
    hk::CurveForm c;
    hk::Span a, b;
    a.a = {5, 1, 0}, a.b = {4, 0, 0};
    b.a = {4, 0, 0}, b.b = {4, 0, 7};
    c.spans = {a, b};
    int curve = 0;
    ASSERT_EQ(hm::add_element(model(), hm::kind::kCurve, 1, hk::polynomial_curve_block(c), &curve), 0);
    int result = 0, ier = 0;
    ASSERT_EQ(sh2gte(&m_, &kPart, &curve, &result, &ier), 0) << ier;
    ASSERT_NE(result, 0);
    const auto moved = hk::curve_form(model(), result);
    ASSERT_TRUE(moved.has_value());
    ASSERT_EQ(moved->segments(), 2);
    // Spans count from 1 and each runs from 0 to 1. The middle of the second, (4,0,3.5), lies 1
    // along y and 3.5 along z of the first frame; the second frame's y is (0,0,1) and its z is
    // (0,-1,0), which gives (0,-3.5,3).
    for (const auto& [span, at, want] : {std::tuple{1, 0.0, V3{1, 0, 2}}, std::tuple{1, 1.0, V3{0, 0, 3}},
                                         std::tuple{2, 0.5, V3{0, -3.5, 3}}}) {
        const auto p = moved->point(span, at);
        expect_point({p[0], p[1], p[2]}, want);
    }
    const auto given = hk::curve_form(model(), curve);  // the given curve is left as it was
    const auto p = given->point(1, 0.0);
    expect_point({p[0], p[1], p[2]}, {5, 1, 0});
}

TEST_F(PartFramesTest, CoincidingFramesNeedNoCopy) {
    // The shared frame is neither at the origin nor along the world axes, so it is the equality of
    // the two frames that counts, not either being the identity.
    const Frame f = moved_to({3, 4, 5}, {0, 0, 1}, {1, 0, 0});
    frames(f, f);
    const int p = point({1, 2, 3});
    const int before = geometry_count();
    host::journal::record(true);
    // Starting from -1 shows that the routine itself writes the 0 that stands for no copy.
    int result = -1, ier = 0;
    ASSERT_EQ(sh2gte(&m_, &kPart, &p, &result, &ier), 0);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(geometry_count(), before);
    EXPECT_EQ(host::journal::count("GIWTRA"), 0);
}

TEST_F(PartFramesTest, AnExistingCurrentTransformationIsKeptAndNoIdentityIsMade) {
    frames(kWorld, moved_to({1, 0, 0}, {1, 0, 0}, {0, 1, 0}));
    const double id[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    const int zero = 0;
    int own = 0, ier = 0;
    // The closing 3 is the length of the name, passed by value after the other arguments. The
    // check at the end relies on this call making the new transformation current.
    ASSERT_EQ(giwtra(&m_, "OWN", &zero, id, &own, &ier, 3), 0);
    const int p = point({0, 0, 0});
    // Recording starts after the test's own giwtra call, so the single call counted below is the
    // one sh2gte makes for the move.
    host::journal::record(true);
    int result = 0;
    ASSERT_EQ(sh2gte(&m_, &kPart, &p, &result, &ier), 0) << ier;
    EXPECT_EQ(host::journal::count("GIWTRA"), 1);
    expect_point(coords(result), {1, 0, 0});
    EXPECT_EQ(current_transformation(), own);
}

TEST_F(PartFramesTest, AHostFailureLeavesNothingAndSetsTheStateBack) {
    // With debug on, sh2gte reports a failing exit on standard output, which is why each call is
    // captured and its text compared.
    host::ship::set_debug(true);
    for (const char* routine :
         {"GIRTOL", "GIRTPS", "GIRSCF", "YNACTT", "GIRCTR", "GIWTRA", "GIRELE", "GSEGEL"}) {
        SCOPED_TRACE(routine);
        host::journal::reset();
        host::kernel::reset();
        // The kernel reset above also drops the declared frames, so they are declared anew in each
        // pass, before the fault is set.
        frames(kWorld, moved_to({1, 0, 0}, {1, 0, 0}, {0, 1, 0}));
        const int p = point({0, 0, 0});
        const int before = geometry_count();
        host::journal::fail(routine, 2120);
        testing::internal::CaptureStdout();
        int result = -1, ier = 0;
        EXPECT_EQ(sh2gte(&m_, &kPart, &p, &result, &ier), 1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), ">>>   sh2gte sort en erreur :2120\n");
        EXPECT_EQ(ier, 2120);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(geometry_count(), before);
        EXPECT_EQ(current_transformation(), 0);
    }
}

TEST_F(PartFramesTest, TheSecondIdentityFailingStillErasesTheFirst) {
    frames(kWorld, moved_to({1, 0, 0}, {1, 0, 0}, {0, 1, 0}));
    const int p = point({0, 0, 0});
    const int before = geometry_count();
    // The fault waits for the second GIWTRA call. With no transformation current the routine makes
    // more than one, so the first already exists when this one fails and has to be erased on the
    // way out.
    host::journal::fail("GIWTRA", 2120, 2);
    int result = 0, ier = 0;
    EXPECT_EQ(sh2gte(&m_, &kPart, &p, &result, &ier), 1);
    EXPECT_EQ(geometry_count(), before);
    EXPECT_EQ(current_transformation(), 0);
}

TEST_F(PartFramesTest, AnElementTheTransformationCannotMoveIsRefused) {
    frames(kWorld, moved_to({1, 0, 0}, {1, 0, 0}, {0, 1, 0}));
    // The frames differ, so a move is really needed when the composite curve is refused. The
    // unchanged count shows that nothing made for the move remains.
    const int c = composite({line({0, 0, 0}, {1, 0, 0}), line({1, 0, 0}, {1, 1, 0})});
    const int before = geometry_count();
    int result = 0, ier = 0;
    EXPECT_EQ(sh2gte(&m_, &kPart, &c, &result, &ier), 1);
    EXPECT_EQ(ier, hm::err::kWrongKind);
    EXPECT_EQ(geometry_count(), before);
}

}  // namespace
}  // namespace hulgmt_test
