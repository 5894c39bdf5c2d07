// Least-squares NURBS surfaces through point grids.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfconv.h"
#include "kxelib/gdx/tests/surface_fixture.h"
#include "kxelib/mth/mth.h"

namespace {
// Both helpers feed the fitting calls. Grid returns xyz triples with u running fastest, so point
// (i, j) starts at 3 * (j * nu + i), and the tests pass that array on with the u count before the
// v count.
class SurfaceFittingTest : public SurfaceFixture {
  protected:
    // Points of s at every pair of the lists, u fastest.
    static std::vector<double> Grid(const gdx_nurb_surf* s, const std::vector<double>& u,
                                    const std::vector<double>& v) {
        std::vector<double> pts(3 * u.size() * v.size());
        EXPECT_EQ(gdx__GetNurbSurfGridPoints(GDX_GRID_U_FASTEST, s, u.data(), int(u.size()),
                                             v.data(), int(v.size()), pts.data()),
                  0);
        return pts;
    }
    static std::vector<double> Even(double a, double b, int n) {
        std::vector<double> t(n);
        // The last value is set to b itself, because a + i * (b - a) / (n - 1) can round to just
        // past b and the grid call refuses parameters outside the bounds. It also lets n = 1 yield
        // b without dividing by zero.
        for (int i = 0; i < n; ++i) t[i] = i == n - 1 ? b : a + i * (b - a) / (n - 1);
        return t;
    }
};

// Points of a surface at its own parameters, fitted with its own knots, give that surface back.
TEST_F(SurfaceFittingTest, PointsOfASplineSpaceAreFittedExactly) {
    // The lock has to outlast the fit, since ku and kv below point straight into the locked
    // record.
    LockedSurf w(Wavy(false));
    const gdx_nurb_surf* s = w.surf();
    // The ranges are those of Wavy, [0, 1] in u and [1, 3] in v.
    std::vector<double> u = Even(0, 1, 17), v = Even(1, 3, 21);
    const std::vector<double> pts = Grid(s, u, v);
    double *pu = u.data(), *pv = v.data(), *ku = s->u_knots, *kv = s->v_knots;
    gdx_nurb_surf* fit = nullptr;
    // The counts 4 and 5 and the orders 3 and 4 repeat those of the source, so its 4 + 3 = 7 and 5
    // + 4 = 9 knots fit the request.
    ASSERT_EQ(gdx_LeastSquaresNurbSurf(0, pts.data(), model_, 17, 21, &pu, &pv, 1, &ku, &kv, 1, 4,
                                       5, 3, 4, &fit),
              0);
    GdxSurfPtr hold(fit);
    // A row holds 4 points of 4 coordinates, hence 16 numbers. All weights are 1 here, so stored
    // and Cartesian coordinates agree.
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(fit->ctrl_pts[j][i], s->ctrl_pts[j][i], 1e-12) << j << " " << i;
    EXPECT_EQ(fit->u_closed, 0);
    EXPECT_EQ(fit->u_bounds[1], 1.0);
    EXPECT_EQ(fit->v_bounds[0], 1.0);
}

TEST_F(SurfaceFittingTest, ComputedParametersAndKnotsGoToTheCaller) {
    // Points around a cylinder: the fit closes in u because its end points are the data ends.
    GDX_OUT out{};
    const double ref[3] = {1, 0, 0}, c[3] = {0, 0, 0}, top[3] = {0, 0, 2};
    ASSERT_EQ(gdx__CylinderToNurbSurf(0, model_, ref, 1.0, c, top, &out), 0);
    GdxSurfPtr cyl(static_cast<gdx_nurb_surf*>(out.entity));
    const std::vector<double> pts = Grid(cyl.get(), Even(0, 1, 40), Even(0, 1, 8));
    // Null pointers together with the 0 flags below ask for computed parameters and knots. The
    // call stores newly allocated arrays in these four variables.
    double *pu = nullptr, *pv = nullptr, *ku = nullptr, *kv = nullptr;
    gdx_nurb_surf* fit = nullptr;
    ASSERT_EQ(gdx_LeastSquaresNurbSurf(0, pts.data(), model_, 40, 8, &pu, &pv, 0, &ku, &kv, 0, 12,
                                       2, 4, 2, &fit),
              0);
    GdxSurfPtr hold(fit);
    ASSERT_NE(pu, nullptr);
    ASSERT_NE(kv, nullptr);
    EXPECT_EQ(pu[0], 0.0);
    EXPECT_EQ(pu[39], 1.0);
    // Every row is the same circle: the parameters are its chord lengths, cumulated.
    std::vector<double> chord(40, 0.0);
    for (int k = 1; k < 40; ++k)
        chord[k] = chord[k - 1] + mth_GetDistance(3, &pts[3 * (k - 1)], &pts[3 * k]);
    for (int k = 0; k < 40; ++k) EXPECT_NEAR(pu[k], chord[k] / chord[39], 1e-14) << k;
    // Twelve control points of order 4 need 16 knots. Four at each end leave 8 inside, which cut
    // [0, 1] into 9 equal spans, so the first inner knot is 1/9.
    EXPECT_EQ(ku[4], 1.0 / 9);
    EXPECT_EQ(fit->u_closed, 1);
    EXPECT_EQ(fit->v_closed, 0);
    // Two control points in v: the rows are the fitted first and last data rows.
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(fit->ctrl_pts[1][4 * i + 2], 2.0, 1e-12);
    // The 51 samples mostly fall between the 40 data columns and at mid-height, so this measures
    // how far the fit strays from the unit circle where no data point holds it.
    double worst = 0.0;
    for (int i = 0; i <= 50; ++i) {
        double p[3];
        ASSERT_EQ(gdx_EvalNurbSurfPnt(GDX_EVAL_NORMALISED, fit, i / 50.0, 0.5, p), 0);
        worst = std::max(worst, std::fabs(std::hypot(p[0], p[1]) - 1.0));
    }
    EXPECT_LT(worst, 1e-3);
    // The computed arrays are separate from the surface that hold releases, so they are freed
    // here.
    for (double* a : {pu, pv, ku, kv}) std::free(a);
}

TEST_F(SurfaceFittingTest, BadCountsAndEmptyGridsAreRefused) {
    LockedSurf w(Wavy(false));
    struct Case {
        int nu, ncu, u_order;
        KXX_CODE rc;
    };
    // The rows bracket the limits: 8 points in u are refused where 9 pass, and 32 control points
    // of order 32 are refused where 31 of order 31 pass. The last row has fewer control points
    // than its order, 4 against 5.
    for (const Case& c :
         {Case{8, 4, 4, GDX_BADDATA}, Case{9, 4, 4, 0}, Case{40, 32, 32, GDX_BADDATA},
          Case{40, 31, 31, 0}, Case{12, 4, 5, GDX_BADDATA}}) {
        const std::vector<double> pts = Grid(w.surf(), Even(0, 1, c.nu), Even(1, 3, 9));
        double *pu = nullptr, *pv = nullptr, *ku = nullptr, *kv = nullptr;
        gdx_nurb_surf* fit = nullptr;
        EXPECT_EQ(gdx_LeastSquaresNurbSurf(0, pts.data(), model_, c.nu, 9, &pu, &pv, -1, &ku, &kv,
                                           2, c.ncu, 4, c.u_order, 3, &fit),
                  c.rc)
            << c.nu << " " << c.ncu << " " << c.u_order;
        GdxSurfPtr hold(fit);
        EXPECT_EQ(fit == nullptr, c.rc != 0);
    }
    // All 100 points coincide, so every chord between neighbours has length zero and offers
    // nothing to space parameters by. The answer is GDX_DEGEN_PARM, not GDX_BADDATA, and fit stays
    // null.
    const std::vector<double> same(3 * 10 * 10, 1.5);
    double *pu = nullptr, *pv = nullptr, *ku = nullptr, *kv = nullptr;
    gdx_nurb_surf* fit = nullptr;
    EXPECT_EQ(gdx_LeastSquaresNurbSurf(0, same.data(), model_, 10, 10, &pu, &pv, -1, &ku, &kv, 2, 4,
                                       4, 4, 4, &fit),
              GDX_DEGEN_PARM);
    EXPECT_EQ(fit, nullptr);
}
}  // namespace
