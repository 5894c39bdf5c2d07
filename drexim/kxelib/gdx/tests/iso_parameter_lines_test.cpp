// Iso-parameter lines of every surface kind: on their surface with the held parameter held,
// running from start to end, chords within the tolerance; counts by method; trimmed
// rectangles, breakpoint walks, patch joins and refusals.
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "kxelib/gdx/gdx_approx_kinds.h"
#include "kxelib/gdx/tests/tessellation_fixture.h"

namespace {

class IsoParameterLinesTest : public TessellationTest {
  protected:
    static double Dist(const double* a, const double* b) { return std::sqrt(gdx__Dist2(a, b)); }
    // Appends the line and returns its point count.
    static int IsoLine(MDA_PTR s, int selector, double value, double start, double end,
                    KXX_CODE expected = 0, int options = 1) {
        const int before = gdx__ApproxData->num_of_pnts;
        EXPECT_EQ(gdx__ApproxIsoParmSurf(options, s, selector, value, start, end), expected);
        return gdx__ApproxData->num_of_pnts - before;
    }
    static double WorstChord(MDA_PTR s, int first) {
        double worst = 0.0;
        for (int i = first; i + 1 < gdx__ApproxData->num_of_pnts; ++i)
            worst = std::max(worst, SurfaceChordDeviation(s, i, i + 1));
        return worst;
    }
    struct AnalyticLine {
        const char* name;
        MDA_PTR surface;
        int selector;
    };
    // A line of each kind the shared analytic stepping serves, straight and round.
    std::vector<AnalyticLine> AnalyticLines() {
        return {{"plane", Plane(4.0, 2.0), 1},         {"cylinder ruling", Cylinder(2.0, 3.0), 0},
                {"cylinder circle", Cylinder(2.0, 3.0), 1}, {"cone circle", Cone(2.0, 0.3, 3.0), 1},
                {"sphere meridian", Sphere(2.0), 0},   {"sphere parallel", Sphere(2.0), 1},
                {"torus", Torus(5.0, 1.0), 1}};
    }
    MDA_PTR Profile() {
        const double w = std::sqrt(0.5);
        return Nurbs(2, {0, 0, 0, 1, 1, 1}, {3, 0, 0, 1, 3, 0, 1, w, 2, 0, 1, 1});
    }
    // A bicubic-by-quadratic patch pair, continuous at the join.
    MDA_PTR Patches(double gap = 0.0) {
        std::vector<std::vector<double>> p;
        for (int iu = 0; iu < 2; ++iu) {
            std::vector<double> c(3 * 12, 0.0);  // v powers 0..2, u powers 0..3
            const auto at = [&c](int j, int i) { return &c[3 * (j * 4 + i)]; };
            at(0, 0)[0] = iu, at(0, 1)[0] = 1.0;
            at(1, 0)[1] = 1.0;
            at(0, 3)[2] = iu == 0 ? 0.4 : -0.4;
            at(2, 1)[2] = 0.3;
            if (iu == 1) at(0, 0)[2] = 0.4 + gap, at(2, 0)[2] = 0.3;
            p.push_back(c);
        }
        return Spline(3, 2, {0, 1, 2}, {0, 1}, p);
    }
};

TEST_F(IsoParameterLinesTest, EveryKindHoldsItsParameterOnItsSurface) {
    struct Case {
        const char* name;
        MDA_PTR surface;
    };
    const MDA_PTR arc = Arc(0, 0, 0, 2.0, 0.0, std::numbers::pi);
    const Case cases[] = {
        {"plane", Plane(4.0, 2.0)},
        {"cylinder", Cylinder(2.0, 3.0)},
        {"cone", Cone(2.0, 0.3, 3.0)},
        {"sphere", Sphere(2.0)},
        {"torus", Torus(5.0, 1.0)},
        {"extruded", Ext(arc, {0, 0.5, 2}, 1.0)},
        {"revolved", Rev(Profile(), {0, 0, 0}, {0, 0, 1}, 0.5, 2.5)},
        {"ruled", Ruled(arc, Line({-3, 0, 2}, {3, 0, 2}), 1)},
        {"spline", Patches()},
        {"nurbs", Wavy(true)},
        {"offset", OffsetSurf(Wavy(false), 0.2)},
        {"trimmed", RectTrim(Cylinder(2.0, 3.0), 0.5, 2.0, 1, 1.0, 2.5, 1)},
    };
    for (const Case& c : cases)
        for (const int selector : {0, 1})
            for (const double tol : {1e-2, 1e-4}) {
                gdx_approx_data* ws = Push(GDX_APPROX_CHORD, tol);
                ws->num_of_pnts = 2;  // points of an earlier line stay
                const int n = IsoLine(c.surface, selector, 0.3, 0.1, 0.9);
                ASSERT_GE(n, 2) << c.name;
                EXPECT_EQ(ws->run_start, c.name == std::string("revolved") ? ws->num_of_pnts : 2)
                    << c.name;
                const int held = selector == 0 ? 0 : 1;
                for (int i = 2; i < ws->num_of_pnts; ++i) {
                    EXPECT_NEAR(ws->parm(i)[held], 0.3, 1e-15) << c.name << " " << i;
                    if (i > 2) {
                        EXPECT_GT(ws->parm(i)[1 - held], ws->parm(i - 1)[1 - held]) << c.name;
                    }
                }
                EXPECT_NEAR(ws->parm(2)[1 - held], 0.1, 1e-14) << c.name << selector;
                EXPECT_NEAR(ws->parm(ws->num_of_pnts - 1)[1 - held], 0.9, 1e-14) << c.name << selector;
                EXPECT_LE(WorstOffSurface(c.surface, 2), 1e-13) << c.name << selector;
                EXPECT_LE(WorstChord(c.surface, 2), tol) << c.name << " " << selector << " " << tol;
                gdx__FreeApprox();
            }
}

TEST_F(IsoParameterLinesTest, AnalyticLinesAreCountedByTheirKindAndMethod) {
    struct Case {
        const char* name;
        MDA_PTR surface;
        int method, selector;
        double value, start, end;
        int n;
    };
    const MDA_PTR cyl1 = Cylinder(1.0, 2.0), cone = Cone(1.0, 0.25, 2.0);
    const Case cases[] = {
        {"circle r 1", cyl1, GDX_APPROX_CHORD, 1, 0.5, 0.0, 1.0, 72},
        {"circle r 10", Cylinder(10.0, 2.0), GDX_APPROX_CHORD, 1, 0.5, 0.0, 1.0, 224},
        {"quarter r 1", cyl1, GDX_APPROX_CHORD, 1, 0.5, 0.0, 0.25, 19},
        {"circle r 0.0005", Cylinder(0.0005, 1.0), GDX_APPROX_CHORD, 1, 0.5, 0.0, 1.0, 4},
        {"meridian", Sphere(1.0), GDX_APPROX_CHORD, 0, 0.3, 0.0, 1.0, 37},
        {"parallel at the pole", Sphere(1.0), GDX_APPROX_CHORD, 1, 1.0, 0.0, 1.0, 72},
        {"ruling", cone, GDX_APPROX_CHORD, 0, 0.3, 0.0, 1.0, 2},
        {"ruling by count", cone, GDX_APPROX_NUM_PNTS, 0, 0.3, 0.0, 1.0, 7},
        {"circle by count", cone, GDX_APPROX_NUM_OR_LINEAR, 1, 0.3, 0.0, 1.0, 7},
        {"circle per segment", cone, GDX_APPROX_PER_SEG, 1, 0.3, 0.0, 1.0, 5},
        {"ruling per segment", cone, GDX_APPROX_PER_SEG, 0, 0.3, 0.0, 1.0, 2},
        {"plane line", Plane(3.0, 3.0), GDX_APPROX_CHORD, 1, 0.3, 0.0, 1.0, 2},
        {"empty arc", cyl1, GDX_APPROX_CHORD, 1, 0.3, 0.4, 0.4, 3},
        {"tube circle", Torus(5.0, 1.0), GDX_APPROX_CHORD, 1, 0.0, 0.0, 1.0, 72},
        {"outer circle", Torus(9.0, 1.0), GDX_APPROX_CHORD, 0, 0.0, 0.0, 1.0, 224},
    };
    for (const Case& c : cases) {
        gdx_approx_data* ws = Push(c.method, 1e-3, 5, 7);
        EXPECT_EQ(IsoLine(c.surface, c.selector, c.value, c.start, c.end), c.n) << c.name;
        EXPECT_LE(WorstOffSurface(c.surface, 0), 1e-14) << c.name;
        if (std::string(c.name) == "parallel at the pole") {
            for (int i = 1; i < ws->num_of_pnts; ++i) EXPECT_LE(Dist(ws->point(i), ws->point(0)), 1e-15);
        }
        gdx__FreeApprox();
    }
    // A tolerance too fine for the radius is refused before anything is written.
    gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-3);
    ws->tolerance = 1e-300, ws->tolerance_sq = 0.0;
    EXPECT_EQ(IsoLine(cyl1, 1, 0.5, 0.0, 1.0, GDX_NOCONVERGE), 0);
}

