// Interpolation through points and least-squares fits: exact where the data allow, within their
// error elsewhere, and the refusals of bad data.
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/tests/curve_fixture.h"
#include "kxelib/mth/mth.h"

namespace {

// Fits are checked from two sides: by evaluation at known parameters where the data determine the
// curve, and by projecting the data onto the curve where it is only approximated. The library
// hands each curve back through an out pointer. A test then frees it, or MaxDistance enters it in
// the model.
class CurveFittingTest : public CurveTest {
  protected:
    // The angle steps grow (0.45, 0.55, 0.65, ...), so the points are unevenly spaced and
    // chord-length parameters differ from uniform ones. No two points coincide.
    static std::vector<double> Helix(int n) {
        std::vector<double> q;
        for (int i = 0; i < n; ++i) {
            const double a = 0.4 * i + 0.05 * i * i;
            q.insert(q.end(), {std::cos(a), std::sin(a), 0.1 * a});
        }
        return q;
    }
    // Largest distance of points from the curve (by projection).
    double MaxDistance(gdx_nurb_curve* c, const std::vector<double>& pts, int dim = 3) {
        // Projection takes a handle, so the curve is entered in the model first. Callers do not
        // free it afterwards, unlike curves that were never entered.
        MDA_PTR ptr = 0;
        EXPECT_EQ(mda_CreateEntity(0, c, &ptr), 0);
        double worst = 0;
        for (std::size_t i = 0; i < pts.size() / dim; ++i) {
            // With dim 2 the points lie two doubles apart and z is filled with 0, because the
            // projection works on three coordinates.
            double p[3] = {pts[dim * i], pts[dim * i + 1], dim == 3 ? pts[dim * i + 2] : 0.0};
            double foot[3], parm;
            EXPECT_EQ(gdx_ProjectPointCurve(GDX_PROJ_COARSE, ptr, p, 0, 20, foot, &parm), 0);
            worst = std::max(worst, std::sqrt(mth_GetSquaredDistance(3, p, foot)));
        }
        return worst;
    }
};

TEST_F(CurveFittingTest, InterpolationPassesThroughEveryPoint) {
    const std::vector<double> q = Helix(12);
    for (int order : {2, 3, 4, 6}) {
        SCOPED_TRACE(order);
        gdx_nurb_curve* c = nullptr;
        // Plane mode 1 keeps the helix's z, which is compared below; mode 0 clears z at order 3,
        // as the next test shows.
        ASSERT_EQ(gdx_NurbCurveThruNPoints(0, model_, q.data(), 12, order, nullptr, nullptr, 1,
                                           1e-6, &c),
                  0);
        ASSERT_NE(c, nullptr);
        // Interpolation spends one control point on each data point, whatever the order.
        EXPECT_EQ(c->num_of_ctrl_pts, 12);
        // The chord-length parameters are where the points lie.
        double t = 0, total = 0;
        // The total length is needed before the first parameter can be formed, as the parameters
        // are normalized to [0, 1].
        for (int i = 1; i < 12; ++i) total += mth_GetDistance(3, &q[3 * i - 3], &q[3 * i]);
        for (int i = 0; i < 12; ++i) {
            if (i > 0) t += mth_GetDistance(3, &q[3 * i - 3], &q[3 * i]);
            double p[3];
            // The last point is evaluated at 1.0 itself, so the rounding of t / total cannot move
            // it off the end of the curve.
            ASSERT_EQ(gdx__EvalNurbCurveDerivs(0, c, i == 11 ? 1.0 : t / total, 0, p), 0);
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], q[3 * i + k], 1e-12) << i;
        }
        mda_FreeEntity(0, c);
    }
}

