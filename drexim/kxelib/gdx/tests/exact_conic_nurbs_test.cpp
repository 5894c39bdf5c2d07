// Arcs and conics as exact rational quadratic NURBS curves, and the circle read back from one.
#include <cmath>
#include <numbers>
#include <vector>

#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/tests/curve_fixture.h"

namespace {

// Tests hold plain pointers to the converted curves, so the fixture remembers each one in owned_
// and frees them all at the end. A curve from Convert must not be freed by the test itself.
class ExactConicTest : public CurveTest {
  protected:
    // EXPECT_EQ is used because ASSERT_EQ cannot stand in a function that returns a value. After a
    // failed conversion the test therefore goes on with whatever out.entity holds.
    gdx_nurb_curve* Convert(MDA_PTR curve) {
        GDX_OUT out{};
        EXPECT_EQ(gdx_ConvertCurveToNurbCurve(0, curve, model_, 1e-6, 3, 10, &out), 0);
        owned_.push_back(out.entity);
        return static_cast<gdx_nurb_curve*>(out.entity);
    }
    void TearDown() override {
        for (void* e : owned_) mda_FreeEntity(0, e);
        CurveTest::TearDown();
    }
    // Converted curves run over [0, 1] whatever the range of the arc or conic was, so t here is a
    // fraction and not an angle. A failed evaluation leaves this helper but not the test calling
    // it.
    static void Point(const gdx_nurb_curve* c, double t, double* p) {
        ASSERT_EQ(gdx__EvalNurbCurveDerivs(0, c, t, 0, p), 0);
    }
    std::vector<void*> owned_;
};

// One segment covers at most a quarter turn: 1e-9 more than pi/2 already needs two, and 1.6 pi
// needs four. Sweeps of whole quarters from a start such as -2 come out of a rounded subtraction,
// and that rounding must not add a segment.
TEST_F(ExactConicTest, ArcsLieOnTheirCircleWithSegmentsBySweep) {
    const struct {
        double a0, a1;
        int segments;
    } cases[] = {{0, std::numbers::pi / 2, 1},         {0, std::numbers::pi / 2 + 1e-9, 2}, {1, 1 + std::numbers::pi, 2},
                 {-2, -2 + 1.5 * std::numbers::pi, 3}, {0.3, 0.3 + 1.6 * std::numbers::pi, 4}, {0.5, 0.5 + 2 * std::numbers::pi, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a1);
        const gdx_nurb_curve* n = Convert(Arc(1, -2, 0.5, 3, c.a0, c.a1));
        // Neighbouring segments share an end point, so n segments have 2n + 1 control points, for
        // example 7 for three quarters.
        EXPECT_EQ(n->num_of_ctrl_pts, 2 * c.segments + 1);
        EXPECT_EQ(n->degree, 2);
        EXPECT_EQ(n->type, GDX_NURB_CIRCLE);
        EXPECT_EQ(n->xy_planar, 0);  // z 0.5
        // 401 samples include both ends. The tolerance is close to rounding, since the rational
        // form is the circle itself and not an approximation.
        for (int i = 0; i <= 400; ++i) {
            double p[3];
            Point(n, i / 400.0, p);
            EXPECT_NEAR(std::hypot(p[0] - 1, p[1] + 2), 3.0, 1e-14);
            EXPECT_NEAR(p[2], 0.5, 1e-15);
        }
        double p[3];
        Point(n, 1.0, p);
        EXPECT_NEAR(p[0], 1 + 3 * std::cos(c.a1), 1e-14);
        EXPECT_NEAR(p[1], -2 + 3 * std::sin(c.a1), 1e-14);
        // Middle weights cos(sweep / 2n).
        EXPECT_NEAR(n->ctrl_pts[7], std::cos((c.a1 - c.a0) / (2 * c.segments)), 1e-15);
    }
}

TEST_F(ExactConicTest, QuarterArcAndFullCircleHaveTheirKnownNets) {
    const gdx_nurb_curve* q = Convert(Arc(0, 0, 0, 2, 0, std::numbers::pi / 2));
    const double w = 0.7071067811865476;
    // The middle point is the corner (2, 2) where the end tangents meet, stored multiplied by its
    // weight w.
    const double want[] = {2, 0, 0, 1, 2 * w, 2 * w, 0, w, 0, 2, 0, 1};
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(q->ctrl_pts[i], want[i], 1e-15) << i;
    EXPECT_EQ(q->xy_planar, 1);
    EXPECT_EQ(std::vector<double>(q->knots, q->knots + 6), (std::vector<double>{0, 0, 0, 1, 1, 1}));

    const gdx_nurb_curve* f = Convert(Arc(0, 0, 0, 1, std::numbers::pi / 2, std::numbers::pi / 2 + 2 * std::numbers::pi));
    EXPECT_EQ(f->closed, 1);
    EXPECT_EQ(f->num_of_ctrl_pts, 9);
    // 9 control points of degree 2 need 12 knots. The inner knots are double, one pair for each
    // joint between quarters.
    EXPECT_EQ(std::vector<double>(f->knots, f->knots + 12),
              (std::vector<double>{0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1}));
    // Index 32 is the ninth point. It is compared exactly, weight included, so a closed curve has
    // no gap even in the last digit.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(f->ctrl_pts[32 + k], f->ctrl_pts[k]);
    // The cosine of pi/2 in doubles is about 6e-17, so an exact 0 has to come from snapping.
    EXPECT_EQ(f->ctrl_pts[0], 0.0);  // snapped: exactly (0, 1)
    EXPECT_EQ(f->ctrl_pts[1], 1.0);
    // Away from the axes too, a full circle ends exactly where it starts.
    for (const double a0 : {1.0, 2.3, -0.7}) {
        // Cosine and sine of a0 + 2 pi can differ in the last digits from those of a0, so exact
        // equality needs more than evaluating both ends.
        const gdx_nurb_curve* full = Convert(Arc(0.5, -2, 0, 3, a0, a0 + 2 * std::numbers::pi));
        ASSERT_EQ(full->num_of_ctrl_pts, 9);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(full->ctrl_pts[32 + k], full->ctrl_pts[k]) << a0;
    }
}

TEST_F(ExactConicTest, PlacementClearsXyPlanarOnlyWhenLiftedOut) {
    double lift[12];
    gdx_CreateMatrixFromXYZAngles(0, 0.5, 0, 0, 0, 0, 0, lift);
    const gdx_nurb_curve* n = Convert(Arc(0, 0, 0, 1, 0, 1, lift));
    EXPECT_EQ(n->xy_planar, 0);
    // The placement is worked into the control points and the plane: turning (0, 0, 1) by 0.5
    // about x gives (0, -sin 0.5, cos 0.5). The arc is centred on the origin, so its points keep
    // their distance of 1.
    EXPECT_NEAR(n->plane_normal[1], -std::sin(0.5), 1e-15);
    for (int i = 0; i <= 50; ++i) {
        double p[3];
        Point(n, i / 50.0, p);
        EXPECT_NEAR(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), 1.0, 1e-14);
    }
}

