// Cubic interpolation through points with end derivatives: the curve passes through every point
// at its parameter and leaves and arrives with the given derivatives.
#include <cstdlib>

#include "curve_fixture.h"
#include "kxelib/gdx/gdx_curvetools.h"

using CubicInterpolationTest = CurveTest;

// Fits cubic curves through point lists with prescribed end derivatives and evaluates them at the
// interpolation parameters. The tests cover parameters that are computed and handed back, computed
// and not wanted, or supplied by the caller. They also check the parameter range, the planar and
// closed flags, and the refusal of input that gives no usable parameters.
TEST_F(CubicInterpolationTest, PassesThroughThePointsWithTheEndDerivatives) {
    struct Case {
        const char* name;
        std::vector<double> points;
        double d0[3], dn[3];
        int options;
    } cases[] = {
        {"two points", {0, 0, 0, 3, 4, 0}, {3, 4, 0}, {3, 4, 0}, 0},
        {"three points", {0, 0, 0, 1, 1, 0.5, 2, 0, 1}, {1, 0, 0}, {0, -1, 0}, 0},
        {"four points", {0, 0, 0, 1, 2, 0, 3, 2, 0, 4, 0, 0}, {0, 1, 0}, {1, -1, 0}, 0},
        {"seven points in space",
         {0, 0, 0, 1, 1, 1, 2, 0, 2, 3, -1, 1, 4, 0, 0, 5, 2, 1, 6, 1, 3},
         {1, 1, 0},
         {0, 0, 1},
         1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const int n = static_cast<int>(k.points.size() / 3);
        // Passed in as null, this receives an array allocated by the interpolator with one
        // parameter per point; the test releases it with std::free.
        double* parms = nullptr;
        MDA_PTR curve = 0;
        ASSERT_EQ(gdx_CubicSplineCurvWithEndDers(k.options, model_, k.points.data(), n, &parms, 0,
                                                 k.d0, k.dn, 1e-6, &curve),
                  0);
        ASSERT_NE(parms, nullptr);
        for (int i = 0; i < n; ++i) {
            const auto d = Eval(curve, parms[i], 1);
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(d.v[0][c], k.points[3 * i + c], 1e-12) << i;
            // The extra loop conditions limit the derivative checks to the first and the last
            // point; inner points are checked for position only.
            for (int c = 0; c < 3 && i == 0; ++c) EXPECT_NEAR(d.v[1][c], k.d0[c], 1e-12);
            for (int c = 0; c < 3 && i == n - 1; ++c) EXPECT_NEAR(d.v[1][c], k.dn[c], 1e-12);
        }
        double range[2];
        ASSERT_EQ(gdx_GetCurvePBounds(0, curve, range), 0);
        EXPECT_EQ(range[0], 0.0);
        // Option bit 1 makes the parameter run over the summed chord lengths; without it the range
        // is [0, 1]. The two-point case therefore ends at 1, although its chord is 5 long.
        if (k.options & 1) {
            double total = 0.0;
            for (int i = 1; i < n; ++i)
                total += std::hypot(k.points[3 * i] - k.points[3 * i - 3],
                                    k.points[3 * i + 1] - k.points[3 * i - 2],
                                    k.points[3 * i + 2] - k.points[3 * i - 1]);
            EXPECT_NEAR(range[1], total, 1e-12);
        } else {
            EXPECT_EQ(range[1], 1.0);
        }
        std::free(parms);
    }
}

TEST_F(CubicInterpolationTest, TwoPointsWithTheChordAsDerivativeMakeAUniformLine) {
    // The chord from (1, 1) to (4, 5) is (3, 4). With that derivative at both ends over a unit
    // range the cubic and quadratic terms cancel, leaving x = 1 + 3t and y = 1 + 4t, for example
    // (2.5, 3) at t = 0.5.
    const double pts[6] = {1, 1, 0, 4, 5, 0}, d[3] = {3, 4, 0};
    MDA_PTR curve = 0;
    ASSERT_EQ(gdx_CubicSplineCurvWithEndDers(0, model_, pts, 2, nullptr, -1, d, d, 1e-6, &curve),
              0);
    for (double t : {0.1, 0.5, 0.77}) {
        const auto e = Eval(curve, t, 1);
        EXPECT_NEAR(e.v[0][0], 1 + 3 * t, 1e-14);
        EXPECT_NEAR(e.v[0][1], 1 + 4 * t, 1e-14);
    }
}

TEST_F(CubicInterpolationTest, FlagsParametersAndRefusals) {
    // In z = 0: xy-planar with normal (0, 0, 1) and z = 0 everywhere, whatever the derivatives.
    const std::vector<double> square = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0};
    // The z parts of 5 would lift the control points next to the ends out of the plane if they
    // were used, which the z check below would catch.
    const double up[3] = {1, 0, 5}, back[3] = {0, -1, 5};
    MDA_PTR curve = 0;
    ASSERT_EQ(gdx_CubicSplineCurvWithEndDers(0x20000, model_, square.data(), 5, nullptr, -1, up,
                                             back, 1e-6, &curve),
              0);
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, curve, &e), 0);  // left locked: the lock is counted
    auto* c = static_cast<gdx_nurb_curve*>(e);
    EXPECT_EQ(c->xy_planar, 1);
    EXPECT_EQ(c->plane_normal[2], 1.0);
    EXPECT_EQ(c->closed, 1);
    // Five points and two end derivatives give seven conditions, hence seven control points; a
    // cubic then needs 7 + 3 + 1 = 11 knots.
    EXPECT_EQ(c->num_of_ctrl_pts, 7);
    EXPECT_EQ(c->num_of_knots, 11);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(c->ctrl_pts[4 * i + 2], 0.0);
    // One unlock matches the lock taken above, the other the lock the interpolator left on the
    // curve.
    mda_UnlockEntity(0, curve);
    mda_UnlockEntity(0, curve);

    // A repeated point: refused with computed parameters, taken with given ones.
    const std::vector<double> twice = {0, 0, 0, 1, 0, 0, 1, 0, 0, 2, 1, 0};
    EXPECT_EQ(gdx_CubicSplineCurvWithEndDers(0, model_, twice.data(), 4, nullptr, -1, up, back,
                                             1e-6, &curve),
              GDX_COINPNTS);
    // With distinct parameters the repeated point is no obstacle, as no spacing has to come from
    // its zero chord. The array is on the stack, so nothing is freed here.
    double given[4] = {0, 1, 2, 3};
    double* g = given;
    ASSERT_EQ(
        gdx_CubicSplineCurvWithEndDers(0, model_, twice.data(), 4, &g, 1, up, back, 1e-6, &curve),
        0);
    // Parameter 2 belongs to the third point, the second copy of (1, 0, 0).
    const auto at = Eval(curve, 2.0, 0);
    EXPECT_NEAR(at.v[0][0], 1.0, 1e-12);
    // A single point leaves no interval to span and is refused as bad data.
    EXPECT_EQ(gdx_CubicSplineCurvWithEndDers(0, model_, twice.data(), 1, nullptr, -1, up, back,
                                             1e-6, &curve),
              GDX_BADDATA);
}
