#include <cmath>
#include <vector>

#include "kxelib/gdx/tests/parmspace_fixture.h"

namespace {
// Pieces of parameter-space polylines on a plane whose parameter box is [0, 1] x [0, 1].
class QuadRefitTest : public ParmSpaceTest {
  protected:
    void SetUp() override {
        ParmSpaceTest::SetUp();
        plane_ = PlaneAt({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, 1);
    }
    // The refit of [t0, t1] of the curve, locked for reading until the test ends.
    const gdx_nurb_curve* Refit(MDA_PTR curve, double t0, double t1) {
        MDA_PTR r = 0;
        rc_ = gdx__ParmToModelQuadFitUtility(0, model_, curve, plane_, t0, t1, &r);
        if (rc_ != 0 || r == 0) return nullptr;
        void* e = nullptr;
        EXPECT_EQ(mda_LockEntity(0, r, &e), 0);
        locked_.push_back(r);
        return static_cast<const gdx_nurb_curve*>(e);
    }
    void TearDown() override {
        for (const MDA_PTR r : locked_) {
            mda_UnlockEntity(0, r);
            gdx_DeleteEntity(0, r);
        }
        ParmSpaceTest::TearDown();
    }
    double Range(MDA_PTR curve, int end) {
        double r[2];
        EXPECT_EQ(gdx_GetCurvePBounds(0, curve, r), 0);
        return r[end];
    }
    // The distance from p to the curve (dense sampling, then Newton).
    static double Distance(const gdx_nurb_curve* c, const double* p) {
        double best = 1e300, bt = c->bounds[0];
        for (int i = 0; i <= 400; ++i) {
            const double t = c->bounds[0] + (c->bounds[1] - c->bounds[0]) * i / 400;
            double q[3];
            gdx__EvalNurbCurveDerivs(0, c, t, 0, q);
            const double d = mth_GetDistance(2, p, q);
            if (d < best) best = d, bt = t;
        }
        double t = 0, foot[3];
        const double P[3] = {p[0], p[1], 0};
        gdx__ProjectPtCurveNewton(0, c, P, bt, 20, 1e-14, 1e-14, &t, foot);
        return std::min(best, mth_GetDistance(2, p, foot));
    }
    MDA_PTR plane_ = 0;
    KXX_CODE rc_ = 0;
    std::vector<MDA_PTR> locked_;
};

// The refit interpolates the piece's points by a quadratic (a line for two points) over exactly
// [t0, t1]; coincident points count once.
TEST_F(QuadRefitTest, ThePieceIsInterpolatedOverItsOwnInterval) {
    const double tp = gdx_Tol(PARM_SPACE_PNT_TOL);
    struct Case {
        const char* name;
        std::vector<double> points;
        bool whole;  // the whole curve, else its second segment onwards
        int degree;
        std::vector<double> through;  // (u, v) the refit passes through
    };
    const Case cases[] = {
        {"whole polyline", {0.1, 0.1, 0, 0.4, 0.6, 0, 0.7, 0.3, 0, 0.9, 0.8, 0}, true, 2,
         {0.1, 0.1, 0.4, 0.6, 0.7, 0.3, 0.9, 0.8}},
        {"piece of a polyline", {0.1, 0.1, 0, 0.4, 0.6, 0, 0.7, 0.3, 0, 0.9, 0.8, 0}, false, 2,
         {0.4, 0.6, 0.7, 0.3, 0.9, 0.8}},
        {"two points", {0.2, 0.3, 0, 0.6, 0.9, 0}, true, 1, {0.2, 0.3, 0.6, 0.9}},
        {"points within tp of each other",
         {0.2, 0.3, 0, 0.2 + 0.3 * tp, 0.3, 0, 0.2, 0.3 + 0.5 * tp, 0, 0.6, 0.9, 0}, true, 1,
         {0.2, 0.3, 0.6, 0.9}},
        {"last point within tp of the one before",
         {0.1, 0.1, 0, 0.4, 0.6, 0, 0.7, 0.3, 0, 0.7 + 0.5 * tp, 0.3, 0}, true, 2,
         {0.1, 0.1, 0.4, 0.6, 0.7 + 0.5 * tp, 0.3}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const MDA_PTR pl = Polyline(k.points);
        const double r0 = Range(pl, 0), r1 = Range(pl, 1);
        const double t0 = k.whole ? r0 : r0 + (r1 - r0) / (k.points.size() / 3 - 1);
        const gdx_nurb_curve* c = Refit(pl, t0, r1);
        ASSERT_NE(c, nullptr) << rc_;
        EXPECT_EQ(c->degree, k.degree);
        EXPECT_EQ(c->num_of_ctrl_pts, int(k.through.size() / 2));
        EXPECT_EQ(c->bounds[0], t0);
        EXPECT_EQ(c->bounds[1], r1);
        EXPECT_EQ(c->knots[0], t0);
        EXPECT_EQ(c->knots[c->num_of_knots - 1], r1);
        for (std::size_t i = 0; i < k.through.size(); i += 2)
            EXPECT_LT(Distance(c, &k.through[i]), 1e-12) << i / 2;
        double end[3];
        gdx__EvalNurbCurveDerivs(0, c, r1, 0, end);
        EXPECT_NEAR(end[0], k.through[k.through.size() - 2], 1e-14);
        EXPECT_NEAR(end[1], k.through.back(), 1e-14);
    }
}

// Three points whose quadratic interpolant leaves the box across u = 0 between them: its middle
// control point is raised by 1.01 |E| / w (E the extremum of the arc at s, w = 2 s (1 - s)), or
// put onto u = 0 when a neighbour lies on it.
TEST_F(QuadRefitTest, InteriorControlPointsArePulledBackTowardsTheBox) {
    const double tp = gdx_Tol(PARM_SPACE_PNT_TOL);
    struct Case {
        const char* name;
        std::vector<double> points;
        bool onto_bound;
    };
    const Case cases[] = {
        {"symmetric in u", {0.5, 0, 0, 0.01, 0.1, 0, 0.5, 1, 0}, false},
        {"neighbour on u = 0", {0, 0, 0, 0.005, 0.3, 0, 0.5, 1, 0}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The plain interpolant, as the refit makes it before the correction.
        gdx_nurb_curve* plain = nullptr;
        ASSERT_EQ(gdx_NurbCurveThruNPoints(0, model_, k.points.data(), 3, 3, nullptr, nullptr, 0,
                                           tp, &plain),
                  0);
        const double pm = plain->ctrl_pts[0], x = plain->ctrl_pts[4], pp = plain->ctrl_pts[8];
        mda_FreeEntity(0, plain);
        ASSERT_LT(x, 0.0);
        const double s = (x - pm) / (2 * x - pm - pp), w = 2 * s * (1 - s);
        const double E = (1 - s) * (1 - s) * pm + w * x + s * s * pp;
        ASSERT_LT(E, 0.0);  // the arc leaves the box
        const double expected = k.onto_bound ? 0.0 : x + 1.01 * std::fabs(E) / w;

        const MDA_PTR pl = Polyline(k.points);
        const gdx_nurb_curve* c = Refit(pl, Range(pl, 0), Range(pl, 1));
        ASSERT_NE(c, nullptr) << rc_;
        ASSERT_EQ(c->num_of_ctrl_pts, 3);
        EXPECT_NEAR(c->ctrl_pts[4], expected, 1e-15);
        EXPECT_EQ(c->ctrl_pts[0], pm);
        EXPECT_EQ(c->ctrl_pts[8], pp);
    }
}

// Points outside the box are brought onto it before the refit, and the refit stays in the box.
TEST_F(QuadRefitTest, PointsOutsideTheBoxAreClampedFirst) {
    const MDA_PTR pl = Polyline({-0.2, 0.5, 0, 0.5, 1.3, 0, 0.9, 0.4, 0});
    const gdx_nurb_curve* c = Refit(pl, Range(pl, 0), Range(pl, 1));
    ASSERT_NE(c, nullptr) << rc_;
    EXPECT_EQ(c->ctrl_pts[0], 0.0);
    EXPECT_EQ(c->ctrl_pts[1], 0.5);
    for (int i = 0; i <= 400; ++i) {
        double p[3];
        gdx__EvalNurbCurveDerivs(0, c, c->bounds[0] + (c->bounds[1] - c->bounds[0]) * i / 400, 0,
                                 p);
        EXPECT_LE(p[1], 1.0) << i;
        EXPECT_GE(p[0], 0.0) << i;
    }
}

// A point that is not a number has no place in the box: the clamp made it a corner of the box,
// and the refit passed through it as though it were the curve's.
TEST_F(QuadRefitTest, PointsThatAreNotNumbersAreRefused) {
    const double nan = std::nan("");
    for (const int at : {0, 1}) {
        SCOPED_TRACE(at);
        std::vector<double> pts{0.1, 0.1, 0, 0.4, 0.6, 0, 0.7, 0.3, 0, 0.9, 0.8, 0};
        pts[3 + at] = nan;
        const MDA_PTR pl = Polyline(pts);
        EXPECT_EQ(Refit(pl, Range(pl, 0), Range(pl, 1)), nullptr);
        EXPECT_EQ(rc_, GDX_BADDATA);
    }
}
}  // namespace