// A line asked from the larger value down to the smaller holds the points of the line asked
// upwards, in the other order, as many of them; the running parameters, stepped by addition,
// part by a few units in the last place.
TEST_F(IsoParameterLinesTest, AnalyticLinesAskedDownwardsRunTheOtherWay) {
    for (const AnalyticLine& c : AnalyticLines())
        for (const int method : {GDX_APPROX_NUM_PNTS, GDX_APPROX_CHORD}) {
            SCOPED_TRACE(std::string(c.name) + (method == GDX_APPROX_CHORD ? " chord" : " count"));
            gdx_approx_data* ws = Push(method, 1e-3, 10, 6);
            const int n = IsoLine(c.surface, c.selector, 0.4, 0.15, 0.8);
            ASSERT_EQ(IsoLine(c.surface, c.selector, 0.4, 0.8, 0.15), n);
            const int run = c.selector == 0 ? 1 : 0;
            for (int i = 0; i < n; ++i) {
                const int j = 2 * n - 1 - i;
                EXPECT_NEAR(ws->parm(j)[run], ws->parm(i)[run], 1e-14) << i;
                EXPECT_NEAR(ws->parm(j)[1 - run], 0.4, 1e-16) << i;
                EXPECT_LE(Dist(ws->point(j), ws->point(i)), 4e-13) << i;
            }
            gdx__FreeApprox();
        }
}