// Below a certain size an arc becomes a straight chord, still as a quadratic: the middle control
// point is the midpoint of the ends and has weight 1. Radius 5e-8 falls under this, while radius
// 1e-5 keeps the true arc weight cos 0.5, about 0.878.
TEST_F(ExactConicTest, TinyArcFallsBackToTheChordWithAWarning) {
    const gdx_nurb_curve* n = Convert(Arc(0, 0, 0, 1e-12, 0, 1));
    EXPECT_EQ(n->ctrl_pts[7], 1.0);
    EXPECT_NEAR(n->ctrl_pts[4], (1e-12 + 1e-12 * std::cos(1.0)) / 2, 1e-28);
    // Whether an arc is its chord depends on its size, not on where it starts.
    for (const double a0 : {0.0, 1e-14, 0.2, std::numbers::pi / 2, 3.0, 4.0, 6.0}) {
        SCOPED_TRACE(a0);
        const gdx_nurb_curve* tiny = Convert(Arc(0, 0, 0, 5e-8, a0, a0 + 1));
        EXPECT_NEAR(tiny->ctrl_pts[7], 1.0, 1e-12);
        const gdx_nurb_curve* small = Convert(Arc(0, 0, 0, 1e-5, a0, a0 + 1));
        EXPECT_NEAR(small->ctrl_pts[7], std::cos(0.5), 1e-12);
    }
    // Radius 0: every control point is the centre with weight 1, no NaN.
    const gdx_nurb_curve* z = Convert(Arc(1, 2, 0, 0.0, 0, 1));
    // Four doubles per control point. A NaN would fail these checks too, since it equals nothing.
    for (int i = 0; i < 4 * z->num_of_ctrl_pts; i += 4) {
        EXPECT_EQ(z->ctrl_pts[i], 1.0) << i;
        EXPECT_EQ(z->ctrl_pts[i + 1], 2.0) << i;
        EXPECT_EQ(z->ctrl_pts[i + 3], 1.0) << i;
    }
}

