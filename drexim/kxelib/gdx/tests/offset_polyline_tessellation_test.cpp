// Offsets of polylines and offsets of offset curves: points spread by number or laid at the
// vertices, each moved with the segment it lies on, corners broken, sides for normals that run
// along a segment, segments of no length, and distances of offsets taken in one plane adding up.
#include <cmath>

#include "kxelib/gdx/gdx_approx_kinds.h"
#include "kxelib/gdx/tests/tessellation_fixture.h"

namespace {

class OffsetPolylineTessellationTest : public TessellationTest {
  protected:
    MDA_PTR OffsetWith(MDA_PTR base, double d, double t0, double t1, std::initializer_list<double> n) {
        auto* o = Alloc<gdx_offset_curve>(GDX_OFFSET_CURVE_TF);
        o->curve = base, o->off_distance = d, o->t0 = t0, o->t1 = t1;
        std::copy(n.begin(), n.end(), o->plane_normal);
        return Enter(o);
    }
    static void ExpectPoints(const std::vector<std::vector<double>>& expected, const char* name) {
        const gdx_approx_data* ws = gdx__ApproxData;
        ASSERT_EQ(ws->num_of_pnts, static_cast<int>(expected.size())) << name;
        for (int i = 0; i < ws->num_of_pnts; ++i)
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(ws->point(i)[c], expected[i][c], 1e-15) << name << " " << i;
    }
};

TEST_F(OffsetPolylineTessellationTest, PointsFollowTheMethodAndTheSegmentTheyLieOn) {
    const MDA_PTR corner = Polyline({0, 0, 0, 1, 0, 0, 1, 1, 0});
    struct Case {
        const char* name;
        int method, num, per_seg;
        double tol, t0, t1;
        std::vector<std::vector<double>> points;
        std::vector<int> seg_ends;  // the polylines broken off before the last
    };
    const Case cases[] = {
        // The corner parts the two segments' offsets: two polylines.
        {"vertices", GDX_APPROX_CHORD, 100, 10, 1e-3, 0.0, 2.0,
         {{0, 0.5, 0}, {1, 0.5, 0}, {0.5, 0, 0}, {0.5, 1, 0}}, {2}},
        {"part of a segment", GDX_APPROX_CHORD, 100, 10, 1e-3, 0.5, 1.5,
         {{0.5, 0.5, 0}, {1, 0.5, 0}, {0.5, 0, 0}, {0.5, 0.5, 0}}, {2}},
        // A vertex is moved with the segment that leaves it, the end with the last one.
        {"number", GDX_APPROX_NUM_PNTS, 5, 10, 1e-3, 0.0, 2.0,
         {{0, 0.5, 0}, {0.5, 0.5, 0}, {0.5, 0, 0}, {0.5, 0.5, 0}, {0.5, 1, 0}}, {}},
        {"points per segment", GDX_APPROX_PER_SEG, 100, 3, 0.0, 0.0, 2.0,
         {{0, 0.5, 0}, {0.5, 0.5, 0}, {1, 0.5, 0}, {0.5, 0, 0}, {0.5, 0.5, 0}, {0.5, 1, 0}}, {3}},
    };
    for (const Case& c : cases) {
        gdx_approx_data* ws = Push(c.method, c.tol, c.per_seg, c.num);
        ASSERT_EQ(gdx_ApproxCurve(0, OffsetWith(corner, 0.5, c.t0, c.t1, {0, 0, 1})), 0) << c.name;
        ExpectPoints(c.points, c.name);
        std::vector<int> ends(ws->seg_ends.data(), ws->seg_ends.data() + ws->num_of_segs - 1);
        EXPECT_EQ(ends, c.seg_ends) << c.name;
        EXPECT_EQ(ws->parm(0)[0], 0.0) << c.name;
        EXPECT_EQ(ws->parm(ws->num_of_pnts - 1)[0], 1.0) << c.name;
        gdx__FreeApprox();
    }
    // Method 0 on a single segment: start, middle and end, each moved by the distance.
    gdx_approx_data* ws = Push(GDX_APPROX_NUM_PNTS, 1e-3, 10, 3);
    ASSERT_EQ(gdx_ApproxCurve(0, OffsetWith(Polyline({0, 0, 0, 2, 0, 0}), -1.0, 0.0, 1.0, {0, 0, 1})), 0);
    ExpectPoints({{0, -1, 0}, {1, -1, 0}, {2, -1, 0}}, "single");
    EXPECT_EQ(ws->parm(1)[0], 0.5);
}

TEST_F(OffsetPolylineTessellationTest, SidesWhereTheNormalRunsAlongASegment) {
    struct Case {
        const char* name;
        MDA_PTR base;
        std::initializer_list<double> normal;
        std::vector<std::vector<double>> points;
    };
    const Case cases[] = {
        // A normal of any length counts by its direction.
        {"scaled normal", Polyline({0, 0, 0, 2, 0, 0}), {0, 0, 5}, {{0, 1, 0}, {2, 1, 0}}},
        // Along x: (0, 0, 1) x x = y.
        {"normal along", Polyline({0, 0, 0, 2, 0, 0}), {3, 0, 0}, {{0, 1, 0}, {2, 1, 0}}},
        // Along z as well: (1, 0, 0) x z = -y.
        {"normal and z along", Polyline({0, 0, 0, 0, 0, 2}), {0, 0, 1}, {{0, -1, 0}, {0, -1, 2}}},
    };
    for (const Case& c : cases) {
        Push(GDX_APPROX_CHORD, 1e-3);
        ASSERT_EQ(gdx_ApproxCurve(0, OffsetWith(c.base, 1.0, 0.0, 1.0, c.normal)), 0) << c.name;
        ExpectPoints(c.points, c.name);
        gdx__FreeApprox();
    }
}

TEST_F(OffsetPolylineTessellationTest, SegmentsOfNoLengthAreLeftOutAndAPointIsRefused) {
    // A repeated vertex: every point still lies at the distance from its segment.
    gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-3);
    ASSERT_EQ(gdx_ApproxCurve(0, OffsetWith(Polyline({0, 0, 0, 2, 0, 0, 2, 0, 0, 4, 0, 0}), 0.5,
                                            0.0, 3.0, {0, 0, 1})),
              0);
    ExpectPoints({{0, 0.5, 0}, {4, 0.5, 0}}, "repeated");
    // A repeated last vertex under method 0: the end is moved with the last segment that has a
    // length.
    ws->num_of_pnts = ws->num_of_segs = 0;
    ws->method = GDX_APPROX_NUM_PNTS;
    ws->settings->num_of_pnts = 3;
    ASSERT_EQ(gdx_ApproxCurve(0, OffsetWith(Polyline({0, 0, 0, 2, 0, 0, 2, 0, 0}), 0.5, 0.0, 2.0,
                                            {0, 0, 1})),
              0);
    ExpectPoints({{0, 0.5, 0}, {2, 0.5, 0}, {2, 0.5, 0}}, "repeated end");
    gdx__FreeApprox();
    for (const MDA_PTR point : {Polyline({1, 2, 3}), Polyline({1, 2, 3, 1, 2, 3})}) {
        ws = Push(GDX_APPROX_CHORD, 1e-3);
        EXPECT_EQ(gdx_ApproxCurve(0, OffsetWith(point, 0.5, 0.0, 1.0, {0, 0, 1})), GDX_OFFSETISPNT);
        EXPECT_EQ(mpm__LastErrorLevel, MPM_ERROR);
        EXPECT_EQ(ws->num_of_pnts, 0);
        gdx__FreeApprox();
    }
}