// A held value or an end that is no number is refused before any point is written; the lines
// were written through points that are none, with success.
TEST_F(IsoParameterLinesTest, AnalyticLinesAtParametersThatAreNoNumberAreRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double ranges[][3] = {{nan, 0.15, 0.8}, {0.4, nan, 0.8}, {0.4, 0.8, nan}};
    for (const AnalyticLine& c : AnalyticLines())
        for (const auto& r : ranges) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(r[0]) + " " +
                         std::to_string(r[1]) + " " + std::to_string(r[2]));
            gdx_approx_data* ws = Push(GDX_APPROX_NUM_PNTS, 1e-3, 10, 6);
            EXPECT_EQ(IsoLine(c.surface, c.selector, r[0], r[1], r[2], GDX_PARMOUTOFRANGE), 0);
            ASSERT_EQ(gdx__ApproxData, ws);
            gdx__FreeApprox();
        }
}

TEST_F(IsoParameterLinesTest, OwnParametersAndPointsWithoutParameters) {
    const MDA_PTR s = Sphere(2.0);
    gdx_approx_data* ws = Push(GDX_APPROX_NUM_PNTS, 1e-3, 10, 5);
    // A parallel at latitude pi/4 over a half turn, in the sphere's own parameters.
    EXPECT_EQ(IsoLine(s, 1, std::numbers::pi / 4, 0.0, std::numbers::pi, 0, 0), 5);
    EXPECT_NEAR(ws->parm(4)[0], 0.5, 1e-15);
    EXPECT_NEAR(ws->parm(4)[1], 0.75, 1e-15);
    EXPECT_NEAR(ws->point(4)[0], 1.0 - std::sqrt(2.0), 1e-14);
    ASSERT_EQ(gdx_SetLinearApproxPointType(GDX_APPROX_POINTS), 0);
    ws->parm(5)[0] = -7.0;
    EXPECT_EQ(IsoLine(s, 0, 0.5, 0.0, 1.0), 5);
    EXPECT_EQ(ws->parm(5)[0], -7.0);
}

