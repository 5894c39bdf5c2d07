// DXF entities to geometry: object coordinates, bulges in both turning senses, closed
// polylines, spline frames and SPLINEs, faces and meshes, thickness, the placement matrix, and
// the refusal of bad entities with their messages.
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "dxf/tests/geometry_fixture.h"
#include "kxelib/gdx/gdx_kernel.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class DxfToGeometry : public GeometryModelTest {
  protected:
    MDA_PTR Lw(const std::vector<double>& xy, const std::vector<double>& bulges, short flag = 0,
               double elev = 0, std::array<double, 3> extrusion = {0, 0, 1}) {
        const int n = static_cast<int>(bulges.size());
        std::vector<double> widths(2 * bulges.size(), 0.0);
        MDA_PTR p = 0;
        EXPECT_EQ(dxcr_LWPolyline(0, 0, flag, 0, 0, elev, n, xy.data(), bulges.data(),
                                  widths.data(), model_, &p),
                  0);
        With<dxf_lwpolyline>(p, [&](dxf_lwpolyline* e) {
            for (int k = 0; k < 3; ++k) e->dxfhdr.extrusion[k] = extrusion[k];
        });
        return p;
    }
    // A POLYLINE of the given kind over the vertices given.
    MDA_PTR Owner(MDA_TF tf, const std::vector<MDA_PTR>& vs, int closed, int degree = 0, int m = 0,
                  int n = 0, int closed2 = 0) {
        MDA_PTR p = 0;
        EXPECT_EQ(dxcr_Polyline(0, 0, closed, nullptr, 0, 0, m, n, 0, 0, 0, 1,
                                static_cast<int>(vs.size()), vs.data(), model_, &p),
                  0);
        void* e = nullptr;
        mda_LockEntity(MDA_LOCK_WRITE, p, &e);
        static_cast<dxf_polyline_base1*>(e)->degree = degree;
        static_cast<dxf_polyline_base1*>(e)->closed_flag2 = closed2;
        EXPECT_EQ(mda_SetTF(e, tf), 0);
        mda_UnlockEntity(MDA_UNLOCK_MODIFIED, p);
        return p;
    }
    MDA_PTR Poly(MDA_TF tf, const std::vector<std::array<double, 3>>& pts, int vflag, int closed,
                 int degree = 0, int m = 0, int n = 0, int closed2 = 0) {
        std::vector<MDA_PTR> vs;
        for (const auto& p : pts) {
            MDA_PTR v = 0;
            EXPECT_EQ(dxcr_Vertex(0, 0, p.data(), 0, vflag, nullptr, model_, &v), 0);
            vs.push_back(v);
        }
        return Owner(tf, vs, closed, degree, m, n, closed2);
    }
    MDA_PTR Convert(MDA_PTR d, int options = DGDX_PLAIN, const double* matrix = nullptr,
                    KXX_CODE expect = 0) {
        MDA_PTR g = 0;
        EXPECT_EQ(dgdx_GetGDXData(options, d, matrix, geo_, &g), expect);
        return g;
    }
    static void Near(const std::array<double, 3>& p, std::array<double, 3> q, double tol = 1e-14) {
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(p[j], q[j], tol) << "coordinate " << j;
    }
    static std::vector<MDA_PTR> Members(MDA_PTR comp) {
        const auto c = Read<gdx_comp_curve>(comp);
        return {c.curves, c.curves + c.num_of_curves};
    }
};

TEST_F(DxfToGeometry, BulgesTurnBothWaysAndClosedPolylinesCloseOnce) {
    // (0,0) straight to (1,0), then a counter-clockwise half circle to (1,1).
    const MDA_PTR half = Convert(Lw({0, 0, 1, 0, 1, 1}, {0, 1, 0}));
    ASSERT_EQ(TF(half), GDX_COMP_CURVE_TF);
    auto m = Members(half);
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(TF(m[0]), GDX_POLYLINE_TF);
    ASSERT_EQ(TF(m[1]), GDX_ARC_TF);
    Near(At(m[1], 0), {1, 0, 0});
    Near(At(m[1], 0.5), {1.5, 0.5, 0});
    Near(At(m[1], 1), {1, 1, 0});

    // A negative bulge runs clockwise from its vertex to the next.
    const MDA_PTR cw = Convert(Lw({0, 0, 2, 0}, {-1, 0}));
    ASSERT_EQ(TF(cw), GDX_ARC_TF);
    Near(At(cw, 0), {0, 0, 0});
    Near(At(cw, 0.5), {1, 1, 0});
    Near(At(cw, 1), {2, 0, 0});

    // Closed, no bulges: one polyline back to its first point.
    const auto tri = Read<gdx_polyline>(Convert(Lw({0, 0, 3, 0, 0, 4}, {0, 0, 0}, 0x200)));
    ASSERT_EQ(tri.num_of_pnts, 4);
    EXPECT_EQ(tri.points[9], 0.0);
    EXPECT_EQ(tri.points[10], 0.0);

    // Closed with a bulge on the last vertex: the closing segment is that arc.
    const MDA_PTR lens = Convert(Lw({0, 0, 2, 0}, {0, 1}, 0x200));
    m = Members(lens);
    ASSERT_EQ(m.size(), 2u);
    Near(At(m[1], 0.5), {1, 1, 0});
    // Open, the last vertex's bulge is not used.
    EXPECT_EQ(TF(Convert(Lw({0, 0, 2, 0}, {0, 1}))), GDX_POLYLINE_TF);
}