TEST_F(OffsetPolylineTessellationTest, PlanarPolylineAsFacetsIsOnePolygon) {
    const MDA_PTR square = Polyline({0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 2, 0, 0, 0, 0});
    With<gdx_polyline>(square, [](gdx_polyline* p) { p->planar = 1, p->closed = 1; });
    gdx_approx_data* ws = Push(GDX_APPROX_NUM_PNTS, 1e-3, 10, 9);
    ASSERT_EQ(gdx_SetLinearApproxFacets(1), 0);
    ASSERT_EQ(gdx_ApproxCurve(0, OffsetWith(square, -0.5, 0.0, 4.0, {0, 0, 1})), 0);
    ASSERT_EQ(ws->num_of_pnts, 9);
    ASSERT_EQ(ws->num_of_facet_edges, 1);
    EXPECT_EQ(ws->facet_edges[0], 0);
    EXPECT_EQ(ws->facet_edges[1], 8);
    ASSERT_EQ(ws->num_of_strips, 1);
    EXPECT_EQ(ws->strip_ends[0], 1);
}

TEST_F(OffsetPolylineTessellationTest, OffsetsOfOffsetsInOnePlaneAddTheirDistances) {
    const MDA_PTR arc = Arc(0, 0, 0, 5.0, 0.0, 3.0);
    const auto run = [&](MDA_PTR curve) {
        Push(GDX_APPROX_CHORD, 1e-4);
        EXPECT_EQ(gdx_ApproxCurve(0, curve), 0);
        std::vector<double> pts;
        for (int i = 0; i < gdx__ApproxData->num_of_pnts; ++i)
            pts.insert(pts.end(), gdx__ApproxData->point(i), gdx__ApproxData->point(i) + 3);
        gdx__FreeApprox();
        return pts;
    };
    struct Case {
        const char* name;
        double inner_d;
        std::initializer_list<double> inner_n;
        double outer_d, net;
    };
    const Case cases[] = {
        {"same side", 1.0, {0, 0, 1}, 2.0, 3.0},
        {"inner normal turned over", 1.0, {0, 0, -1}, 2.0, 1.0},
        {"inner normal twice as long", 0.5, {0, 0, 2}, -2.0, -1.0},
    };
    for (const Case& c : cases) {
        const MDA_PTR inner = OffsetWith(arc, c.inner_d, 0.5, 2.5, c.inner_n);
        const std::vector<double> twice = run(OffsetWith(inner, c.outer_d, 1.0, 2.0, {0, 0, 1}));
        const std::vector<double> once = run(OffsetWith(arc, c.net, 1.0, 2.0, {0, 0, 1}));
        ASSERT_EQ(twice.size(), once.size()) << c.name;
        for (std::size_t i = 0; i < once.size(); ++i) EXPECT_EQ(twice[i], once[i]) << c.name << " " << i;
        EXPECT_NEAR(std::hypot(once[0], once[1]), 5.0 - c.net, 1e-14) << c.name;
        EXPECT_NEAR(std::atan2(once[1], once[0]), 1.0, 1e-14) << c.name;
    }
    // Offsets in different planes: the offset curve's own offset point, within the tolerance.
    const MDA_PTR tilted = OffsetWith(Line({0, 0, 0}, {4, 0, 0}), 1.0, 0.0, 1.0, {0, 1, 1});
    gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-4);
    ASSERT_EQ(gdx_ApproxCurve(0, OffsetWith(tilted, 0.5, 0.0, 1.0, {0, 0, 1})), 0);
    ASSERT_GE(ws->num_of_pnts, 2);
    double d[3];
    for (const double t : {0.0, 1.0}) {
        ASSERT_EQ(gdx_EvalCurveDerivs(0, tilted, t, 0, d), 0);
        const double* p = ws->point(t == 0.0 ? 0 : ws->num_of_pnts - 1);
        EXPECT_NEAR(p[0], d[0], 1e-14);
        EXPECT_NEAR(p[1], d[1] + 0.5, 1e-14);
        EXPECT_NEAR(p[2], d[2], 1e-14);
    }
}