TEST_F(IsoParameterLinesTest, TrimmedRectangleMapsTheLineAndNormalisesItsParameters) {
    const MDA_PTR plane = Plane(4.0, 4.0);
    const MDA_PTR trimmed = RectTrim(plane, 1.0, 3.0, 0, 0.5, 2.5, 1);
    gdx_approx_data* ws = Push(GDX_APPROX_NUM_PNTS, 1e-3, 10, 3);
    // u = 0.25 of [1, 3] is 1.5 of the plane's own u; the line runs backwards as given.
    EXPECT_EQ(IsoLine(trimmed, 0, 0.25, 1.0, 0.0), 3);
    EXPECT_NEAR(ws->point(0)[0], 1.0 + 1.5, 1e-15);
    EXPECT_NEAR(ws->point(0)[1], 1.0 + 0.5, 1e-15);
    EXPECT_NEAR(ws->point(2)[1], 1.0 + 2.5, 1e-15);
    EXPECT_EQ(ws->parm(0)[0], 0.25);
    EXPECT_EQ(ws->parm(0)[1], 0.0);
    EXPECT_EQ(ws->parm(2)[1], 1.0);
    EXPECT_EQ(IsoLine(RectTrim(Wavy(false), 0, 1, 1, 1, 3, 1), 0, 0.5, 0.0, 1.0, GDX_ENTITYNOTSURFACE), 0);
    EXPECT_EQ(IsoLine(RectTrim(Rev(Profile(), {0, 0, 0}, {0, 0, 1}, 0, 1), 0, 1, 1, 0, 1, 1), 0, 0.5,
                   0.0, 1.0, GDX_ENTITYNOTSURFACE),
              0);
}

TEST_F(IsoParameterLinesTest, BreakpointWalkKeepsTheBreakpointsInsideTheRange) {
    // A polyline of five points: breakpoints at 0, 0.25, 0.5, 0.75 and 1.
    const MDA_PTR curve = Polyline({0, 0, 0, 1, 0.5, 0, 2, 0, 0, 3, 0.5, 0, 4, 0, 0});
    const MDA_PTR ext = Ext(curve, {0, 0, 1}, 2.0);
    struct Case {
        double start, end;
        std::vector<double> at;
    };
    for (const Case& c : {Case{0.3, 0.8, {0.3, 0.5, 0.75, 0.8}}, Case{0.0, 1.0, {0, 0.25, 0.5, 0.75, 1}},
                          Case{0.3, 0.4, {0.3, 0.4}}}) {
        gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-3);
        ASSERT_EQ(IsoLine(ext, 1, 0.5, c.start, c.end), static_cast<int>(c.at.size()));
        for (std::size_t i = 0; i < c.at.size(); ++i) {
            EXPECT_NEAR(ws->parm(i)[0], c.at[i], 1e-15);
            EXPECT_NEAR(ws->point(i)[2], 1.0, 1e-15);  // at v = 0.5 of [0, 2]
        }
        gdx__FreeApprox();
    }
}

TEST_F(IsoParameterLinesTest, RevolvedAndRuledLinesAlongAndAcross) {
    // A point at radius 10 turned a whole turn: 257 points; a quarter turn: 65.
    const MDA_PTR rev = Rev(Line({10, 0, 0}, {10, 0, 5}), {0, 0, 0}, {0, 0, 1}, 0.0, 2.0 * std::numbers::pi);
    {
        gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-3);
        EXPECT_EQ(IsoLine(rev, 0, 0.5, 0.0, 1.0), 257);
        EXPECT_EQ(IsoLine(rev, 0, 0.5, 0.0, 0.25), 65);
        EXPECT_EQ(IsoLine(rev, 0, 0.5, 0.3, 0.3), 0);
        EXPECT_EQ(IsoLine(rev, 1, 0.5, 0.3, 0.3), 0);
        // The straight generatrix gives its two ends.
        EXPECT_EQ(IsoLine(rev, 1, 0.25, 0.0, 1.0), 2);
        EXPECT_NEAR(ws->point(ws->num_of_pnts - 1)[1], 10.0, 1e-14);
        gdx__FreeApprox();
    }
    const MDA_PTR ruled = Ruled(Line({0, 0, 0}, {1, 0, 0}), Line({0, 1, 1}, {1, 1, 1}), 1);
    {
        gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-3);
        EXPECT_EQ(IsoLine(ruled, 0, 0.2, 0.0, 1.0), 2);
        // The first rail runs the other way: u = 0.2 takes it at 0.8.
        EXPECT_NEAR(ws->point(0)[0], 0.8, 1e-15);
        EXPECT_NEAR(ws->point(1)[0], 0.2, 1e-15);
        gdx__FreeApprox();
    }
    gdx_approx_data* ws = Push(GDX_APPROX_NUM_PNTS, 1e-3, 10, 6);
    EXPECT_EQ(IsoLine(ruled, 0, 0.2, 0.0, 1.0), 6);
    EXPECT_EQ(IsoLine(ruled, 0, 0.2, 0.5, 0.5), 6);
    for (int i = 7; i < 12; ++i) EXPECT_LE(Dist(ws->point(i), ws->point(6)), 1e-15);
}

