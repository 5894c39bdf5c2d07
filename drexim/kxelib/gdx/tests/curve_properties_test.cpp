// Closure, planarity, segment counts, rationality and degeneracy of the curve kinds.
#include <cmath>
#include <numbers>

#include "curve_fixture.h"
#include "kxelib/gdx/gdx_approx.h"
#include "kxelib/mth/mth.h"

namespace {
}

// Each test builds small curves whose answers can be worked out by hand and compares them with
// what the curve queries return. The helpers turn one query each into a returned value, after
// checking its return code. Their results start at -1, which no expected answer uses, so a query
// that succeeds without writing its output still fails the test. Curves held in memory are
// examined and freed by the test itself, while entered ones are reached through their pointer and
// locked where their data is read. The last test has no hand-made answers: it derives them from a
// full drawing of each composite and demands the same bits from the plane query.
class CurvePropertiesTest : public CurveTest {
  protected:
    int Closed(MDA_PTR curve) {
        int closed = -1;
        EXPECT_EQ(gdx_GetCurveClosure(0, curve, &closed), 0);
        return closed;
    }
    // The segment count is asked of the locked data and not of the entity pointer, so the lock has
    // to span the call. The count is a plain integer and outlives the unlock.
    int Segments(MDA_PTR curve) {
        void* e = nullptr;
        EXPECT_EQ(mda_LockEntity(0, curve, &e), 0);
        int count = -1;
        EXPECT_EQ(gdx_GetCurveNumSegs(0, e, &count), 0);
        mda_UnlockEntity(0, curve);
        return count;
    }
    // The zeroed d and normal matter as much as the -1 flags: the composite test compares their
    // raw bytes, which must be defined even where a query leaves them alone.
    struct Plane {
        int planar = -1, xy_planar = -1;
        double d = 0.0;
        double normal[3] = {};
    };
    // Uses the coplanarity tolerance, the same one the composite test hands to its own plane fit.
    // The two must stay equal, or the bitwise comparison there would set answers to different
    // questions side by side.
    Plane Planarity(MDA_PTR curve) {
        Plane p;
        EXPECT_EQ(gdx_GetCurvePlanarity(0, curve, gdx_Tol(COPLANAR_TOL), &p.planar, &p.xy_planar,
                                        &p.d, p.normal),
                  0);
        return p;
    }
};

TEST_F(CurvePropertiesTest, ClosureByKind) {
    const MDA_PTR circle = Arc(0, 0, 0, 1.0, 0.0, 2 * std::numbers::pi);
    const MDA_PTR half = Arc(0, 0, 0, 1.0, 0.0, std::numbers::pi);
    // A parabola is open without being evaluated.
    const MDA_PTR parabola = Conic(GDX_PARABOLA, {0, 0, 2, 4, 0}, -1.0, 1.0);
    const MDA_PTR ellipse = Conic(GDX_ELLIPSE, {2, 1, 0, 0, 0}, 0.0, 2 * std::numbers::pi);
    const MDA_PTR hyperbola = Conic(GDX_HYPERBOLA, {1, 1, 0, 0, 0}, -0.5, 0.5);
    EXPECT_EQ(Closed(circle), 1);
    EXPECT_EQ(Closed(half), 0);
    EXPECT_EQ(Closed(parabola), 0);
    EXPECT_EQ(Closed(ellipse), 1);
    // An offset over the full turn of a closed base closes too, and the hyperbola below gives the
    // open counterpart.
    EXPECT_EQ(Closed(Offset(ellipse, 0.1, 0.0, 2 * std::numbers::pi)), 1);
    EXPECT_EQ(Closed(Offset(hyperbola, 0.1, -0.5, 0.5)), 0);
}