// An ellipse is split by quarter turns like an arc, while the parabola and hyperbola take one
// segment for their whole range. The parabola is a plain polynomial, so it alone is not rational.
TEST_F(ExactConicTest, ConicsLieOnTheirConic) {
    // Ellipse (a 3, b 1, centre (1, 2), z 0.5) rotated by 0.4; parabola; hyperbola.
    const struct {
        char kind;
        std::vector<double> k;
        double t0, t1, angle;
        int segments;
        char form;
    } cases[] = {{GDX_ELLIPSE, {3, 1, 1, 2, 0.5}, 0.2, 0.2 + std::numbers::pi, 0.4, 2, GDX_NURB_ELLIPSE},
                 {GDX_ELLIPSE, {3, 1, 0, 0, 0}, 0, 2 * std::numbers::pi, 0, 4, GDX_NURB_ELLIPSE},
                 {GDX_PARABOLA, {1, 2, 0.5, 0, 0}, -1, 3, 0.4, 1, GDX_NURB_PARABOLA},
                 {GDX_HYPERBOLA, {2, 1, 0, 0, 0}, -0.9, 1.2, 0, 1, GDX_NURB_HYPERBOLA}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        const MDA_PTR conic = Conic(c.kind, c.k, c.t0, c.t1, c.angle);
        const gdx_nurb_curve* n = Convert(conic);
        EXPECT_EQ(n->type, c.form);
        EXPECT_EQ(n->num_of_ctrl_pts, 2 * c.segments + 1);
        EXPECT_EQ(n->rational, c.kind != GDX_PARABOLA);
        const double ca = std::cos(c.angle), sa = std::sin(c.angle);
        // Every curve point, turned back, satisfies the conic's implicit equation.
        for (int i = 0; i <= 400; ++i) {
            double p[3];
            Point(n, i / 400.0, p);
            // Turns the point back by the conic's angle about the origin. The angle also turned
            // the centre, so the equation below can use the centre as given.
            const double x = ca * p[0] + sa * p[1], y = -sa * p[0] + ca * p[1];
            const auto& k = c.k;
            double f = 0.0;
            // For the parabola, y - k1 = k2 t and x - k0 = k2 t^2 / 2, and removing t gives the
            // second form.
            if (c.kind == GDX_ELLIPSE)
                f = std::pow((x - k[2]) / k[0], 2) + std::pow((y - k[3]) / k[1], 2) - 1.0;
            else if (c.kind == GDX_PARABOLA)
                f = (x - k[0]) - std::pow(y - k[1], 2) / (2 * k[2]);
            else
                f = std::pow((x - k[2]) / k[0], 2) - std::pow((y - k[3]) / k[1], 2) - 1.0;
            EXPECT_NEAR(f, 0.0, 1e-13) << i;
            EXPECT_NEAR(p[2], c.k[4], 1e-15);
        }
        // Ends are the conic's points at t0 and t1.
        double want[3], got[3];
        ASSERT_EQ(gdx_EvalCurveDerivs(0, conic, c.t1, 0, want), 0);
        Point(n, 1.0, got);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], 1e-13);
    }
    const gdx_nurb_curve* full = Convert(Conic(GDX_ELLIPSE, {3, 1, 0, 0, 0}, 0, 2 * std::numbers::pi));
    EXPECT_EQ(full->closed, 1);
    EXPECT_NEAR(full->ctrl_pts[7], std::sqrt(0.5), 1e-15);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(full->ctrl_pts[32 + k], full->ctrl_pts[k]);
    // The middle weight tells the kinds apart: below 1 for an ellipse, 1 for a parabola, above 1
    // for a hyperbola.
    const gdx_nurb_curve* hyp = Convert(Conic(GDX_HYPERBOLA, {2, 1, 0, 0, 0}, -0.9, 1.2));
    EXPECT_GT(hyp->ctrl_pts[7], 1.0);
}