TEST_F(CurveFittingTest, InterpolationFormsAndRefusals) {
    gdx_nurb_curve* c = nullptr;
    const std::vector<double> two{0, 0, 5, 3, 4, 5};
    ASSERT_EQ(gdx_NurbCurveThruNPoints(0, model_, two.data(), 2, 2, nullptr, nullptr, 0, 1e-6, &c),
              0);
    EXPECT_EQ(c->type, GDX_NURB_LINE);
    // The points are 5 apart (3, 4, 0), yet the knots end at 1: the parameter range does not
    // follow the length.
    EXPECT_EQ(std::vector<double>(c->knots, c->knots + 4), (std::vector<double>{0, 0, 1, 1}));
    EXPECT_EQ(c->ctrl_pts[2], 5.0);  // order 2 keeps z in plane mode 0
    mda_FreeEntity(0, c);
    const std::vector<double> bez{0, 0, 1, 1, 1, 1, 2, 0, 1};
    ASSERT_EQ(gdx_NurbCurveThruNPoints(0, model_, bez.data(), 3, 3, nullptr, nullptr, 0, 1e-6, &c),
              0);
    // Three points at order 3 give 3 + 3 = 6 knots, all of them end knots: a single Bezier span.
    EXPECT_EQ(c->num_of_knots, 6);
    // Control points take four doubles each, so index 6 is the z of the second one; the data had z
    // = 1 there.
    EXPECT_EQ(c->ctrl_pts[6], 0.0);  // z cleared in plane mode 0
    mda_FreeEntity(0, c);
    // The first and last points coincide, which marks the curve closed and is not refused as
    // duplicate data.
    const std::vector<double> loop{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0};
    ASSERT_EQ(gdx_NurbCurveThruNPoints(0, model_, loop.data(), 4, 3, nullptr, nullptr, 2, 1e-6, &c),
              0);
    EXPECT_EQ(c->closed, 1);
    EXPECT_EQ(c->xy_planar, 1);
    mda_FreeEntity(0, c);
    // Three copies of one point have chord length 0, so no parameters can be formed from them.
    const std::vector<double> same{1, 1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(gdx_NurbCurveThruNPoints(0, model_, same.data(), 3, 3, nullptr, nullptr, 1, 1e-6, &c),
              GDX_BADDATA);
    // Until this call c still held the address of the curve freed above, so null shows that a
    // refusal clears the out pointer.
    EXPECT_EQ(c, nullptr);
    // Order 4 needs at least four points and only three are given.
    EXPECT_EQ(gdx_NurbCurveThruNPoints(0, model_, bez.data(), 3, 4, nullptr, nullptr, 1, 1e-6, &c),
              GDX_BADDATA);
    for (int order : {1, 0, -3}) {  // no curve of such an order
        SCOPED_TRACE(order);
        EXPECT_EQ(gdx_NurbCurveThruNPoints(0, model_, bez.data(), 3, order, nullptr, nullptr, 1,
                                           1e-6, &c),
                  GDX_BADDATA);
        EXPECT_EQ(c, nullptr);
    }
}

TEST_F(CurveFittingTest, LeastSquaresReproducesARepresentableCurve) {
    // Samples of a cubic with knots 0, 0.5, 1 fitted with the same knots give it back.
    gdx_nurb_curve* src = NurbsInMemory(3, {0, 0, 0, 0, 0.5, 1, 1, 1, 1},
                                        {0, 0, 0, 1, 1, 2, 0, 1, 2, -1, 1, 1, 3, 1, 0, 1, 4, 0, 2, 1});
    std::vector<double> pts, parms;
    for (int i = 0; i <= 30; ++i) {
        double p[3];
        gdx__EvalNurbCurveDerivs(0, src, i / 30.0, 0, p);
        pts.insert(pts.end(), p, p + 3);
        parms.push_back(i / 30.0);
    }
    double* t = parms.data();
    double* U = src->knots;
    gdx_nurb_curve* fit = nullptr;
    // The flags of 1 after &t and &U say that the caller supplies parameters and knots. Five
    // control points at order 4 need 5 + 4 = 9 knots, the number the source has.
    ASSERT_EQ(gdx_LeastSquaresNurbCurve(0, pts.data(), 31, 3, &t, 1, &U, 1, nullptr, 0, 5, 4, 1e-9,
                                        model_, &fit),
              0);
    // The 20 doubles are 5 control points of x, y, z and w. The 31 samples lie on a curve of the
    // fitted form, so the residual can reach zero and the solution is the source itself.
    for (int i = 0; i < 20; ++i) EXPECT_NEAR(fit->ctrl_pts[i], src->ctrl_pts[i], 1e-12) << i;
    mda_FreeEntity(0, fit);
    mda_FreeEntity(0, src);
}

TEST_F(CurveFittingTest, LeastSquaresStaysNearTheDataAndHandsOutItsArrays) {
    // Half a circle of radius 2 from (2, 0, 0) to (-2, 0, 0). A polynomial curve cannot follow it
    // exactly, hence the distance bound below instead of equality.
    std::vector<double> pts;
    for (int i = 0; i <= 100; ++i) {
        const double a = std::numbers::pi * i / 100;
        pts.insert(pts.end(), {2 * std::cos(a), 2 * std::sin(a), 0});
    }
    for (int options : {0, static_cast<int>(GDX_FIT_AVERAGED_KNOTS)}) {
        SCOPED_TRACE(options);
        // With flags of 0 the function allocates both arrays and hands them to the caller, who
        // releases them with std::free and not with mda_FreeEntity.
        double *t = nullptr, *U = nullptr;
        gdx_nurb_curve* fit = nullptr;
        ASSERT_EQ(gdx_LeastSquaresNurbCurve(options, pts.data(), 101, 3, &t, 0, &U, 0, nullptr, 0,
                                            12, 4, 1e-9, model_, &fit),
                  0);
        ASSERT_NE(t, nullptr);
        ASSERT_NE(U, nullptr);
        EXPECT_EQ(fit->xy_planar, 1);
        // The z of the sixth control point, exactly 0 and not merely small, since the data are
        // planar.
        EXPECT_EQ(fit->ctrl_pts[4 * 5 + 2], 0.0);
        EXPECT_EQ(fit->ctrl_pts[0], 2.0);  // the ends are interpolated
        EXPECT_LT(MaxDistance(fit, pts), 1e-4);
        std::free(t);
        std::free(U);
    }
}

TEST_F(CurveFittingTest, LeastSquaresRefusalsAndAveragedKnots) {
    const std::vector<double> q = Helix(8);
    double *t = nullptr, *U = nullptr;
    gdx_nurb_curve* fit = nullptr;
    // Eight control points for eight points are refused here; that case belongs to interpolation.
    EXPECT_EQ(gdx_LeastSquaresNurbCurve(0, q.data(), 8, 3, &t, -1, &U, -1, nullptr, 0, 8, 4, 1e-9,
                                        model_, &fit),
              GDX_BADDATA);
    std::vector<double> dup = q;
    // Point 3 (doubles 9 to 11) becomes a copy of point 2 (doubles 6 to 8). Coincident neighbours
    // have an error code of their own, apart from GDX_BADDATA.
    for (int k = 0; k < 3; ++k) dup[9 + k] = dup[6 + k];
    EXPECT_EQ(gdx_LeastSquaresNurbCurve(0, dup.data(), 8, 3, &t, -1, &U, -1, nullptr, 0, 5, 4, 1e-9,
                                        model_, &fit),
              GDX_COINPNTS);
    EXPECT_EQ(fit, nullptr);
    // The uniform cubic option contradicts order 3, as a cubic has order 4.
    EXPECT_EQ(gdx_LeastSquaresNurbCurve(GDX_FIT_UNIFORM_CUBIC, q.data(), 8, 3, &t, -1, &U, -1,
                                        nullptr, 0, 5, 3, 1e-9, model_, &fit),
              GDX_BADDATA);
    // Points of another size than 2 or 3 doubles, with and without end derivatives.
    const double ends[6] = {1, 0, 0, 1, 0, 0};
    // 48 doubles cover 12 points of the largest size tried, 4. The values k + sin(k) keep
    // increasing, so no points coincide and only the size can be the reason for the refusal.
    std::vector<double> many;
    for (int k = 0; k < 48; ++k) many.push_back(k + std::sin(k));
    for (int dim : {1, 4, 0, -2}) {
        for (int condition : {0, 1}) {
            // The trace number joins both loop variables: 41 is size 4 with one end derivative,
            // -19 is size -2 with one.
            SCOPED_TRACE(dim * 10 + condition);
            EXPECT_EQ(gdx_LeastSquaresNurbCurve(0, many.data(), 12, dim, &t, -1, &U, -1, ends,
                                                condition, 4, 2, 1e-9, model_, &fit),
                      GDX_BADDATA);
            EXPECT_EQ(fit, nullptr);
        }
    }
    // q = 10, p = 3, c = 6 on k / 9: interior knots 10/27 and 17/27.
    std::vector<double> parms;
    for (int k = 0; k < 10; ++k) parms.push_back(k / 9.0);
    double knots[10];
    // Six control points at degree 3 have 10 knots: four at each end, and knots[4] and knots[5]
    // inside. 10/27 lies between the parameters 3/9 and 4/9, 17/27 between 5/9 and 6/9, symmetric
    // about 1/2.
    ASSERT_EQ(gdx__LeastSquaresKnotVector(0, parms.data(), 10, 10, 3, knots), 0);
    EXPECT_NEAR(knots[4], 10.0 / 27, 1e-15);
    EXPECT_NEAR(knots[5], 17.0 / 27, 1e-15);
    // 16 knots at degree 3 mean 16 - 4 = 12 control points, more than the 10 points can determine.
    EXPECT_EQ(gdx__LeastSquaresKnotVector(0, parms.data(), 10, 16, 3, knots), GDX_BADDATA);
}

TEST_F(CurveFittingTest, EndDerivativesAreMet) {
    std::vector<double> pts;
    for (int i = 0; i <= 40; ++i) {
        const double a = 0.5 * std::numbers::pi * i / 40;
        pts.insert(pts.end(), {std::cos(a), std::sin(a), 0.2 * a});
    }
    // One Bezier span with the start derivative given: P1 - P0 = D0 / 3.
    const double d0[3] = {0.3, 1.2, 0.1};
    double *t = nullptr, *U = nullptr;
    gdx_nurb_curve* fit = nullptr;
    ASSERT_EQ(gdx_LeastSquaresNurbCurve(0, pts.data(), 41, 3, &t, -1, &U, -1, d0, 1, 4, 4, 1e-9,
                                        model_, &fit),
              0);
    // The given derivative is not the direction of the data, which start along (0, 1, 0.2), so
    // this holds only if the constraint takes precedence over the fit.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(fit->ctrl_pts[4 + k] - fit->ctrl_pts[k], d0[k] / 3, 1e-12);
    mda_FreeEntity(0, fit);
    // Both ends: the fitted curve has the given first derivatives there.
    // The curve's own end derivatives for parameters on [0, 1] by chord length.
    double L = 0;
    for (int i = 1; i <= 40; ++i) L += mth_GetDistance(3, &pts[3 * i - 3], &pts[3 * i]);
    // The helix has speed sqrt(1 + 0.2 * 0.2) = sqrt(1.04) per radian, so s is the angle covered
    // per unit of parameter, about pi / 2. Multiplying it by the tangents (0, 1, 0.2) at angle 0
    // and (-1, 0, 0.2) at pi / 2 gives d.
    const double s = L / std::sqrt(1.04);
    const double d[6] = {0, s, 0.2 * s, -s, 0, 0.2 * s};
    ASSERT_EQ(gdx_LeastSquaresNurbCurve(0, pts.data(), 41, 3, &t, -1, &U, -1, d, 2, 8, 4, 1e-9,
                                        model_, &fit),
              0);
    double a[6], b[6];
    // With one derivative asked for, the result is six doubles: the point in 0 to 2, the first
    // derivative in 3 to 5.
    ASSERT_EQ(gdx__EvalNurbCurveDerivs(0, fit, fit->bounds[0], 1, a), 0);
    ASSERT_EQ(gdx__EvalNurbCurveDerivs(0, fit, fit->bounds[1], 1, b), 0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(a[3 + k], d[k], 1e-9);
        EXPECT_NEAR(b[3 + k], d[3 + k], 1e-9);
        EXPECT_NEAR(a[k], pts[k], 1e-12);
        // Index 120 is 3 * 40, the last of the 41 points: the ends stay interpolated when
        // derivatives are given as well.
        EXPECT_NEAR(b[k], pts[120 + k], 1e-12);
    }
    EXPECT_LT(MaxDistance(fit, pts), 1e-4);
    // Too few control points or points for the constraints.
    EXPECT_EQ(gdx_LeastSquaresNurbCurve(0, pts.data(), 41, 3, &t, -1, &U, -1, d, 2, 4, 4, 1e-9,
                                        model_, &fit),
              GDX_BADDATA);
    // Only the first 14 points are passed; the same eight control points were accepted with all
    // 41.
    EXPECT_EQ(gdx_LeastSquaresNurbCurve(0, pts.data(), 14, 3, &t, -1, &U, -1, d, 2, 8, 4, 1e-9,
                                        model_, &fit),
              GDX_BADDATA);
}

}  // namespace