TEST_F(IsoParameterLinesTest, SplinePatchesJoinedWarnedAndRefused) {
    const MDA_PTR s = Patches();
    {
        gdx_approx_data* ws = Push(GDX_APPROX_PER_SEG, 1e-3, 4);
        // Both patches of the row: four points each past the line's first, none at the join.
        EXPECT_EQ(IsoLine(s, 1, 0.5, 0.0, 1.0), 1 + 3 + 3);
        // A range ending on the join stays in the first patch.
        EXPECT_EQ(IsoLine(s, 1, 0.5, 0.0, 0.5), 1 + 3);
        EXPECT_NEAR(ws->parm(ws->num_of_pnts - 1)[0], 0.5, 1e-15);
        // A value on the join is the first patch's end.
        EXPECT_EQ(IsoLine(s, 0, 0.5, 0.0, 1.0), 1 + 3);
        EXPECT_LE(WorstOffSurface(s, 0), 1e-14);
        gdx__FreeApprox();
    }
    {
        gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-3);
        const MDA_PTR open = Patches(0.1);
        ws->num_of_pnts = 0;
        mpm__LastError = 0;
        const int n = IsoLine(open, 1, 0.5, 0.0, 1.0);
        EXPECT_EQ(mpm__LastError, GDX_UDISCONTINUOUS);
        // Both sides of the gap stand in the line, at the join's parameter.
        int jumps = 0;
        for (int i = 0; i + 1 < n; ++i)
            jumps += ws->parm(i)[0] == 0.5 && ws->parm(i + 1)[0] == 0.5 &&
                     std::fabs(Dist(ws->point(i), ws->point(i + 1)) - 0.1) < 1e-12;
        EXPECT_EQ(jumps, 1);
        EXPECT_EQ(IsoLine(s, 1, 1.5, 0.0, 1.0, GDX_PARMOUTOFRANGE, 0), 0);
        EXPECT_EQ(IsoLine(s, 0, 0.5, 0.0, 0.0, GDX_PARMOUTOFRANGE, 0), 0);
        // Past the last breakpoint: the row is written up to it, then refused.
        EXPECT_EQ(IsoLine(s, 1, 0.5, 0.0, 2.5, GDX_PARMOUTOFRANGE, 0) > 2, true);
    }
}

TEST_F(IsoParameterLinesTest, SplineLinesTheRecordOrTheCountCannotHoldAreRefused) {
    // Degrees beyond what a patch evaluation holds, either way.
    for (const int degree : {GDX_MAX_DEG + 10, -3})
        for (const int selector : {0, 1}) {
            const MDA_PTR s = Patches();
            With<gdx_spline_surf>(s, [&](gdx_spline_surf* r) {
                (selector == 0 ? r->v_degree : r->u_degree) = degree;
            });
            gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-3);
            EXPECT_EQ(IsoLine(s, selector, 0.5, 0.0, 1.0, GDX_BADDATA), 0) << degree << " " << selector;
            EXPECT_EQ(ws->num_of_pnts, 0);
            gdx__FreeApprox();
        }
    // A straight line of a flat patch under a count of points no workspace holds beside the
    // points it has: refused at once, before any growth, not walked point by point.
    std::vector<std::vector<double>> flat(1, std::vector<double>(3 * 4, 0.0));
    flat[0][3 * 1 + 0] = 1.0, flat[0][3 * 2 + 1] = 1.0;  // x = u, y = v
    const MDA_PTR plane = Spline(1, 1, {0, 1}, {0, 1}, flat);
    gdx_approx_data* ws = Push(GDX_APPROX_PER_SEG, 1e-3, 0x7fffffff);
    ws->num_of_pnts = 2;
    EXPECT_EQ(IsoLine(plane, 1, 0.5, 0.0, 1.0, GDX_NOMEMORY), 1);
    EXPECT_EQ(ws->capacity, 5000);
}