TEST_F(OffsetPolylineTessellationTest, ARangeOfNoLengthIsTheOffsetPointThere) {
    const MDA_PTR corner = Polyline({0, 0, 0, 1, 0, 0, 1, 1, 0});
    struct Case {
        const char* name;
        int method;
        double tol, t;
        std::vector<double> point;
    };
    const Case cases[] = {
        {"inside a segment", GDX_APPROX_CHORD, 1e-3, 0.5, {0.5, 0.5, 0}},
        // On the corner the segment that leaves it gives the side.
        {"on the corner", GDX_APPROX_CHORD, 1e-3, 1.0, {0.5, 0, 0}},
        {"at the end", GDX_APPROX_CHORD, 1e-3, 2.0, {0.5, 1, 0}},
        {"per segment", GDX_APPROX_PER_SEG, 0.0, 0.5, {0.5, 0.5, 0}},
    };
    for (const Case& c : cases) {
        gdx_approx_data* ws = Push(c.method, c.tol, 4);
        ASSERT_EQ(gdx_ApproxCurve(0, OffsetWith(corner, 0.5, c.t, c.t, {0, 0, 1})), 0) << c.name;
        ASSERT_GE(ws->num_of_pnts, 1) << c.name;
        for (int i = 0; i < ws->num_of_pnts; ++i)
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(ws->point(i)[k], c.point[k], 1e-15) << c.name;
        gdx__FreeApprox();
    }
}

