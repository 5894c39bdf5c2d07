#include <cmath>
#include <vector>

#include "kxelib/gdx/tests/parmspace_fixture.h"

namespace {
// Runs of a quadratic curve lying in the patch S(u, v) = (2u, 3v, 0) over [0, 1] x [0, 1], so that
// the point of the curve at t has (u, v) = (x / 2, y / 3); the run's fit parameters are its t.
class NurbsResampleTest : public ParmSpaceTest {
  protected:
    void SetUp() override {
        ParmSpaceTest::SetUp();
        patch_ = NurbSurf(1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}, 2, 2,
                          {0, 0, 0, 1, 2, 0, 0, 1, 0, 3, 0, 1, 2, 3, 0, 1}, false);
    }
    gdx_nurb_curve* Curve(double z) {
        return Owned(2, {0, 0, 0, 1, 1, 1}, {0.2, 0.3, z, 1, 1.0, 2.8, z, 1, 1.8, 0.6, z, 1});
    }
    RunPtr RunOf(const gdx_nurb_curve* c, int n) {
        gdx_parm_run* r = nullptr;
        EXPECT_EQ(gdx__NewParmRun(n, &r), 0);
        for (int i = 0; i < n; ++i) {
            const double t = double(i) / (n - 1);
            double p[3];
            gdx__EvalNurbCurveDerivs(0, c, t, 0, p);
            r->crv_parms[i] = r->fit_parms[i] = t;
            r->uv_pnts[2 * i] = p[0] / 2, r->uv_pnts[2 * i + 1] = p[1] / 3;
            r->model_pnts[3 * i] = p[0], r->model_pnts[3 * i + 1] = p[1];
            r->model_pnts[3 * i + 2] = 0;
        }
        return RunPtr(r);
    }
    // Every point's (u, v) and model point are those of the curve at its t, and the fit
    // parameters are the normalised chord lengths of the (u, v) polygon.
    void ExpectOnCurve(const gdx_nurb_curve* c, const gdx_parm_run* r) {
        const int n = r->num_of_pnts;
        double total = 0.0;
        for (int i = 1; i < n; ++i)
            total += mth_GetDistance(2, r->uv_pnts + 2 * (i - 1), r->uv_pnts + 2 * i);
        double length = 0.0;
        for (int i = 0; i < n; ++i) {
            if (i > 0) {
                EXPECT_GT(r->crv_parms[i], r->crv_parms[i - 1]) << i;
                length += mth_GetDistance(2, r->uv_pnts + 2 * (i - 1), r->uv_pnts + 2 * i);
            }
            double p[3];
            gdx__EvalNurbCurveDerivs(0, c, r->crv_parms[i], 0, p);
            EXPECT_NEAR(r->uv_pnts[2 * i], p[0] / 2, 1e-12) << i;
            EXPECT_NEAR(r->uv_pnts[2 * i + 1], p[1] / 3, 1e-12) << i;
            EXPECT_NEAR(r->model_pnts[3 * i], p[0], 1e-12) << i;
            EXPECT_NEAR(r->model_pnts[3 * i + 1], p[1], 1e-12) << i;
            EXPECT_NEAR(r->fit_parms[i], length / total, 1e-14) << i;
        }
        EXPECT_EQ(r->fit_parms[0], 0.0);
        EXPECT_EQ(r->fit_parms[n - 1], 1.0);
    }
    MDA_PTR patch_ = 0;
};

// Cubic knots over [0, 1] with the interior knots given.
std::vector<double> Knots(const std::vector<double>& interior) {
    std::vector<double> k{0, 0, 0, 0};
    k.insert(k.end(), interior.begin(), interior.end());
    k.insert(k.end(), {1, 1, 1, 1});
    return k;
}