TEST_F(CurvePropertiesTest, NurbsClosedFlagAndExactClosing) {
    // Two control points are never closed, whatever the tolerance.
    auto* line = NurbsInMemory(1, {0, 0, 1, 1}, {0, 0, 0, 1, 0, 0, 0, 1});
    // Both points are the origin, so the distance between the ends is 0 and a test by distance
    // alone would set the flag.
    ASSERT_EQ(gdx_SetNurbCurveClosedFlag(0, line, 1.0), 0);
    EXPECT_EQ(line->closed, 0);
    mda_FreeEntity(0, line);

    // Ends 1e-4 apart: closed within the model tolerance, and moved onto their midpoint on
    // request (weights kept).
    auto* c =
        NurbsInMemory(1, {0, 0, 1, 2, 3, 3}, {0, 0, 0, 1, 1, 0, 0, 2, 1, 1, 0, 1, 1e-4, 0, 0, 1});
    ASSERT_EQ(gdx_SetNurbCurveClosedFlag(0, c, gdx_Tol(MODEL_SPACE_PNT_TOL)), 0);
    EXPECT_EQ(c->closed, 1);
    // Without GDX_CLOSE_EXACT only the flag changes; the end points keep their gap of 1e-4.
    EXPECT_EQ(c->ctrl_pts[0], 0.0);
    ASSERT_EQ(gdx_SetNurbCurveClosedFlag(GDX_CLOSE_EXACT, c, gdx_Tol(MODEL_SPACE_PNT_TOL)), 0);
    double first[3], last[3];
    gdx__GetNurbCurveCtrlPoint(c, 0, first);
    gdx__GetNurbCurveCtrlPoint(c, 3, last);
    // The midpoint of x = 0 and x = 1e-4 is 5e-5, and both ends must land on it.
    ExpectNear3(first, {5e-5, 0, 0}, 1e-15);
    ExpectNear3(last, {5e-5, 0, 0}, 1e-15);
    // Four doubles are stored per control point with the weight last, so index 7 is the weight of
    // the second point, the one given as 2.
    EXPECT_EQ(c->ctrl_pts[4 * 1 + 3], 2.0);
    mda_FreeEntity(0, c);
}

TEST_F(CurvePropertiesTest, NurbsPlanarFlagsAndThePlaneQuery) {
    // Collinear control points in z = 0: a line, not planar, but in the xy plane.
    auto* line = NurbsInMemory(2, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 1, 0, 0, 1, 2, 0, 0, 1});
    ASSERT_EQ(gdx_SetNurbCurvePlanarFlag(0, line, gdx_Tol(COPLANAR_TOL)), 0);
    EXPECT_EQ(line->planar, 0);
    EXPECT_EQ(line->xy_planar, 1);
    // A line lies in many planes, so the normal is a choice: z exactly, with no rounding allowed.
    ExpectNear3(line->plane_normal, {0, 0, 1}, 0.0);
    mda_FreeEntity(0, line);

    // At z = 5: planar, not in z = 0; the query reports it parallel to z = 0 at height 5.
    const MDA_PTR raised = Nurbs(2, {0, 0, 0, 1, 1, 1}, {0, 0, 5, 1, 1, 1, 5, 1, 2, 0, 5, 1});
    const Plane p = Planarity(raised);
    EXPECT_EQ(p.planar, 1);
    EXPECT_EQ(p.xy_planar, 1);
    ExpectNear3(p.normal, {0, 0, 1}, 0.0);
    EXPECT_NEAR(p.d, 5.0, 1e-12);
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, raised, &e), 0);
    // The structure is copied while the lock is held, and the checks below read the copy after the
    // unlock.
    const gdx_nurb_curve stored = *static_cast<gdx_nurb_curve*>(e);
    mda_UnlockEntity(0, raised);
    EXPECT_EQ(stored.planar, 1);
    // xy_planar means two things. Stored in the curve it says that the curve lies in z = 0, so it
    // is 0 at height 5; from the plane query it says parallel to z = 0, so it was 1 above. One
    // can't stand in for the other.
    EXPECT_EQ(stored.xy_planar, 0);
    ExpectNear3(stored.plane_normal, {0, 0, 1}, 1e-12);
}