// A bulged segment between a vertex and its repeat is passed by; the rest of the polyline stays.
TEST_F(DxfToGeometry, BulgeOnARepeatedVertexLeavesTheRestOfThePolyline) {
    // Open: an arc (0,0)-(5,0) of bulge 0.3, a bulge on the repeated (5,0), then a line to (5,5).
    auto m = Members(Convert(Lw({0, 0, 5, 0, 5, 0, 5, 5}, {0.3, 0.5, 0, 0})));
    ASSERT_EQ(m.size(), 2u);
    ASSERT_EQ(TF(m[0]), GDX_ARC_TF);
    Near(At(m[0], 0), {0, 0, 0});
    // The sagitta of bulge b over a chord c is b c / 2.
    Near(At(m[0], 0.5), {2.5, -0.75, 0}, 1e-13);
    Near(At(m[0], 1), {5, 0, 0}, 1e-13);
    ASSERT_EQ(TF(m[1]), GDX_POLYLINE_TF);
    Near(At(m[1], 1), {5, 5, 0});
    // Closed over a last vertex that repeats the first: its bulged closing segment has no length.
    m = Members(Convert(Lw({0, 0, 2, 0, 0, 0}, {0, 1, 0.5}, 0x200)));
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(TF(m[0]), GDX_POLYLINE_TF);
    ASSERT_EQ(TF(m[1]), GDX_ARC_TF);
    Near(At(m[1], 0.5), {1, 1, 0}, 1e-13);
    Near(At(m[1], 1), {0, 0, 0}, 1e-13);
}

// Object coordinates: a downward extrusion mirrors x and z; the elevation lifts runs and arcs.
TEST_F(DxfToGeometry, ObjectCoordinatesAndElevation) {
    const MDA_PTR down = Convert(Lw({1, 0, 2, 0, 2, 2}, {0, 0.5, 0}, 0, 5, {0, 0, -1}));
    const auto m = Members(down);
    ASSERT_EQ(m.size(), 2u);
    Near(At(m[0], 0), {-1, 0, -5});
    Near(At(m[0], 1), {-2, 0, -5});
    Near(At(m[1], 1), {-2, 2, -5});
    EXPECT_NEAR(At(m[1], 0.5)[2], -5.0, 1e-14);

    MDA_PTR point = 0;
    const double loc[3] = {1, 2, 3};
    ASSERT_EQ(dxcr_Point(0, 0, loc, model_, &point), 0);
    With<dxf_point>(point, [](dxf_point* p) { p->dxfhdr.extrusion[2] = -1; });
    Near(At(Convert(point), 0), {-1, 2, -3});

    // A LINE's ends are world points whatever its extrusion.
    const double a[3] = {1, 2, 3}, b[3] = {4, 5, 6}, down_z[3] = {0, 0, -1};
    MDA_PTR line = 0;
    ASSERT_EQ(dxcr_Line(0, 0, a, b, down_z, 0, model_, &line), 0);
    Near(At(Convert(line), 1), {4, 5, 6});

    // A CIRCLE under a tilted extrusion lies in the plane of that extrusion.
    const double n[3] = {0.3, -0.4, 0.866}, c[3] = {1, 2, 3};
    MDA_PTR circle = 0;
    ASSERT_EQ(dxcr_Circle(0, 0, c, 2, n, model_, &circle), 0);
    const MDA_PTR arc = Convert(circle);
    double ocs[12];
    dgdx__DXFExtVecToGDXMtx(0, n, ocs);
    double centre[3];
    gdx_ApplyMatrix3D(0, 1, ocs, c, centre);
    const double len = std::sqrt(0.09 + 0.16 + 0.866 * 0.866);
    for (int k = 0; k < 8; ++k) {
        const auto p = At(arc, k / 8.0);
        double d[3], along = 0, r2 = 0;
        for (int j = 0; j < 3; ++j) d[j] = p[j] - centre[j], along += d[j] * n[j] / len, r2 += d[j] * d[j];
        EXPECT_NEAR(along, 0.0, 1e-14);
        EXPECT_NEAR(std::sqrt(r2), 2.0, 1e-14);
    }
}