TEST_F(NurbsResampleTest, RunsGainMidpointsOrTwoPointsInEveryEmptySpan) {
    // Three spans of these knots lie between two run points of 40 at i / 39.
    const std::vector<double> gaps = Knots({0.05, 0.1, 0.15, 0.2, 0.25, 0.285, 0.3, 0.4, 0.45,
                                            0.465, 0.48, 0.6, 0.65, 0.695, 0.71, 0.9});
    std::vector<double> even_interior;
    for (int k = 1; k <= 16; ++k) even_interior.push_back(k / 17.0);
    const std::vector<double> even = Knots(even_interior);
    struct Case {
        const char* name;
        int n, ncp;
        const std::vector<double>* knots;
        int after;
        std::vector<double> added_t;  // new points of empty spans
    };
    const Case cases[] = {
        {"short run: midpoints", 20, 15, &gaps, 39, {}},
        {"empty spans filled", 40, 20, &gaps, 46,
         {0.2895, 0.2955, 0.4695, 0.4755, 0.6995, 0.7055}},
        {"no empty span: midpoints", 40, 20, &even, 79, {}},
        {"no knots: midpoints", 40, 20, nullptr, 79, {}},
    };
    const gdx_nurb_curve* c = Curve(0);
    LockedSurf surf(patch_);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        RunPtr run = RunOf(c, k.n);
        const std::vector<double> before(run->crv_parms, run->crv_parms + k.n);
        double dev = 0.0;
        ASSERT_EQ(gdx__ModelToParmUtility4(0, c, surf.surf(), run.get(),
                                           k.knots ? k.knots->data() : nullptr, 3, k.ncp, 0,
                                           &dev),
                  0);
        ASSERT_EQ(run->num_of_pnts, k.after);
        ExpectOnCurve(c, run.get());
        EXPECT_LT(dev, 1e-12);
        std::vector<double> added;
        for (int i = 0, j = 0; i < run->num_of_pnts; ++i) {
            if (j < k.n && run->crv_parms[i] == before[j]) {
                ++j;
                continue;
            }
            added.push_back(run->crv_parms[i]);
        }
        if (k.after == 2 * k.n - 1) {
            ASSERT_EQ(added.size(), std::size_t(k.n - 1));
            for (int i = 0; i < k.n - 1; ++i)
                EXPECT_DOUBLE_EQ(added[i], 0.5 * (before[i] + before[i + 1]));
        } else {
            ASSERT_EQ(added.size(), k.added_t.size());
            for (std::size_t i = 0; i < added.size(); ++i)
                EXPECT_NEAR(added[i], k.added_t[i], 1e-15);
        }
    }
}

// The deviation is raised to the distance of the new points from the surface, never lowered.
TEST_F(NurbsResampleTest, TheDeviationOnlyGrows) {
    const gdx_nurb_curve* above = Curve(0.25);
    LockedSurf surf(patch_);
    for (const double given : {0.1, 0.5}) {
        RunPtr run = RunOf(above, 10);
        double dev = given;
        ASSERT_EQ(gdx__ModelToParmUtility4(0, above, surf.surf(), run.get(), nullptr, 3, 6, 0,
                                           &dev),
                  0);
        EXPECT_EQ(run->num_of_pnts, 19);
        EXPECT_NEAR(dev, std::max(given, 0.25), 1e-12);
    }
}

// A run of one point has no pair to put a point between; it is refused and left as it was,
// with or without knots.
TEST_F(NurbsResampleTest, ARunOfOnePointIsRefused) {
    const gdx_nurb_curve* c = Curve(0);
    LockedSurf surf(patch_);
    const std::vector<double> knots = Knots({0.5});
    for (const std::vector<double>* k : {&knots, static_cast<decltype(&knots)>(nullptr)}) {
        RunPtr run = RunOf(c, 1);
        run->crv_parms[0] = run->fit_parms[0] = 0.0;
        run->uv_pnts[0] = run->uv_pnts[1] = 0.1;
        const double* block = run->uv_pnts;
        double dev = 0.25;
        EXPECT_EQ(gdx__ModelToParmUtility4(0, c, surf.surf(), run.get(), k ? k->data() : nullptr,
                                           3, 5, 0, &dev),
                  GDX_BADDATA);
        EXPECT_EQ(run->num_of_pnts, 1);
        EXPECT_EQ(run->uv_pnts, block);
        EXPECT_EQ(run->fit_parms[0], 0.0);
        EXPECT_EQ(dev, 0.25);
    }
}
}  // namespace