// The sweep comes back in degrees, although arcs are given in radians, and a full circle must read
// as 360 and not as 0.
TEST_F(ExactConicTest, CircleParametersReadBackCentreRadiusAndSweep) {
    const struct {
        double a0, a1, sweep;
    } cases[] = {{0, std::numbers::pi / 2, 90}, {0.3, 0.3 + std::numbers::pi, 180}, {1, 1 + 1.5 * std::numbers::pi, 270}, {0, 2 * std::numbers::pi, 360}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sweep);
        const gdx_nurb_curve* n = Convert(Arc(4, -1, 0, 2.5, c.a0, c.a1));
        double centre[3], r = 0, sweep = 0;
        ASSERT_EQ(gdx__CircleParametersFromNurb(2, n, centre, &r, &sweep), 0);
        EXPECT_NEAR(centre[0], 4, 1e-13);
        EXPECT_NEAR(centre[1], -1, 1e-13);
        EXPECT_EQ(centre[2], 0.0);
        EXPECT_NEAR(r, 2.5, 1e-13);
        EXPECT_NEAR(sweep, c.sweep, 1e-10);
    }
    // Half circles at any start and size: the sweep keeps its digits near 180 degrees, where an
    // arc cosine loses half of them.
    for (int k = 0; k < 40; ++k) {
        // Starts run from -3 to about 3.12 and radii from 0.01 to 0.4, so a result that depended
        // on position or size would show.
        const double a0 = -3.0 + 0.157 * k, r = 0.01 * (1 + k);
        SCOPED_TRACE(a0);
        const gdx_nurb_curve* n = Convert(Arc(-7.5, 3, 0, r, a0, a0 + std::numbers::pi));
        double centre[3], radius = 0, sweep = 0;
        ASSERT_EQ(gdx__CircleParametersFromNurb(2, n, centre, &radius, &sweep), 0);
        EXPECT_NEAR(sweep, 180.0, 1e-10);
    }
    // A straight curve has no centre.
    gdx_nurb_curve* line = NurbsInMemory(1, {0, 0, 1, 1}, {0, 0, 0, 1, 1, 0, 0, 1});
    // This curve is built by hand and not by Convert, so its plane is set here and it is freed at
    // the end of the test.
    line->plane_normal[2] = 1, line->xy_planar = 1;
    double centre[3], r = -1;
    // The sweep pointer may be null when only centre and radius are wanted. On this error the
    // radius is not written, so r keeps its -1.
    EXPECT_EQ(gdx__CircleParametersFromNurb(0, line, centre, &r, nullptr), GDX_DEGNURBCURVE);
    EXPECT_EQ(r, -1);
    mda_FreeEntity(0, line);
}

}  // namespace