// 3D polylines close by repeating their first vertex; the export mapping's own light-weight
// polylines close by bit 1 and lie at the header's elevation, their bulges left aside.
TEST_F(DxfToGeometry, PolylinesAsPointRuns) {
    const auto p3 = Read<gdx_polyline>(
        Convert(Poly(DXF_3DPOLYLINE_TF, {{0, 0, 0}, {1, 0, 1}, {1, 1, 2}, {0, 1, 3}}, DXCR_VTX_3D, 1)));
    ASSERT_EQ(p3.num_of_pnts, 5);
    for (int j = 0; j < 3; ++j) EXPECT_EQ(p3.points[12 + j], 0.0);
    const MDA_PTR lw = Lw({0, 0, 2, 0, 2, 2}, {0, 1, 0}, 1);
    With<dxf_lwpolyline>(lw, [](dxf_lwpolyline* e) { e->dxfhdr.elevation = 4; });
    MDA_PTR g = 0;
    ASSERT_EQ(dgdx__LWPolylineToGDXPolyline(0, lw, geo_, &g), 0);
    const auto pl = Read<gdx_polyline>(g);
    ASSERT_EQ(pl.num_of_pnts, 4);
    const double want[12] = {0, 0, 4, 2, 0, 4, 2, 2, 4, 0, 0, 4};
    for (int k = 0; k < 12; ++k) EXPECT_EQ(pl.points[k], want[k]) << k;
}