// The nine coefficients are three per axis in rising powers: 0, 1, 0 gives x = t, then 0, 0, 1
// gives y = t^2 and 5, 0, 0 gives the constant z = 5.
TEST_F(CurvePropertiesTest, SplineParallelToTheXYPlaneReportsItsHeight) {
    // A quadratic arc-like piece at z = 5: x = t, y = t^2, z = 5.
    const MDA_PTR spline = Spline(2, {0, 1}, {{0, 1, 0, 0, 0, 1, 5, 0, 0}});
    const Plane p = Planarity(spline);
    EXPECT_EQ(p.planar, 1);
    EXPECT_EQ(p.xy_planar, 1);
    ExpectNear3(p.normal, {0, 0, 1}, 0.0);
    EXPECT_NEAR(p.d, 5.0, 1e-12);
}

TEST_F(CurvePropertiesTest, SegmentCounts) {
    // An arc counts one segment per quarter turn begun: 1.2 pi is 2.4 quarters and gives 3.
    // Exactly pi / 2 stays at 1, yet 1e-6 more already makes 2, so any slack in the rounding up
    // must be smaller than that.
    const struct {
        double span;
        int segments;
    } arcs[] = {{std::numbers::pi / 2, 1}, {std::numbers::pi / 2 + 1e-6, 2}, {std::numbers::pi, 2}, {1.2 * std::numbers::pi, 3}, {2 * std::numbers::pi, 4}};
    for (const auto& a : arcs) EXPECT_EQ(Segments(Arc(0, 0, 0, 1, 0, a.span)), a.segments);
    // A single point still counts as one segment, not zero.
    EXPECT_EQ(Segments(Polyline({1, 2, 3})), 1);
    EXPECT_EQ(Segments(Polyline({0, 0, 0, 1, 0, 0, 1, 1, 0})), 2);

    // Bounds inside one span: one segment; over the whole curve: one per span.
    auto* c =
        NurbsInMemory(1, {0, 0, 1, 2, 3, 3}, {0, 0, 0, 1, 1, 0, 0, 1, 1, 1, 0, 1, 0, 1, 0, 1});
    // The bounds are narrowed to 1.2 to 1.8, inside the knot span from 1 to 2, before the curve is
    // entered. The full knot vector has three spans, so the count must follow the bounds and not
    // the knots.
    c->bounds[0] = 1.2, c->bounds[1] = 1.8;
    const MDA_PTR inside = Enter(c);
    EXPECT_EQ(Segments(inside), 1);
    EXPECT_EQ(
        Segments(Nurbs(1, {0, 0, 1, 2, 3, 3}, {0, 0, 0, 1, 1, 0, 0, 1, 1, 1, 0, 1, 0, 1, 0, 1})),
        3);
    // A composite sums its members; a trim counts its base.
    const MDA_PTR two = Polyline({0, 0, 0, 1, 0, 0, 1, 1, 0});
    // Two segments from the polyline and two from the half circle make 4.
    EXPECT_EQ(Segments(RawComposite({two, Arc(0, 0, 0, 1, 0, std::numbers::pi)})), 4);
    EXPECT_EQ(Segments(Trim(two, 0.5, 1.5, 1)), 2);

    double range[2];
    // The one-point polyline has a range of no length although it counts one segment, so callers
    // can't divide by the length of a range unchecked.
    ASSERT_EQ(gdx_GetCurvePBounds(0, Polyline({1, 2, 3}), range), 0);
    EXPECT_EQ(range[0], 0.0);
    EXPECT_EQ(range[1], 0.0);
}

TEST_F(CurvePropertiesTest, RationalityOfCompositesFollowsTheirMembers) {
    const MDA_PTR p1 = Polyline({0, 0, 0, 1, 0, 0});
    const MDA_PTR p2 = Polyline({1, 0, 0, 1, 1, 0});
    const MDA_PTR arc = Arc(0, 0, 0, 1, 0, std::numbers::pi);
    int rational = -1;
    // One rational member, here the arc, is enough to make the whole composite rational.
    ASSERT_EQ(gdx_GetCurveRationality(0, RawComposite({p1, arc}), &rational), 0);
    EXPECT_EQ(rational, 1);
    // The variable still holds 1 from the call before, so a query that wrote nothing would fail
    // here.
    ASSERT_EQ(gdx_GetCurveRationality(0, RawComposite({p1, p2}), &rational), 0);
    EXPECT_EQ(rational, 0);
}