TEST_F(IsoParameterLinesTest, NurbsLineRangeSelectorAndParametersAsTheirLinesSay) {
    const MDA_PTR s = Wavy(false);
    {
        // Any selector but 1 holds u, as the NURBS tessellations call the line.
        gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-3);
        With<gdx_nurb_surf>(s, [](gdx_nurb_surf* r) {
            ASSERT_EQ(gdx__ApproxIsoParmNurbSurf(1, r, 0, 0.3, 0.0, 1.0), 0);
            ASSERT_EQ(gdx__ApproxIsoParmNurbSurf(1, r, 2, 0.3, 0.0, 1.0), 0);
        });
        const int n = ws->num_of_pnts / 2;
        ASSERT_EQ(2 * n, ws->num_of_pnts);
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < 3; ++c) EXPECT_EQ(ws->point(n + i)[c], ws->point(i)[c]);
        gdx__FreeApprox();
    }
    {
        // The shortness of a range is judged in the surface's own parameters: a hundredth of the
        // zero tolerance of a range 1e4 long is a line.
        const auto square = [this](double side) {
            return NurbSurf(1, 1, {0, 0, side, side}, {0, 0, side, side}, 2, 2,
                            {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 1, 1}, false);
        };
        gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-3);
        EXPECT_GT(IsoLine(square(1e4), 1, 0.5, 0.5, 0.5 + 1e-15), 0);
        // A range that is not a number is refused, not drawn as its start.
        const int before = ws->num_of_pnts;
        for (const int options : {0, 1}) {
            EXPECT_NE(gdx__ApproxIsoParmSurf(options, s, 1, 0.5, 0.0, std::nan("")), 0) << options;
        }
        EXPECT_EQ(ws->num_of_pnts, before);
        gdx__FreeApprox();
    }
    // Over the whole running range the running parameter is the iso curve's own tessellation
    // parameter, and the held one the value as given.
    for (const int selector : {0, 1}) {
        const gdx_nurb_surf r = Read<gdx_nurb_surf>(s);
        const double* hb = selector == 0 ? r.u_bounds : r.v_bounds;
        const double* rb = selector == 0 ? r.v_bounds : r.u_bounds;
        std::vector<double> t;
        {
            Push(GDX_APPROX_CHORD, 1e-3);
            GDX_OUT iso{};
            With<gdx_nurb_surf>(s, [&](gdx_nurb_surf* rec) {
                ASSERT_EQ(gdx_ExtractNurbIsoCurve(selector == 0 ? GDX_ISO_U_FIXED : 0, rec, model_,
                                                  gdx__FromNormalised(0.3, hb[0], hb[1]), &iso),
                          0);
            });
            auto* curve = static_cast<gdx_nurb_curve*>(iso.entity);
            curve->bounds[0] = rb[0], curve->bounds[1] = rb[1];
            ASSERT_EQ(gdx__ApproxNurbCurve(0, curve), 0);
            mda_FreeEntity(0, curve);
            for (int i = 0; i < gdx__ApproxData->num_of_pnts; ++i) t.push_back(gdx__ApproxData->parm(i)[0]);
            gdx__FreeApprox();
        }
        gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-3);
        ASSERT_EQ(IsoLine(s, selector, 0.3, 0.0, 1.0), static_cast<int>(t.size()));
        for (int i = 0; i < ws->num_of_pnts; ++i) {
            EXPECT_EQ(ws->parm(i)[selector == 0 ? 0 : 1], 0.3) << selector << " " << i;
            EXPECT_EQ(ws->parm(i)[selector == 0 ? 1 : 0], t[i]) << selector << " " << i;
        }
        gdx__FreeApprox();
    }
}

TEST_F(IsoParameterLinesTest, TrimmedLineThroughValuesNotNumbersIsRefused) {
    const double nan = std::nan("");
    const MDA_PTR cylinder = RectTrim(Cylinder(2.0, 3.0), 0.5, 2.0, 1, 1.0, 2.5, 1);
    const MDA_PTR plane = RectTrim(Plane(4.0, 4.0), 1.0, 3.0, 0, 0.5, 2.5, 1);
    for (const MDA_PTR s : {cylinder, plane})
        for (const int options : {0, 1})
            for (const int selector : {0, 1})
                for (const int which : {0, 1, 2}) {
                    Push(GDX_APPROX_CHORD, 1e-3);
                    double v[3] = {0.5, 0.2, 0.8};
                    v[which] = nan;
                    EXPECT_EQ(IsoLine(s, selector, v[0], v[1], v[2], GDX_PARMOUTOFRANGE, options), 0)
                        << options << " " << selector << " " << which;
                    // The base stands released: the line through numbers is drawn.
                    EXPECT_GE(IsoLine(s, selector, 0.5, 0.2, 0.8), 2);
                    gdx__FreeApprox();
                }
}