TEST_F(DxfToGeometry, ArcAnglesAndEllipses) {
    const double c[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    const struct {
        double s, e, gs, ge;
    } arcs[] = {{90, 0, std::numbers::pi / 2, 2 * std::numbers::pi},
                {30, 30, std::numbers::pi / 6, std::numbers::pi / 6 + 2 * std::numbers::pi},
                {-90, 90, 1.5 * std::numbers::pi, 2.5 * std::numbers::pi}};
    for (const auto& t : arcs) {
        MDA_PTR d = 0;
        ASSERT_EQ(dxcr_Arc(0, 0, c, 1, t.s, t.e, up, model_, &d), 0);
        const auto g = Read<gdx_arc>(Convert(d));
        EXPECT_NEAR(g.start_angle, t.gs, 1e-14);
        EXPECT_NEAR(g.end_angle, t.ge, 1e-14);
    }
    const double centre[3] = {5, 5, 1}, major[3] = {2, 0, 0};
    MDA_PTR e = 0;
    ASSERT_EQ(dxcr_Ellipse(0, 0, centre, major, 0.5, 0, 2 * std::numbers::pi, up, model_, &e), 0);
    const MDA_PTR conic = Convert(e);
    const auto g = Read<gdx_conic>(conic);
    EXPECT_EQ(g.crvtyp, GDX_ELLIPSE);
    EXPECT_EQ(g.coeffs[0], 2.0);
    EXPECT_EQ(g.coeffs[1], 1.0);
    EXPECT_EQ(g.coeffs[2], 5.0);
    EXPECT_EQ(g.coeffs[3], 5.0);
    EXPECT_EQ(g.coeffs[4], 1.0);
    Near(At(conic, 0.25), {5, 6, 1});
    // A tilted ELLIPSE: its points are centre + major cos t + (N x major) ratio sin t.
    const double tilted_major[3] = {0, 3, 0}, n[3] = {1, 0, 0};
    ASSERT_EQ(dxcr_Ellipse(0, 0, centre, tilted_major, 0.5, 1, 4, n, model_, &e), 0);
    const MDA_PTR t = Convert(e);
    for (int k = 0; k <= 10; ++k) {
        const double p = 1 + 3 * k / 10.0;
        Near(At(t, k / 10.0), {5, 5 + 3 * std::cos(p), 1 + 1.5 * std::sin(p)}, 1e-14);
    }
}

TEST_F(DxfToGeometry, SplineFramesAndSplines) {
    const std::vector<std::array<double, 3>> five = {{0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {5, 1, 0}, {6, 0, 0}};
    const struct {
        int closed;
        int count;
        std::vector<double> knots;
        double b1;
    } frames[] = {
        {0, 5, {0, 0, 0, 0, 1, 2, 2, 2, 2}, 2},
        {1, 8, {-3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8}, 5},
    };
    for (const auto& f : frames) {
        const auto g = Read<gdx_nurb_curve>(Convert(Poly(DXF_SPLINE_FIT_TF, five, DXCR_VTX_FRAME, f.closed, 3)));
        ASSERT_EQ(g.num_of_ctrl_pts, f.count);
        for (std::size_t k = 0; k < f.knots.size(); ++k) EXPECT_EQ(g.knots[k], f.knots[k]) << k;
        EXPECT_EQ(g.bounds[0], 0.0);
        EXPECT_EQ(g.bounds[1], f.b1);
    }
    // Two frame points and degree 3: P0, P0, P0, P1 on clamped single-span knots.
    const auto two = Read<gdx_nurb_curve>(Convert(Poly(DXF_BSPLINE_CURVE_TF, {{1, 1, 0}, {4, 2, 0}}, DXCR_VTX_FRAME, 0, 3)));
    ASSERT_EQ(two.num_of_ctrl_pts, 4);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(two.ctrl_pts[4 * i], 1.0);
    EXPECT_EQ(two.ctrl_pts[12], 4.0);
    // A downward extrusion negates x of every control point, the vertices untouched.
    const MDA_PTR mirrored = Poly(DXF_SPLINE_FIT_TF, five, DXCR_VTX_FRAME, 0, 2);
    With<dxf_polyline_base1>(mirrored, [](dxf_polyline_base1* p) { p->dxfhdr.extrusion[2] = -1; });
    for (int round = 0; round < 2; ++round) {
        const auto g = Read<gdx_nurb_curve>(Convert(mirrored));
        EXPECT_EQ(g.ctrl_pts[4 * 3], -5.0);
        EXPECT_EQ(g.ctrl_pts[4 * 3 + 1], 1.0);
    }

    // A 2D frame lies at the polyline's elevation in the object coordinate system of its
    // extrusion, whatever z its vertices hold; the clamped curve runs from its first to its last.
    const struct {
        std::array<double, 3> extrusion, start, end;
    } placed[] = {
        {{0, 0, 1}, {0, 0, 2}, {6, 0, 2}},
        {{0, 0, -1}, {0, 0, -2}, {-6, 0, -2}},
        {{1, 0, 0}, {2, 0, 0}, {2, 6, 0}},
    };
    for (const auto& c : placed) {
        SCOPED_TRACE(c.extrusion[0] + 2 * c.extrusion[2]);
        const MDA_PTR frame = Poly(DXF_SPLINE_FIT_TF, five, DXCR_VTX_FRAME, 0, 3);
        With<dxf_polyline_base1>(frame, [&](dxf_polyline_base1* p) {
            p->xyzloc[2] = 2;
            for (int k = 0; k < 3; ++k) p->dxfhdr.extrusion[k] = c.extrusion[k];
        });
        const MDA_PTR curve = Convert(frame);
        Near(At(curve, 0), c.start);
        Near(At(curve, 1), c.end);
    }

    // SPLINE weights make homogeneous control points.
    const double knots[6] = {0, 0, 0, 1, 1, 1}, pts[9] = {0, 0, 0, 1, 1, 0, 2, 0, 0}, w[3] = {1, 2, 1};
    MDA_PTR s = 0;
    ASSERT_EQ(dxcr_Spline(0, 0, 2, 4, 6, 3, knots, pts, w, model_, &s), 0);
    const auto g = Read<gdx_nurb_curve>(Convert(s));
    const double want[12] = {0, 0, 0, 1, 2, 2, 0, 2, 2, 0, 0, 1};
    for (int k = 0; k < 12; ++k) EXPECT_EQ(g.ctrl_pts[k], want[k]) << k;

    // Fit points only: a cubic through them, its parameter the chord length.
    MDA_PTR fit = 0;
    ASSERT_EQ(dxcr_Spline(0, 0, 3, 0, 0, 1, nullptr, pts, nullptr, model_, &fit), 0);
    const std::array<double, 3> fp[4] = {{0, 0, 0}, {3, 4, 0}, {3, 4, 2}, {3, 0, 2}};
    With<dxf_spline>(fit, [&](dxf_spline* e) {
        e->numcntrl = 0;
        e->numfit = 4;
        mda_Malloc(0, e, sizeof(double) * 12, &e->fitpnt);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 3; ++j) e->fitpnt[i][j] = fp[i][j];
        e->strtan[0] = 1, e->endtan[1] = -1;
    });
    const MDA_PTR through = Convert(fit);
    const auto c = Read<gdx_nurb_curve>(through);
    EXPECT_EQ(c.degree, 3);
    EXPECT_EQ(c.bounds[0], 0.0);
    EXPECT_NEAR(c.bounds[1], 11.0, 1e-14);
    for (int i = 0; i < 4; ++i) {
        double p[3];
        gdx_EvalCurveDerivs(0, through, i == 0 ? 0.0 : i == 1 ? 5.0 : i == 2 ? 7.0 : 11.0, 0, p);
        Near({p[0], p[1], p[2]}, fp[i], 1e-13);
    }
}

// Fit points without end tangents: the curve is the one ezdxf draws through them (its control
// points, taken from ezdxf 0.18), whose end tangents are estimated from the end points.
TEST_F(DxfToGeometry, FitPointsWithoutEndTangentsGetEstimatedOnes) {
    using P = std::array<double, 3>;
    const auto fitSpline = [&](const std::vector<P>& fit, P start, P end) {
        MDA_PTR f = 0;
        const double pts[9] = {0, 0, 0, 1, 1, 0, 2, 0, 0};
        EXPECT_EQ(dxcr_Spline(0, 0, 3, 0, 0, 1, nullptr, pts, nullptr, model_, &f), 0);
        With<dxf_spline>(f, [&](dxf_spline* e) {
            e->numcntrl = 0;
            e->numfit = static_cast<int>(fit.size());
            mda_Malloc(0, e, sizeof(double) * 3 * fit.size(), &e->fitpnt);
            for (std::size_t i = 0; i < fit.size(); ++i)
                for (int j = 0; j < 3; ++j) e->fitpnt[i][j] = fit[i][j] + (j == 2 ? 5 : 0);
            for (int j = 0; j < 3; ++j) e->strtan[j] = start[j], e->endtan[j] = end[j];
        });
        return Convert(f);
    };
    const struct {
        const char* name;
        std::vector<P> fit, control;
    } cases[] = {
        {"three",
         {{0, 0, 0}, {1, 2, 0}, {3, 1, 0}},
         {{0, 0, 0}, {0.105409255338946, 0.737864787372622, 0}, {0.710818510677892, 2.867544467966324, 0},
          {2.47295372330527, 1.52704627669473, 0}, {3, 1, 0}}},
        {"four",
         {{0, 0, 0}, {1, 2, 0}, {3, 1, 0}, {5, 4, 0}},
         {{0, 0, 0}, {0.10540925533894599, 0.737864787372622, 0}, {0.7606214621516428, 3.0740715265829963, 0},
          {3.6735693780910323, -0.4662743470242473, 0}, {4.553643957725344, 2.884109894313357, 0}, {5, 4, 0}}},
        {"five in space",
         {{0, 0, 0}, {1, 2, 0}, {3, 1, 0}, {5, 4, 0}, {7, 3, 1}},
         {{0, 0, 0}, {0.105409255338946, 0.737864787372622, 0},
          {0.730614028055449, 3.116713757107834, -0.020191492112518},
          {3.806162546698, -0.654696604110006, 0.089219688345192},
          {4.204808395859278, 5.309109721169789, -0.483039632920319},
          {6.581833301208547, 3.62725004818718, 0.68637497590641}, {7, 3, 1}}},
        {"uneven chords",
         {{0, 0, 0}, {0.2, 1, 0}, {4, 1, 0}, {5, 6, 0}, {9, 6, 0}},
         {{0, 0, 0}, {-0.247994962653481, 0.232495277487639, 0}, {0.633932640998725, 2.468673076788076, 0},
          {5.886718543852491, -1.147777735712864, 0}, {3.188170745538645, 7.457575074883643, 0},
          {7.786178030049863, 6.551737259068246, 0}, {9, 6, 0}}},
        // Two points: the chord, its control points a third of the way along.
        {"two", {{0, 0, 0}, {3, 4, 0}}, {{0, 0, 0}, {1, 4.0 / 3, 0}, {2, 8.0 / 3, 0}, {3, 4, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto g = Read<gdx_nurb_curve>(fitSpline(c.fit, {0, 0, 0}, {0, 0, 0}));
        ASSERT_EQ(g.num_of_ctrl_pts, static_cast<int>(c.control.size()));
        for (std::size_t i = 0; i < c.control.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(g.ctrl_pts[4 * i + 3], 1.0);
            Near({g.ctrl_pts[4 * i], g.ctrl_pts[4 * i + 1], g.ctrl_pts[4 * i + 2]},
                 {c.control[i][0], c.control[i][1], c.control[i][2] + 5}, 1e-12);
        }
    }

    // A tangent the drawing gives is kept as it stands; only the missing one is estimated.
    const std::vector<P> four = {{0, 0, 0}, {1, 2, 0}, {3, 1, 0}, {5, 4, 0}};
    const double chords = 2 * std::sqrt(5.0) + std::sqrt(13.0);
    const struct {
        P start, end, wantStart, wantEnd;
    } one[] = {
        {{2, 0, 0}, {0, 0, 0}, {2, 0, 0}, {2 / std::sqrt(29.0), 5 / std::sqrt(29.0), 0}},
        {{0, 0, 0}, {0, -1, 0}, {1 / std::sqrt(50.0), 7 / std::sqrt(50.0), 0}, {0, -1, 0}},
    };
    for (const auto& c : one) {
        SCOPED_TRACE(c.start[0]);
        const MDA_PTR curve = fitSpline(four, c.start, c.end);
        double d[6];
        gdx_EvalCurveDerivs(0, curve, 0.0, 1, d);
        Near({d[3], d[4], d[5]}, c.wantStart, 1e-13);
        gdx_EvalCurveDerivs(0, curve, chords, 1, d);
        Near({d[3], d[4], d[5]}, c.wantEnd, 1e-13);
    }

    // Points on a line whose three-point estimate cancels at the start (1.5 * 1 - 0.5 * 3 = 0):
    // the start runs along the chord, not with a zero derivative, and the curve stays on the line.
    const MDA_PTR line = fitSpline({{0, 0, 0}, {1, 0, 0}, {4, 0, 0}}, {0, 0, 0}, {0, 0, 0});
    double d[6];
    gdx_EvalCurveDerivs(0, line, 0.0, 1, d);
    Near({d[3], d[4], d[5]}, {1, 0, 0}, 1e-13);
    gdx_EvalCurveDerivs(0, line, 4.0, 1, d);
    Near({d[3], d[4], d[5]}, {1, 0, 0}, 1e-13);
    const auto g = Read<gdx_nurb_curve>(line);
    for (int i = 0; i < g.num_of_ctrl_pts; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g.ctrl_pts[4 * i + 1], 0.0);
        EXPECT_EQ(g.ctrl_pts[4 * i + 2], 5.0);
    }
}

TEST_F(DxfToGeometry, ThicknessMatrixAndKindsWithoutGeometry) {
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, up[3] = {0, 0, 1};
    const struct {
        std::array<double, 3> extrusion;
        std::array<double, 3> vector;
    } lines[] = {{{0, 0, 1}, {0, 0, 1}}, {{0, 0, 0}, {0, 0, 1}}, {{0, 0, 2}, {0, 0, 2}}};
    for (const auto& l : lines) {
        MDA_PTR line = 0;
        ASSERT_EQ(dxcr_Line(0, 0, a, b, up, 5, model_, &line), 0);
        // The creator keeps a zero extrusion out; the drawing may still hold one.
        With<dxf_line>(line, [&](dxf_line* e) {
            for (int k = 0; k < 3; ++k) e->dxfhdr.extrusion[k] = l.extrusion[k];
        });
        ASSERT_EQ(TF(line), DXF_LINE_EXT_TF);
        const auto s = Read<gdx_ext_surf>(Convert(line, 0));
        EXPECT_EQ(s.hdr.TF, GDX_EXT_SURF_TF);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(s.extrude_vec[k], l.vector[k]);
        EXPECT_EQ(s.v_parm, 5.0);
        EXPECT_EQ(TF(s.gen_curve), GDX_POLYLINE_TF);
        EXPECT_EQ(TF(Convert(line, DGDX_PLAIN)), GDX_POLYLINE_TF);
    }

    // A mesh with thickness has no extruded form; its plain mesh does.
    const MDA_PTR mesh = Poly(DXF_POLYGON_MESH_TF, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}}, DXCR_VTX_MESH, 0, 0, 2, 2);
    void* e = nullptr;
    mda_LockEntity(MDA_LOCK_WRITE, mesh, &e);
    mda_SetTF(e, DXF_POLYGON_MESH_EXT_TF);
    mda_UnlockEntity(MDA_UNLOCK_MODIFIED, mesh);
    EXPECT_EQ(Convert(mesh, 0, nullptr, DGDX_NO_GDX_ENTITY), 0);
    EXPECT_EQ(TF(Convert(mesh, DGDX_PLAIN)), GDX_RECT_MESH_TF);
    const double at[3] = {0, 0, 0};
    MDA_PTR text = 0;
    ASSERT_EQ(dxcr_Text(0, 0, at, 1, "x", 0, 1, 0, "STANDARD", 0, 0, 0, nullptr, model_, &text), 0);
    for (int options : {0, int{DGDX_PLAIN}}) EXPECT_EQ(Convert(text, options, nullptr, DGDX_NO_GDX_ENTITY), 0);

    // An arc under a uniform scale stays an arc; under an uneven one it becomes a conic and the
    // arc goes; a scale within the zero tolerance of uniform counts as uniform.
    MDA_PTR arc = 0;
    ASSERT_EQ(dxcr_Arc(0, 0, a, 1, 0, 90, up, model_, &arc), 0);
    const struct {
        double sx, sy, sz;
        MDA_TF kind;
    } scales[] = {{2, 2, 2, GDX_ARC_TF}, {2, 1, 1, GDX_CONIC_TF}, {1, 1, 1 + 1e-14, GDX_ARC_TF}};
    for (const auto& s : scales) {
        const double m[12] = {s.sx, 0, 0, 0, 0, s.sy, 0, 0, 0, 0, s.sz, 0};
        const int tfi = ddf_FindTF(gdx_ddf.typeforms, gdx_ddf.tf_count, GDX_ARC_TF);
        const int arcs = KindCount(geo_, tfi);
        const MDA_PTR g = Convert(arc, DGDX_PLAIN, m);
        EXPECT_EQ(TF(g), s.kind);
        Near(At(g, 1), {0, s.sy, 0});
        EXPECT_EQ(KindCount(geo_, tfi), s.kind == GDX_ARC_TF ? arcs + 1 : arcs);
    }
    // A composite is transformed as a whole.
    const double m[12] = {2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    const MDA_PTR comp = Convert(Lw({0, 0, 1, 0, 1, 1}, {0, 1, 0}), DGDX_PLAIN, m);
    EXPECT_EQ(TF(comp), GDX_COMP_CURVE_TF);
    Near(At(comp, 1), {2, 1, 0});
}

TEST_F(DxfToGeometry, FacesAndMeshes) {
    MDA_PTR face = 0;
    const double corners[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 1, 1, 0};
    ASSERT_EQ(dxcr_3DFace(0, 0, corners, model_, &face), 0);
    const auto shell = Read<gdx_poly_shell>(Convert(face));
    EXPECT_EQ(shell.num_points, 4);
    ASSERT_EQ(shell.num_polygons, 1);
    EXPECT_EQ(shell.polygons[0].num_polygon_pnts, 4);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(shell.parms[k], 0.0);

    // A 3 x 4 mesh, closed in both directions: 4 x 5 with the last row and column repeating.
    std::vector<std::array<double, 3>> grid;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) grid.push_back({double(i), double(j), double(i * j)});
    const auto r = Read<gdx_rect_mesh>(Convert(Poly(DXF_POLYGON_MESH_TF, grid, DXCR_VTX_MESH, 1, 0, 3, 4, 1)));
    ASSERT_EQ(r.num_u_points, 4);
    ASSERT_EQ(r.num_v_points, 5);
    EXPECT_EQ(r.mesh_points[2][3][2], 6.0);
    EXPECT_EQ(r.mesh_points[3][4][0], 0.0);
    EXPECT_EQ(r.mesh_points[3][2][1], 2.0);
    EXPECT_EQ(r.mesh_points[1][4][1], 0.0);

    // Polyface records: a 0 corner closes a polygon early; a negative one is an invisible edge.
    const auto polyface = [&](const std::vector<std::array<int, 4>>& faces) {
        std::vector<MDA_PTR> vs;
        const double pts[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        for (const auto& p : pts) {
            MDA_PTR v = 0;
            EXPECT_EQ(dxcr_Vertex(0, 0, p, 0, DXCR_VTX_FACE_POINT, nullptr, model_, &v), 0);
            vs.push_back(v);
        }
        for (const auto& f : faces) {
            MDA_PTR v = 0;
            EXPECT_EQ(dxcr_Vertex(0, 0, nullptr, 0, DXCR_VTX_FACE, nullptr, model_, &v), 0);
            With<dxf_vertex>(v, [&](dxf_vertex* x) {
                for (int k = 0; k < 4; ++k) x->face_mesh[k] = f[k];
            });
            vs.push_back(v);
        }
        return Read<gdx_poly_shell>(Convert(Owner(DXF_POLYFACE_MESH_TF, vs, 0)));
    };
    const struct {
        std::vector<std::array<int, 4>> faces;
        std::vector<std::vector<int>> polygons;
    } cases[] = {
        {{{1, 2, 3, -4}}, {{0, 1, 2, 3}}},
        {{{1, 2, 0, 0}}, {{0, 1}, {}}},
        {{{1, 0, 3, 4}}, {{0}, {2, 3}}},
        {{{1, 2, 3, 0}, {-1, 3, 4, 0}}, {{0, 1, 2}, {0, 2, 3}}},
    };
    for (const auto& c : cases) {
        const auto got = polyface(c.faces);
        EXPECT_EQ(got.num_points, 4);
        ASSERT_EQ(got.num_polygons, static_cast<int>(c.polygons.size()));
        for (int f = 0; f < got.num_polygons; ++f) {
            const std::vector<int> corners(got.polygons[f].polygon_pnts,
                                           got.polygons[f].polygon_pnts + got.polygons[f].num_polygon_pnts);
            EXPECT_EQ(corners, c.polygons[f]) << f;
        }
    }
    // Coordinate vertices without a face record: the shell constructor refuses it; a corner
    // past the coordinate vertices is refused.
    std::vector<MDA_PTR> only;
    const double p[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        MDA_PTR v = 0;
        dxcr_Vertex(0, 0, p, 0, DXCR_VTX_FACE_POINT, nullptr, model_, &v);
        only.push_back(v);
    }
    EXPECT_EQ(Convert(Owner(DXF_POLYFACE_MESH_TF, only, 0), DGDX_PLAIN, nullptr, GCR_POLY_SHELL_NUM_POLYGONS), 0);
    MDA_PTR past = 0;
    dxcr_Vertex(0, 0, nullptr, 0, DXCR_VTX_FACE, nullptr, model_, &past);
    With<dxf_vertex>(past, [](dxf_vertex* x) { x->face_mesh[0] = 1, x->face_mesh[1] = 2, x->face_mesh[2] = 9; });
    only.push_back(past);
    EXPECT_EQ(Convert(Owner(DXF_POLYFACE_MESH_TF, only, 0), DGDX_PLAIN, nullptr, DGDX_INVALID_ARG), 0);
}

TEST_F(DxfToGeometry, SplineSurfaceFrames) {
    std::vector<std::array<double, 3>> frame;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 5; ++j) frame.push_back({double(i), double(j), std::sin(i + 0.5 * j)});
    const auto open = Read<gdx_nurb_surf>(Convert(Poly(DXF_BSPLINE_SURF_TF, frame, DXCR_VTX_FRAME, 0, 3, 4, 5)));
    EXPECT_EQ(open.u_degree, 3);
    const double uk[8] = {0, 0, 0, 0, 1, 1, 1, 1}, vk[9] = {0, 0, 0, 0, 1, 2, 2, 2, 2};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(open.u_knots[k], uk[k]);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(open.v_knots[k], vk[k]);
    EXPECT_EQ(open.v_bounds[1], 2.0);
    const auto closed = Read<gdx_nurb_surf>(Convert(Poly(DXF_BSPLINE_SURF_TF, frame, DXCR_VTX_FRAME, 0, 3, 4, 5, 1)));
    ASSERT_EQ(closed.num_of_v_ctrl_pts, 8);
    EXPECT_EQ(closed.v_knots[0], -3.0);
    EXPECT_EQ(closed.v_knots[11], 8.0);
    EXPECT_EQ(closed.v_bounds[1], 5.0);
    for (int u = 0; u < 4; ++u)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(closed.ctrl_pts[5][4 * u + k], closed.ctrl_pts[0][4 * u + k]);
    frame.resize(12);
    const auto bez = Read<gdx_nurb_surf>(Convert(Poly(DXF_BEZIER_BSPLINE_SURF_TF, frame, DXCR_VTX_FRAME, 0, 0, 3, 4)));
    EXPECT_EQ(bez.u_degree, 2);
    EXPECT_EQ(bez.v_degree, 3);
    EXPECT_EQ(bez.u_bounds[1], 1.0);
}

TEST_F(DxfToGeometry, BadEntitiesGetTheirMessages) {
    // One vertex; nothing but a bulge between coincident points; a radius that is not a number.
    EXPECT_EQ(Convert(Lw({0, 0}, {0}), DGDX_PLAIN, nullptr, DGDX_INVALID_DXF_POLYLINE), 0);
    EXPECT_EQ(Convert(Lw({1, 1, 1, 1}, {0.5, 0}), DGDX_PLAIN, nullptr, DGDX_INVALID_DXF_POLYLINE), 0);
    EXPECT_EQ(Convert(Lw({0, 0, 1, 1}, {kNaN, 0}), DGDX_PLAIN, nullptr, GCR_ARC_RADIUS), 0);
    const double c[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    MDA_PTR arc = 0;
    ASSERT_EQ(dxcr_Arc(0, 0, c, kNaN, 0, 90, up, model_, &arc), 0);
    EXPECT_EQ(Convert(arc, DGDX_PLAIN, nullptr, GCR_ARC_RADIUS), 0);
    // A spline frame of one vertex.
    EXPECT_EQ(Convert(Poly(DXF_SPLINE_FIT_TF, {{0, 0, 0}}, DXCR_VTX_FRAME, 0, 3), DGDX_PLAIN,
                      nullptr, DGDX_INVALID_POLYCURVE),
              0);
    // SPLINEs: too few control points for the degree, knots that do not match, NaN.
    const double pts[9] = {0, 0, 0, 1, 1, 0, 2, 0, 0};
    const double k6[6] = {0, 0, 0, 1, 1, 1}, k7[7] = {0, 0, 0, 0, 1, 1, 1};
    const struct {
        int degree, nknots, nctrl;
        const double* knots;
        KXX_CODE code;
    } splines[] = {{3, 6, 2, k6, GCR_NURB_CTRL_PNTS}, {2, 7, 3, k7, DGDX_INVALID_POLYCURVE}, {2, 5, 3, k6, DGDX_INVALID_POLYCURVE}};
    for (const auto& s : splines) {
        MDA_PTR d = 0;
        ASSERT_EQ(dxcr_Spline(0, 0, s.degree, 0, s.nknots, s.nctrl, s.knots, pts, nullptr, model_, &d), 0);
        EXPECT_EQ(Convert(d, DGDX_PLAIN, nullptr, s.code), 0);
    }
    const double bad[9] = {0, 0, 0, kNaN, 1, 0, 2, 0, 0};
    MDA_PTR d = 0;
    ASSERT_EQ(dxcr_Spline(0, 0, 2, 0, 6, 3, k6, bad, nullptr, model_, &d), 0);
    EXPECT_EQ(Convert(d, DGDX_PLAIN, nullptr, DGDX_INVALID_POLYCURVE), 0);
    // Meshes whose vertices do not fill their M x N grid.
    const std::vector<std::array<double, 3>> three = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    EXPECT_EQ(Convert(Poly(DXF_BSPLINE_SURF_TF, three, DXCR_VTX_FRAME, 0, 2, 2, 2), DGDX_PLAIN,
                      nullptr, DGDX_INVALID_ARG),
              0);
    EXPECT_EQ(Convert(Poly(DXF_POLYGON_MESH_TF, three, DXCR_VTX_MESH, 0, 0, 2, 2), DGDX_PLAIN,
                      nullptr, DGDX_INVALID_ARG),
              0);
    // Nothing was left in the geometry model by the refusals.
    EXPECT_EQ(Count(geo_), 0);
}

TEST_F(DxfToGeometry, ClosedFrameShorterThanItsDegreeWrapsRoundAgain) {
    // Two frame points of degree 3, closed: the frame runs round more than once.
    const auto g = Read<gdx_nurb_curve>(
        Convert(Poly(DXF_SPLINE_FIT_TF, {{1, 1, 0}, {4, 2, 0}}, DXCR_VTX_FRAME, 1, 3)));
    ASSERT_EQ(g.num_of_ctrl_pts, 5);
    const double p[2][3] = {{1, 1, 0}, {4, 2, 0}};
    for (int k = 0; k < 5; ++k) {
        for (int j = 0; j < 3; ++j) EXPECT_EQ(g.ctrl_pts[4 * k + j], p[k % 2][j]) << k;
        EXPECT_EQ(g.ctrl_pts[4 * k + 3], 1.0);
    }
    EXPECT_EQ(g.bounds[1], 2.0);
}

TEST_F(DxfToGeometry, SplineSurfaceCountsBeyondItsFrameAreRefused) {
    // Counts far past the four frame points, closed so that adding the degree would overflow.
    const std::vector<std::array<double, 3>> four = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    const struct {
        int m, n;
    } counts[] = {{2147483647, 1}, {1, 2147483647}, {65536, 65536}};
    for (const auto& c : counts)
        EXPECT_EQ(Convert(Poly(DXF_BSPLINE_SURF_TF, four, DXCR_VTX_FRAME, 1, 3, c.m, c.n, 1),
                          DGDX_PLAIN, nullptr, DGDX_INVALID_ARG),
                  0)
            << c.m << " x " << c.n;
    EXPECT_EQ(Count(geo_), 0);
}

}  // namespace