TEST_F(CurvePropertiesTest, DegeneracyByTheBoxOfSampledPoints) {
    int degenerate = -1;
    // With a tolerance of 0 a box of size 0 must still pass.
    ASSERT_EQ(gdx_CheckCurveDegenerate(0, Polyline({1, 2, 3}), 0.0, &degenerate), 0);
    EXPECT_EQ(degenerate, 1);
    // Between repeated vertices the interpolation may round in the last bit.
    degenerate = -1;
    ASSERT_EQ(
        gdx_CheckCurveDegenerate(0, Polyline({1, 2, 3, 1, 2, 3, 1, 2, 3}), 1e-12, &degenerate), 0);
    EXPECT_EQ(degenerate, 1);
    // The box is 1 long, twice the tolerance.
    ASSERT_EQ(gdx_CheckCurveDegenerate(0, Polyline({0, 0, 0, 1, 0, 0}), 0.5, &degenerate), 0);
    EXPECT_EQ(degenerate, 0);
}

// The plane of a composite fitted to every point of its drawing, against the plane query, which
// may stop drawing once the points drawn so far settle the answer.
TEST_F(CurvePropertiesTest, CompositePlaneIsThatOfItsWholeDrawing) {
    const double tol = gdx_Tol(COPLANAR_TOL);
    // Builds the reference answer: draws the whole curve into the shared approximation data, fits
    // a plane to every point and maps the result to the flags the plane query uses. The allocation
    // comes before the drawing, and the settings must be in place before gdx_ApproxCurve runs.
    const auto drawn = [tol](MDA_PTR curve) {
        EAM_ATTR_INFO info{};
        gdx_InitAttrInfo(0, &info);
        EXPECT_EQ(gdx_AllocateApprox(GDX_APPROX_KEEP, -1, -1, 0, &info), 0);
        gdx_SetLinearApproxAttrProc(0);
        gdx_SetLinearApproxMethod(3);
        gdx_SetLinearApproxTol(0.0);
        gdx_SetLinearApproxPntsPerSeg(20);
        gdx_SetLinearApproxPointType(GDX_APPROX_POINTS);
        EXPECT_EQ(gdx_ApproxCurve(0, curve), 0);
        // The points, three doubles each, are copied out because the next call frees the
        // approximation data.
        const std::vector<double> pts(gdx__ApproxData->points.data(),
                                      gdx__ApproxData->points.data() + 3 * gdx__ApproxData->num_of_pnts);
        gdx__FreeApprox();
        Plane p;
        // From here -1 would be wrong: the early return below has to mean neither planar nor
        // parallel to z = 0.
        p.planar = p.xy_planar = 0;
        const int r = mth_PointsInPlane(0, pts.data(), static_cast<int>(pts.size() / 3), tol,
                                        p.normal, &p.d);
        // The fit writes straight into normal and d, so whatever it leaves there on these two
        // results is part of the expected answer.
        if (r == 0 || r == -1) return p;
        // The absolute value lets a normal pointing down count as parallel to z = 0 as well; it is
        // then replaced by exactly (0, 0, 1).
        if (r == 2 || r == -2 || 1.0 - std::fabs(p.normal[2]) <= gdx_Tol(NORMAL_MAG_TOL)) {
            p.planar = r == -2 ? 0 : 1;
            p.xy_planar = 1;
            p.normal[0] = p.normal[1] = 0.0, p.normal[2] = 1.0;
            // Result -2 gives the flags of a straight curve, not planar but parallel to z = 0, and
            // the height is taken from z of the first point drawn.
            if (!p.planar && !pts.empty()) p.d = pts[2];
        } else {
            p.planar = 1;
        }
        return p;
    };
    // Each matrix is three rows of four, the fourth entry being the shift. This one moves the arc
    // by (2, -1, 0) and leaves z alone.
    const double level[12] = {1, 0, 0, 2, 0, 1, 0, -1, 0, 0, 1, 0};    // turned, z row (0 0 1 0)
    // Turns about x, with 0.8^2 + 0.6^2 = 1: the point (0, 1, 0) goes to (0, 0.8, 0.6).
    const double tilted[12] = {1, 0, 0, 0, 0, 0.8, -0.6, 0, 0, 0.6, 0.8, 0};
    const double lifted[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 3};
    const double low = 0.25 * tol;  // a height within the tolerance of 0
    // Negates y and z, so the arc given at height -low is drawn at +low. The raised matrix adds
    // low to an arc at 0, and so all members of that case end up at one height.
    const double over[12] = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0};  // turned over about x
    const double raised[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, low};
    // An arc wide enough for its own points to bend well beyond the tolerance, brought by its
    // matrix down to a size where no three points of the drawing do.
    const double wide = 1e3 * std::sqrt(tol), s = 1e-5, reach = s * wide;
    // Scales x and y by s but not z. The drawn radius is reach = 1e-5 * 1e3 * sqrt(tol) = 0.01 *
    // sqrt(tol), so the stored radius tells nothing about how far the drawn points bend.
    const double shrunk[12] = {s, 0, 0, 0, 0, s, 0, 0, 0, 0, 1, 0};
    // The cases aim at answers settled too early. In "collinear until the last member", for
    // example, the drawing runs along x from 0 to 3 and only the final point (3, 1, 0) fixes a
    // plane.
    const struct {
        const char* name;
        std::vector<MDA_PTR> members;
    } cases[] = {
        {"run, arc, run",
         {Polyline({0, 0, 0, 6, 0, 0}), Arc(6, 2, 0, 2, -std::numbers::pi / 2, 0.3), Polyline({8, 2, 0, 0, 6, 0})}},
        {"straight runs first", {Polyline({0, 0, 0, 2, 0, 0}), Polyline({2, 0, 0, 5, 0, 0}),
                                 Polyline({5, 0, 0, 5, 4, 0}), Polyline({5, 4, 0, 0, 0, 0})}},
        {"all on one line", {Polyline({0, 0, 0, 1, 1, 0}), Polyline({1, 1, 0, 3, 3, 0})}},
        {"at a height within the tolerance",
         {Polyline({0, 0, low, 3, 0, low}), Arc(3, 1, low, 1, -std::numbers::pi / 2, std::numbers::pi / 2),
          Polyline({3, 2, low, 0, 2, low})}},
        {"above the plane", {Polyline({0, 0, 1, 3, 0, 1}), Polyline({3, 0, 1, 3, 3, 1}),
                             Polyline({3, 3, 1, 0, 0, 1})}},
        {"arc turned in its plane", {Polyline({0, 0, 0, 2, 0, 0}), Arc(0, 0, 0, 1, 0, std::numbers::pi, level),
                                     Polyline({1, 0, 0, 1, 5, 0})}},
        {"arc tilted out of the plane", {Polyline({0, 0, 0, 1, 0, 0}), Arc(0, 0, 0, 1, 0, 1, tilted),
                                         Polyline({1, 0, 0, 1, 5, 0})}},
        {"arc lifted by its matrix", {Polyline({0, 0, 0, 1, 0, 0}), Arc(0, 0, 0, 1, 0, 1, lifted),
                                      Polyline({1, 0, 0, 1, 5, 0})}},
        {"one point lifted", {Polyline({0, 0, 0, 1, 0, 0, 2, 1, 0}), Polyline({2, 1, 0, 3, 0, 1e-3}),
                              Polyline({3, 0, 0, 0, 4, 0})}},
        {"repeated points at the joints",
         {Polyline({0, 0, 0, 1, 0, 0, 1, 0, 0}), Polyline({1, 0, 0, 1, 0, 0, 1, 1e-14, 0}),
          Polyline({1, 1e-14, 0, 1, 2, 0}), Polyline({1, 2, 0, 0, 0, 0})}},
        {"steps below the zero tolerance", {Polyline({0, 0, 0, 1e-14, 0, 0, 2e-14, 1e-14, 0}),
                                            Polyline({2e-14, 1e-14, 0, 1, 1, 0, 2, 0, 0})}},
        {"closed outline", {Polyline({0, 0, 0, 4, 0, 0}), Arc(4, 2, 0, 2, -std::numbers::pi / 2, std::numbers::pi / 2),
                            Polyline({4, 4, 0, 0, 4, 0, 0, 0, 0})}},
        {"members of no length", {Polyline({0, 0, 0, 1, 0, 0}), Polyline({1, 0, 0, 1, 0, 0}),
                                  Polyline({1, 0, 0}), Polyline({1, 0, 0, 1, 1, 0})}},
        {"collinear until the last member", {Polyline({0, 0, 0, 1, 0, 0}), Polyline({1, 0, 0, 2, 0, 0}),
                                             Polyline({2, 0, 0, 3, 0, 0}), Polyline({3, 0, 0, 3, 1, 0})}},
        {"members drawn backwards", {Polyline({2, 0, 0, 0, 0, 0}), Polyline({2, 0, 0, 2, 2, 0}),
                                     Polyline({0, 2, 0, 2, 2, 0})}},
        {"another kind after the polylines",
         {Polyline({0, 0, 0, 1, 0, 0}), Polyline({1, 0, 0, 1, 1, 0}),
          Nurbs(1, {0, 0, 1, 1}, {1, 1, 0, 1, 0, 1, 0, 1})}},
        {"arcs turned over and raised within the tolerance",
         {Polyline({0, 0, low, 1, 0, low}), Arc(0, 0, -low, 1, 0, std::numbers::pi / 2, over),
          Arc(0, 0, 0, 1, std::numbers::pi / 2, std::numbers::pi, raised), Polyline({-1, 0, low, 0, 0, low})}},
        {"arc shrunk by its matrix", {Polyline({-reach, 0, 0, reach, 0, 0}),
                                      Arc(0, 0, 0, wide, 0, 1.5 * std::numbers::pi, shrunk),
                                      Polyline({0, -reach, 0, reach, -reach, 0})}},
        {"arc first", {Arc(0, 0, 0, 1, 0, 1.9 * std::numbers::pi), Polyline({1, -0.1, 0, 3, -0.1, 0})}},
        {"arc drawn backwards between runs",
         {Polyline({0, 0, 0, 2, 0, 0}), Arc(2, 1, 0, 1, std::numbers::pi / 2, 3 * std::numbers::pi / 2),
          Polyline({2, 2, 0, 0, 2, 0})}},
        {"far from the origin", {Polyline({0, 0, 0, 1e150, 0, 0}), Polyline({1e150, 0, 0, 1e150, 1e150, 0}),
                                 Polyline({1e150, 1e150, 0, 0, 0, 0})}},
    };
    for (const auto& k : cases) {
        // Each member list is tried both as a raw and as a built composite, each measured against
        // its own drawing.
        for (const bool built : {false, true}) {
            const MDA_PTR c = built ? Composite(k.members) : RawComposite(k.members);
            const Plane want = drawn(c);
            const Plane got = Planarity(c);
            EXPECT_EQ(got.planar, want.planar) << k.name << (built ? " built" : "");
            EXPECT_EQ(got.xy_planar, want.xy_planar) << k.name;
            // Comparing bytes tells 0.0 from -0.0 and accepts no rounding difference. The query
            // may therefore stop drawing only when the remaining points can change neither the
            // flags nor a single bit of d and the normal, even for curves that are not planar.
            EXPECT_EQ(std::memcmp(&got.d, &want.d, sizeof got.d), 0) << k.name << " d " << got.d;
            EXPECT_EQ(std::memcmp(got.normal, want.normal, sizeof got.normal), 0) << k.name;
        }
    }
}
