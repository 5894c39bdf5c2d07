#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <vector>

#include "kxelib/gdx/tests/parmspace_fixture.h"

namespace {
// On the plane S(u, v) = (u, v, 0) over [0, 4] x [0, 3] a run's model points are its (u, v).
class RunFitTest : public ParmSpaceTest {
  protected:
    void SetUp() override {
        ParmSpaceTest::SetUp();
        plane_ = PlaneAt({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 4, 3);
    }
    void TearDown() override {
        if (grid_ != nullptr) mda_FreeEntity(0, grid_);
        ParmSpaceTest::TearDown();
    }
    // A run of the curve (in the plane's parameters) at the given curve parameters; the fit
    // parameters are the curve parameters over its range.
    RunPtr RunOf(const gdx_nurb_curve* c, const std::vector<double>& t) {
        gdx_parm_run* r = nullptr;
        EXPECT_EQ(gdx__NewParmRun(static_cast<int>(t.size()), &r), 0);
        for (std::size_t i = 0; i < t.size(); ++i) {
            double p[3];
            gdx__EvalNurbCurveDerivs(0, c, t[i], 0, p);
            r->uv_pnts[2 * i] = p[0], r->uv_pnts[2 * i + 1] = p[1];
            r->model_pnts[3 * i] = p[0], r->model_pnts[3 * i + 1] = p[1];
            r->crv_parms[i] = t[i];
            r->fit_parms[i] = (t[i] - c->bounds[0]) / (c->bounds[1] - c->bounds[0]);
        }
        return RunPtr(r);
    }
    static std::vector<double> Even(int n, double a = 0, double b = 1) {
        std::vector<double> t;
        for (int i = 0; i < n; ++i) t.push_back(a + (b - a) * i / (n - 1));
        return t;
    }
    static std::vector<int> Flags(int capacity) {
        std::vector<int> f(capacity, GDX_SPAN_TEST);
        f[0] = capacity;
        return f;
    }
    struct Check {
        KXX_CODE rc;
        std::vector<double> knots;
        int n_add;
        std::vector<int> flags;
    };
    Check RunChecker(const gdx_nurb_curve* fit, const gdx_parm_run* run, double tol) {
        int* flags = static_cast<int*>(std::malloc(sizeof(int) * 8));
        for (int i = 1; i < 8; ++i) flags[i] = GDX_SPAN_TEST;
        flags[0] = 8;
        double* knots = nullptr;
        Check c{};
        c.rc = gdx__GenModToParmConvChecker(0, fit, plane_, run->uv_pnts, run->num_of_pnts,
                                            run->fit_parms, tol, run->model_pnts, &flags, &knots,
                                            &c.n_add);
        if (knots != nullptr) c.knots.assign(knots, knots + fit->num_of_knots + c.n_add);
        c.flags.assign(flags + 1, flags + fit->num_of_ctrl_pts - fit->degree + 1 + c.n_add);
        std::free(knots);
        std::free(flags);
        return c;
    }
    // A polygon of five points as a degree-one parameter curve over four even spans.
    gdx_nurb_curve* Polygon(std::vector<double> knots = {0, 0, 0.25, 0.5, 0.75, 1, 1}) {
        return Owned(1, knots, {0.5, 1, 0, 1, 1, 1.5, 0, 1, 2, 1, 0, 1, 3, 2, 0, 1,
                                        3.5, 1.5, 0, 1});
    }
    MDA_PTR plane_ = 0;
    gdx_rect_mesh* grid_ = nullptr;
};

TEST_F(RunFitTest, AFitWithinToleranceEverywhereIsAccepted) {
    const gdx_nurb_curve* fit = Polygon();
    RunPtr run = RunOf(fit, Even(21));
    const Check c = RunChecker(fit, run.get(), 0.001);
    EXPECT_EQ(c.rc, 0);
    EXPECT_EQ(c.n_add, 0);
    EXPECT_TRUE(c.knots.empty());
}

TEST_F(RunFitTest, OneFailingPointSplitsOnlyItsSpan) {
    const gdx_nurb_curve* fit = Polygon();
    RunPtr run = RunOf(fit, Even(21));
    run->model_pnts[3 * 12 + 2] = 0.002;  // s = 0.6, in the third span
    const Check c = RunChecker(fit, run.get(), 0.001);
    ASSERT_EQ(c.rc, 0);
    EXPECT_EQ(c.n_add, 1);
    EXPECT_EQ(c.knots, (std::vector<double>{0, 0, 0.25, 0.5, 0.625, 0.75, 1, 1}));
    EXPECT_EQ(c.flags, (std::vector<int>{1, 1, 2, 2, 1}));
}

TEST_F(RunFitTest, ShortSpansAndFeetOutsideTheSurfaceNeverFail) {
    // A span of 5e-5, below a ten-thousandth of the range, holding a bad point.
    const gdx_nurb_curve* fit = Polygon({0, 0, 0.25, 0.5, 0.50005, 1, 1});
    std::vector<double> t = Even(21);
    t.insert(t.begin() + 11, 0.50002);
    RunPtr run = RunOf(fit, t);
    run->model_pnts[3 * 11 + 2] = 0.5;
    Check c = RunChecker(fit, run.get(), 0.001);
    EXPECT_EQ(c.rc, 0);
    EXPECT_EQ(c.n_add, 0);
    EXPECT_EQ(c.flags[2], GDX_SPAN_DONE);
    // A point whose foot lies beyond u = 4 does not count, however far its model point is.
    const gdx_nurb_curve* out = Owned(1, {0, 0, 0.5, 1, 1},
                                              {1, 1, 0, 1, 4.5, 1.5, 0, 1, 1, 2, 0, 1});
    RunPtr beyond = RunOf(out, Even(21));
    beyond->model_pnts[3 * 10 + 2] = 5.0;
    c = RunChecker(out, beyond.get(), 0.001);
    EXPECT_EQ(c.rc, 0);
    EXPECT_EQ(c.n_add, 0);
}

// A cubic Bezier arc in the plane, also as the model curve in space.
class FitLoopTest : public RunFitTest {
  protected:
    const std::vector<double> kNet{0.5, 0.5, 0, 1, 1, 2.5, 0, 1, 3, 0.2, 0, 1, 3.5, 2.5, 0, 1};
    gdx_nurb_curve* Bezier() { return Owned(3, {0, 0, 0, 0, 1, 1, 1, 1}, kNet); }
    MDA_PTR ModelBezier() { return Nurbs(3, {0, 0, 0, 0, 1, 1, 1, 1}, kNet); }
    KXX_CODE Fit(MDA_PTR curve, gdx_parm_run* run, int max_iter, double tol,
                 gdx_nurb_curve** out) {
        double dev = 0.0;
        return gdx__FitParmRun(0, model_, curve, plane_, run, 3, max_iter, tol, &grid_, &dev, out);
    }
};

TEST_F(FitLoopTest, TheFirstFitTakesItsControlPointsFromTheRunAndTheTolerance) {
    const MDA_PTR model_curve = ModelBezier();
    struct Case {
        int points;
        double tol;
        int ctrl, run_after;  // 13 control points for 12 points: the run is doubled first
    };
    for (const Case& c : {Case{8, 0.001, 5, 8}, Case{12, 10, 7, 12}, Case{12, 0.001, 13, 23}}) {
        RunPtr run = RunOf(Bezier(), Even(c.points));
        gdx_nurb_curve* fit = nullptr;
        ASSERT_EQ(Fit(model_curve, run.get(), 10, c.tol, &fit), 0) << c.points << ", " << c.tol;
        EXPECT_EQ(fit->num_of_ctrl_pts, c.ctrl) << c.points << ", " << c.tol;
        EXPECT_EQ(run->num_of_pnts, c.run_after);
        mda_FreeEntity(0, fit);
    }
}

// Points on a circle of radius 1 are fitted by refining the knots until every point lies within
// the tolerance; a single iteration is not enough.
TEST_F(FitLoopTest, TheKnotsAreRefinedUntilTheCheckPasses) {
    const double s = std::numbers::sqrt2 / 2;
    const std::vector<double> knots{0, 0, 0, 0.5, 0.5, 1, 1, 1};
    const std::vector<double> net{3, 1.5, 0, 1, 3, 2.5, 0, s, 2, 2.5, 0, 1, 1, 2.5, 0, s, 1, 1.5, 0, 1};
    gdx_nurb_curve* circle = Owned(2, knots, net);
    const MDA_PTR model_circle = Nurbs(2, knots, net);
    const double tol = 1e-7;
    {
        RunPtr run = RunOf(circle, Even(80));
        gdx_nurb_curve* fit = nullptr;
        const int posted = Posted();
        EXPECT_EQ(Fit(model_circle, run.get(), 1, tol, &fit), GDX_NOCONVERGE_FIT);
        EXPECT_EQ(fit, nullptr);
        EXPECT_EQ(Posted(), posted + 1);
    }
    RunPtr run = RunOf(circle, Even(80));
    gdx_nurb_curve* fit = nullptr;
    ASSERT_EQ(Fit(model_circle, run.get(), 30, tol, &fit), 0);
    for (int i = 0; i < run->num_of_pnts; ++i) {
        const double P[3] = {run->uv_pnts[2 * i], run->uv_pnts[2 * i + 1], 0};
        double t = 0, foot[3];
        gdx__ProjectPtCurveNewton(0, fit, P, run->fit_parms[i], 20, 1e-12, 1e-12, &t, foot);
        EXPECT_LT(mth_GetDistance(3, P, foot), tol) << i;
    }
    mda_FreeEntity(0, fit);
}

TEST_F(FitLoopTest, ParametersThatDoNotIncreaseAreReported) {
    RunPtr run = RunOf(Bezier(), Even(8));
    run->fit_parms[5] = run->fit_parms[4];
    const int posted = Posted();
    gdx_nurb_curve* fit = nullptr;
    EXPECT_EQ(Fit(ModelBezier(), run.get(), 10, 0.001, &fit), GDX_COINPNTS);
    EXPECT_EQ(fit, nullptr);
    EXPECT_EQ(Posted(), posted + 1);
}
}  // namespace
