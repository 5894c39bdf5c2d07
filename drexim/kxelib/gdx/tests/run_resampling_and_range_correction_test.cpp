/*
 * Checks two steps of turning model curves into parameter curves: adding points to a sampled run,
 * and pulling a curve back into its surface's parameter rectangle. The resampling tests build a
 * run from an arc, pass it to gdx__GenModelToParmUtility4, which changes it in place, and then
 * compare points, (u, v) pairs and fit parameters with the cylinder. The range tests pass a small
 * cubic to gdx__GenModelToParmUtility5 and compare its control points before and after. Both
 * suites set up the shared fixture before making their own surface, and the mesh kept between
 * resampling calls is freed before the fixture is torn down.
 */
#include <cmath>
#include <memory>
#include <vector>

#include "kxelib/gdx/tests/parmspace_fixture.h"

namespace {
// Runs of an arc at height 1 about the axis of a cylinder of radius 2: the arc parameter is the
// angle, so a point at t has (u, v) = (t, 1).
class ResampleTest : public ParmSpaceTest {
  protected:
    void SetUp() override {
        ParmSpaceTest::SetUp();
        cylinder_ = Cylinder(2, 5);
    }
    void TearDown() override {
        if (grid_ != nullptr) mda_FreeEntity(0, grid_);
        ParmSpaceTest::TearDown();
    }
    // t holds arc parameters and s the fit parameters, and s must be at least as long as t. The
    // model points are evaluated on the arc and not on the cylinder, so an arc of another radius
    // gives a run that lies off the surface.
    RunPtr RunOn(MDA_PTR arc, const std::vector<double>& t, const std::vector<double>& s) {
        gdx_parm_run* r = nullptr;
        EXPECT_EQ(gdx__NewParmRun(static_cast<int>(t.size()), &r), 0);
        for (std::size_t i = 0; i < t.size(); ++i) {
            r->crv_parms[i] = t[i], r->fit_parms[i] = s[i];
            r->uv_pnts[2 * i] = t[i], r->uv_pnts[2 * i + 1] = 1.0;
            EXPECT_EQ(gdx_EvalCurveDerivs(0, arc, t[i], 0, r->model_pnts + 3 * i), 0);
        }
        return RunPtr(r);
    }
    // An empty knots vector is passed as null, which is how the tests ask for resampling without a
    // knot vector. The mesh goes in by address and stays in grid_, so a second call in the same
    // test receives what the first one left.
    KXX_CODE Resample(MDA_PTR arc, gdx_parm_run* run, const std::vector<double>& knots,
                      int degree, int num_ctrl, double* dev) {
        return gdx__GenModelToParmUtility4(0, model_, arc, cylinder_, run,
                                           knots.empty() ? nullptr : knots.data(), degree,
                                           num_ctrl, &grid_, dev);
    }
    // Every point's (u, v) is (t, 1), its model point the cylinder's point there, and the fit
    // parameters are the normalised chord lengths.
    void ExpectConsistent(const gdx_parm_run* r) {
        // Since v is 1 throughout, the chord between neighbours in (u, v) is simply their
        // parameter step, so these sums are chord lengths in the parameter plane and not in space.
        // With t from 0.2 to 2.6, a point at 0.35 must get 0.15 / 2.4 = 0.0625.
        double total = 0.0;
        for (int i = 1; i < r->num_of_pnts; ++i) total += r->crv_parms[i] - r->crv_parms[i - 1];
        double length = 0.0;
        for (int i = 0; i < r->num_of_pnts; ++i) {
            if (i > 0) length += r->crv_parms[i] - r->crv_parms[i - 1];
            EXPECT_NEAR(r->uv_pnts[2 * i], r->crv_parms[i], 1e-12) << i;
            EXPECT_NEAR(r->uv_pnts[2 * i + 1], 1.0, 1e-12) << i;
            const auto S = At(cylinder_, r->uv_pnts[2 * i], r->uv_pnts[2 * i + 1]);
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(r->model_pnts[3 * i + k], S[k], 1e-12);
            EXPECT_NEAR(r->fit_parms[i], length / total, 1e-13) << i;
        }
        // The ends are compared exactly, as a fit parameter that rounds to just beside 0 or 1
        // would miss the end of the curve.
        EXPECT_EQ(r->fit_parms[0], 0.0);
        EXPECT_EQ(r->fit_parms[r->num_of_pnts - 1], 1.0);
    }
    MDA_PTR cylinder_ = 0;
    gdx_rect_mesh* grid_ = nullptr;
};

TEST_F(ResampleTest, AShortRunGetsAPointBetweenEveryTwo) {
    const MDA_PTR arc = Arc(0, 0, 1, 2, 0.2, 2.6);
    const std::vector<double> t{0.2, 0.5, 0.6, 1.1, 1.7, 2.0, 2.6};
    // Seven points and the six midpoints between them make 13; index 3, for example, is (0.5 +
    // 0.6) / 2 = 0.55. The fit parameters given here are not the chord lengths of t, so
    // ExpectConsistent passes only if they are computed anew.
    RunPtr run = RunOn(arc, t, {0, 0.1, 0.2, 0.4, 0.6, 0.8, 1});
    double dev = 0.0;
    ASSERT_EQ(Resample(arc, run.get(), {}, 3, 5, &dev), 0);
    ASSERT_EQ(run->num_of_pnts, 13);
    for (int i = 0; i < 13; ++i)
        EXPECT_NEAR(run->crv_parms[i], i % 2 == 0 ? t[i / 2] : 0.5 * (t[i / 2] + t[i / 2 + 1]),
                    1e-15);
    ExpectConsistent(run.get());
    EXPECT_LT(dev, 1e-12);
}

TEST_F(ResampleTest, ALongRunGetsTwoPointsInEachEmptySpan) {
    const MDA_PTR arc = Arc(0, 0, 1, 2, 0.2, 2.2);
    // 20 points over [0, 0.3], 10 over [0.5, 0.6], 10 over [0.8, 1]: the spans (0.3, 0.5) and
    // (0.6, 0.8) of the knots hold none.
    std::vector<double> s;
    for (int i = 0; i < 20; ++i) s.push_back(0.3 * i / 19);
    for (int i = 0; i < 10; ++i) s.push_back(0.5 + 0.1 * i / 9);
    for (int i = 0; i < 10; ++i) s.push_back(0.8 + 0.2 * i / 9);
    std::vector<double> t;
    // The arc parameter is linear in the fit parameter, so the place of an added point can be
    // worked out by hand.
    for (const double x : s) t.push_back(0.2 + 2 * x);
    RunPtr run = RunOn(arc, t, s);
    // The inner knots are taken from s itself, so the samples at 0.3, 0.5, 0.6 and 0.8 sit exactly
    // on them and rounding cannot move one into a span meant to be empty.
    const std::vector<double> knots{0, 0, 0, 0, 0.1, 0.2, s[19], s[20], s[29], s[30], 1, 1, 1, 1};
    double dev = 0.0;
    ASSERT_EQ(Resample(arc, run.get(), knots, 3, 10, &dev), 0);
    // 40 points and two for each of the two empty spans. They go in at 0.3 and 0.7 of the span:
    // between 0.3 and 0.5 that is 0.36 and 0.44, or 0.92 and 1.08 on the arc. The first pair moves
    // old point 20 to index 22, and both pairs move old point 39 to 43.
    ASSERT_EQ(run->num_of_pnts, 44);
    const struct {
        int index;
        double sigma;
    } added[] = {{20, s[19] + 0.3 * (s[20] - s[19])},
                 {21, s[19] + 0.7 * (s[20] - s[19])},
                 {32, s[29] + 0.3 * (s[30] - s[29])},
                 {33, s[29] + 0.7 * (s[30] - s[29])}};
    for (const auto& a : added) EXPECT_NEAR(run->crv_parms[a.index], 0.2 + 2 * a.sigma, 1e-14);
    EXPECT_EQ(run->crv_parms[22], t[20]);
    EXPECT_EQ(run->crv_parms[43], t[39]);
    ExpectConsistent(run.get());
}

TEST_F(ResampleTest, NewPointsOffTheSurfaceRaiseTheDeviation) {
    const MDA_PTR wide = Arc(0, 0, 1, 2.001, 0.2, 2.6);
    RunPtr run = RunOn(wide, {0.2, 0.6, 1.0, 1.4, 1.8, 2.2, 2.6}, {0, 0.2, 0.3, 0.5, 0.7, 0.8, 1});
    // The arc lies 0.001 outside the cylinder. The deviation is read as well as written: 0.0005 is
    // raised to 0.001, while the larger 0.002 of the second call has to come back unchanged.
    double dev = 0.0005;
    ASSERT_EQ(Resample(wide, run.get(), {}, 3, 5, &dev), 0);
    EXPECT_NEAR(dev, 0.001, 1e-12);
    double lower = 0.002;
    ASSERT_EQ(Resample(wide, run.get(), {}, 3, 5, &lower), 0);
    EXPECT_EQ(lower, 0.002);
}

// Parameter curves in the rectangle [0, 4] x [0, 3] of a bounded plane.
class RangeCorrectionTest : public ParmSpaceTest {
  protected:
    void SetUp() override {
        ParmSpaceTest::SetUp();
        plane_ = Plane(4, 3);
    }
    // Takes (u, v, weight) triples and widens them to the four doubles of a control point, with z
    // = 0 because the curve lies in the parameter plane.
    gdx_nurb_curve* Parm(int degree, const std::vector<double>& knots,
                         const std::vector<double>& uvw) {
        std::vector<double> net;
        for (std::size_t i = 0; i < uvw.size(); i += 3)
            net.insert(net.end(), {uvw[i], uvw[i + 1], 0.0, uvw[i + 2]});
        gdx_nurb_curve* c = Owned(degree, knots, net);
        c->xy_planar = c->planar = 1;
        return c;
    }
    // Lowest v over 2001 evenly spaced samples of the curve itself, as its control polygon may dip
    // lower than the curve does.
    static double MinV(const gdx_nurb_curve* c) {
        double low = 1e300;
        for (int i = 0; i <= 2000; ++i) {
            double p[3];
            gdx__EvalNurbCurveDerivs(0, c, c->bounds[0] + (c->bounds[1] - c->bounds[0]) * i / 2000,
                                     0, p);
            low = std::min(low, p[1]);
        }
        return low;
    }
    MDA_PTR plane_ = 0;
};

TEST_F(RangeCorrectionTest, CurvesThatStayInsideAreLeftAsTheyAre) {
    struct Case {
        const char* name;
        std::vector<double> uvw;
    };
    // In the second row a control point has v = -0.2, yet the curve stays near 0.56 at its lowest.
    // A correction that went by the control points alone would change a curve that needs nothing.
    const Case cases[] = {
        {"polygon inside", {0.5, 1, 1, 1.5, 0.2, 1, 2.5, 2.5, 1, 3.5, 1, 1}},
        {"polygon dips out, curve does not", {0.5, 1, 1, 1.5, -0.2, 1, 2.5, 1.5, 1, 3.5, 1, 1}},
    };
    for (const Case& c : cases) {
        gdx_nurb_curve* p = Parm(3, {0, 0, 0, 0, 1, 1, 1, 1}, c.uvw);
        ASSERT_GT(MinV(p), 0.0) << c.name;
        const std::vector<double> before(p->ctrl_pts, p->ctrl_pts + 16);
        ASSERT_EQ(gdx__GenModelToParmUtility5(0, p, plane_), 0);
        EXPECT_EQ(p->num_of_ctrl_pts, 4) << c.name;
        EXPECT_EQ(std::vector<double>(p->ctrl_pts, p->ctrl_pts + 16), before) << c.name;
    }
}

TEST_F(RangeCorrectionTest, ACurveThatDipsOutGainsAKnotAndItsOutsidePointsAreClamped) {
    struct Case {
        const char* name;
        std::vector<double> uvw;
        int side_coord;  // 1: below v = 0; 0: beyond u = 4
        double bound;
    };
    const Case cases[] = {
        {"below v_min", {0.5, 1, 1, 1.5, -1.5, 1, 2.5, -1.0, 1, 3.5, 1, 1}, 1, 0.0},
        {"rational, below v_min", {0.5, 1, 1, 1.5, -1.5, 2, 2.5, -1.0, 0.5, 3.5, 1, 1}, 1, 0.0},
        {"beyond u_max", {3, 0.5, 1, 5.5, 1, 1, 5, 2, 1, 3, 2.5, 1}, 0, 4.0},
    };
    for (const Case& c : cases) {
        gdx_nurb_curve* p = Parm(3, {0, 0, 0, 0, 1, 1, 1, 1}, c.uvw);
        const std::vector<double> first(p->ctrl_pts, p->ctrl_pts + 4);
        const std::vector<double> last(p->ctrl_pts + 12, p->ctrl_pts + 16);
        ASSERT_EQ(gdx__GenModelToParmUtility5(0, p, plane_), 0);
        const int n = p->num_of_ctrl_pts;
        // One inserted knot takes the cubic from 4 control points and 8 knots to 5 and 9. In the
        // first row the curve is at v = -0.6875 halfway, so it really leaves the rectangle.
        EXPECT_EQ(n, 5) << c.name;
        EXPECT_EQ(p->num_of_knots, 9) << c.name;
        // The end points lie inside the rectangle and must stay bit for bit, so that the curve
        // still starts and ends where it did. The last one is now found through n, as the array
        // has grown.
        EXPECT_EQ(std::vector<double>(p->ctrl_pts, p->ctrl_pts + 4), first) << c.name;
        EXPECT_EQ(std::vector<double>(p->ctrl_pts + 4 * (n - 1), p->ctrl_pts + 4 * n), last)
            << c.name;
        for (int i = 1; i < n - 1; ++i) {
            const double* q = p->ctrl_pts + 4 * i;
            // Control points are stored multiplied by their weight, so the coordinate has to be
            // divided by it before it is held against the bound.
            const double x = q[c.side_coord] / q[3];
            if (c.side_coord == 1)
                EXPECT_GE(x, c.bound) << c.name << " point " << i;
            else
                EXPECT_LE(x, c.bound) << c.name << " point " << i;
        }
    }
}
}  // namespace