TEST_F(OffsetPolylineTessellationTest, ARangeThatIsNotANumberOrMissesThePolylineIsRefused) {
    const MDA_PTR line = Polyline({0, 0, 0, 2, 0, 0, 4, 0, 0});
    const double inf = INFINITY;
    const std::pair<double, double> ranges[] = {
        {std::nan(""), 1.0}, {0.0, std::nan("")}, {3.0, 5.0}, {-3.0, -1.0}, {inf, inf}, {-inf, -inf},
    };
    for (const int method : {GDX_APPROX_NUM_PNTS, GDX_APPROX_CHORD}) {
        for (const auto& [t0, t1] : ranges) {
            gdx_approx_data* ws = Push(method, 1e-3, 10, 5);
            EXPECT_EQ(gdx_ApproxCurve(0, OffsetWith(line, 0.5, t0, t1, {0, 0, 1})), GDX_BADDATA)
                << t0 << " " << t1;
            EXPECT_EQ(mpm__LastErrorLevel, MPM_ERROR);
            EXPECT_EQ(ws->num_of_pnts, 0);
            gdx__FreeApprox();
        }
    }
}

TEST_F(OffsetPolylineTessellationTest, OffsetOfAnOffsetPolylineCountsBothNormalsByDirection) {
    // A polyline's offset takes its plane normal by direction alone, so the offset of its
    // offset lies at the sum of the two distances whatever the normals' lengths.
    const MDA_PTR line = Polyline({0, 0, 0, 4, 0, 0});
    struct Case {
        const char* name;
        std::initializer_list<double> inner_n, outer_n;
        double net;
    };
    const Case cases[] = {
        {"outer normal longer", {0, 0, 1}, {0, 0, 2}, 2.0},
        {"inner normal longer", {0, 0, 3}, {0, 0, 1}, 2.0},
        {"inner normal turned over and longer", {0, 0, -3}, {0, 0, 0.5}, 0.0},
    };
    for (const Case& c : cases) {
        Push(GDX_APPROX_CHORD, 1e-3);
        const MDA_PTR inner = OffsetWith(line, 1.0, 0.0, 1.0, c.inner_n);
        ASSERT_EQ(gdx_ApproxCurve(0, OffsetWith(inner, 1.0, 0.0, 1.0, c.outer_n)), 0) << c.name;
        ExpectPoints({{0, c.net, 0}, {4, c.net, 0}}, c.name);
        gdx__FreeApprox();
    }
}

TEST_F(OffsetPolylineTessellationTest, OffsetOfAnOffsetIsHeldToTheInnerRange) {
    // The inner offset exists over [0.5, 2.5] of the arc only; an outer range reaching beyond it
    // on either side, in either order, is tessellated over that part.
    const MDA_PTR arc = Arc(0, 0, 0, 5.0, 0.0, 3.0);
    const MDA_PTR inner = OffsetWith(arc, 1.0, 0.5, 2.5, {0, 0, 1});
    struct Case {
        const char* name;
        double t0, t1;
        std::initializer_list<double> outer_n;
        double first, last;
    };
    const Case cases[] = {
        {"in one plane", 0.0, 3.0, {0, 0, 1}, 0.5, 2.5},
        {"in one plane, reversed", 3.0, 0.0, {0, 0, 1}, 2.5, 0.5},
        {"one end beyond", 1.0, 3.0, {0, 0, 1}, 1.0, 2.5},
        {"sampled", 0.0, 3.0, {0, 0.2, 1}, 0.5, 2.5},
    };
    for (const Case& c : cases) {
        gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-4);
        ASSERT_EQ(gdx_ApproxCurve(0, OffsetWith(inner, 2.0, c.t0, c.t1, c.outer_n)), 0) << c.name;
        ASSERT_GE(ws->num_of_pnts, 2) << c.name;
        const double* p = ws->point(0);
        const double* q = ws->point(ws->num_of_pnts - 1);
        EXPECT_NEAR(std::atan2(p[1], p[0]), c.first, 1e-12) << c.name;
        EXPECT_NEAR(std::atan2(q[1], q[0]), c.last, 1e-12) << c.name;
        gdx__FreeApprox();
    }
}
}  // namespace