// Under every method, not only the chord method's subdivision: by a number of points the line
// was drawn through points that are no numbers, with success.
TEST_F(IsoParameterLinesTest, NurbsLineThroughValuesNotNumbersIsRefused) {
    const double nan = std::nan("");
    const MDA_PTR s = Wavy(true);
    for (const int method :
         {GDX_APPROX_NUM_PNTS, GDX_APPROX_NUM_OR_LINEAR, GDX_APPROX_CHORD, GDX_APPROX_PER_SEG})
        for (const int options : {0, 1})
            for (const int which : {0, 1, 2}) {
                Push(method, 1e-3, 4, 10);
                double v[3] = {0.5, 0.2, 0.8};
                if (options == 0) v[0] = 2.0;  // v runs over [1, 3] in its own terms
                v[which] = nan;
                EXPECT_EQ(IsoLine(s, 1, v[0], v[1], v[2], GDX_PARMOUTOFRANGE, options), 0)
                    << method << " " << options << " " << which;
                EXPECT_GE(IsoLine(s, 1, 0.5, 0.2, 0.8), 2);
                gdx__FreeApprox();
            }
}

TEST_F(IsoParameterLinesTest, NurbsLineOverNoRangeAndAcrossAGap) {
    const MDA_PTR s = Wavy(false);
    gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-3);
    EXPECT_EQ(IsoLine(s, 0, 0.5, 0.4, 0.4), 0);
    // v = 0.5 of [1, 3] holds the surface at 2.
    ASSERT_GT(IsoLine(s, 1, 0.5, 1e-17, 0.9999999999999999), 2);
    double q[3];
    ASSERT_EQ(gdx_EvalSurfacePnt(0, s, 1.0, 2.0, q), 0);
    EXPECT_LE(Dist(ws->point(ws->num_of_pnts - 1), q), 1e-14);
    EXPECT_EQ(ws->parm(0)[0], 0.0);
    // A gap the curve tessellator reported is the surface's: the line says where it lies, with
    // or without parameter points.
    for (const int type : {GDX_APPROX_POINTS_PARMS, GDX_APPROX_POINTS}) {
        ASSERT_EQ(gdx_SetLinearApproxPointType(type), 0);
        for (const int selector : {0, 1}) {
            mpm__SetError(0, GDX_DISCONTINUOUS, MPM_WARNING, 1, 2);
            IsoLine(s, selector, 0.5, 0.0, 1.0);
            EXPECT_EQ(mpm__LastError, selector == 1 ? GDX_UISODISCONTINUOUS : GDX_VISODISCONTINUOUS);
            EXPECT_EQ(mpm__LastErrorLevel, MPM_WARNING);
        }
    }
    mpm__SetError(0, GDX_NOCONVERGE, MPM_WARNING);
    IsoLine(s, 0, 0.5, 0.0, 1.0);
    EXPECT_EQ(mpm__LastError, GDX_NOCONVERGE);
}

TEST_F(IsoParameterLinesTest, OffsetLinesNeedABaseWithOffsetLines) {
    gdx_approx_data* ws = Push(GDX_APPROX_CHORD, 1e-3);
    EXPECT_EQ(IsoLine(OffsetSurf(Cylinder(1.0, 1.0), 0.1), 0, 0.5, 0.0, 1.0, GDX_ENTITYNOTSURFACE), 0);
    EXPECT_EQ(ws->num_of_pnts, 0);
    // An offset plane lies at its distance along the normal.
    EXPECT_GE(IsoLine(OffsetSurf(Plane(2.0, 2.0), 0.25), 1, 0.5, 0.0, 1.0), 2);
    for (int i = 0; i < ws->num_of_pnts; ++i) EXPECT_NEAR(ws->point(i)[2], 1.25, 1e-15);
    EXPECT_EQ(IsoLine(Line({0, 0, 0}, {1, 0, 0}), 0, 0.5, 0.0, 1.0, GDX_ENTITYNOTSURFACE), 0);
}
}  // namespace
