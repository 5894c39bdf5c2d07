// Splitting a long NURBS curve into polynomial segments: every segment agrees with the curve, and
// the time grows with the number of control points, not with its square.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>
#include <vector>

#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/tests/curve_fixture.h"

namespace {

class LongSplineSegments : public CurveTest {
  protected:
    // A clamped cubic of about n control points on a wave, every 7th interior knot doubled, so
    // that both kinds of run of the split are taken.
    gdx_nurb_curve* Wave(int n) {
        std::vector<double> knots(4, 0.0), pts;
        double t = 0.0;
        for (int i = 1; static_cast<int>(knots.size()) < n; ++i) {
            t += 1.0;
            knots.push_back(t);
            if (i % 7 == 0 && static_cast<int>(knots.size()) < n) knots.push_back(t);
        }
        t += 1.0;
        for (int i = 0; i < 4; ++i) knots.push_back(t);
        const int np = static_cast<int>(knots.size()) - 4;
        for (int i = 0; i < np; ++i)
            pts.insert(pts.end(), {0.5 * i, std::sin(0.3 * i), 0.01 * (i % 5), 1.0});
        return NurbsInMemory(3, knots, pts);
    }
};

TEST_F(LongSplineSegments, SegmentsAgreeWithTheCurve) {
    gdx_nurb_curve* curve = Wave(400);
    const MDA_PTR ptr = Enter(curve);
    GDX_OUT out{};
    ASSERT_EQ(gdx_NurbCurveToParmSpl(0, model_, ptr, 1e-6, &out), 0);
    const auto* spl = static_cast<gdx_spline_curve*>(out.entity);
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, ptr, &e), 0);
    const auto* c = static_cast<const gdx_nurb_curve*>(e);
    // One segment per span.
    int spans = 0;
    for (int k = c->degree; k < c->num_of_ctrl_pts; ++k) spans += c->knots[k + 1] > c->knots[k];
    EXPECT_EQ(spl->nsegs, spans);
    for (int s = 0; s < spl->nsegs; ++s)
        for (double f : {0.0, 0.37, 1.0}) {
            const double t = spl->t[s] + f * (spl->t[s + 1] - spl->t[s]);
            double a[3], b[3];
            ASSERT_EQ(gdx__EvalParmSplDerivs(0, spl, t, 0, a), 0);
            ASSERT_EQ(gdx__EvalNurbCurveDerivs(0, c, t, 0, b), 0);
            for (int d = 0; d < 3; ++d) EXPECT_NEAR(a[d], b[d], 1e-11) << "segment " << s;
        }
    mda_UnlockEntity(0, ptr);
    if (const char* dump = std::getenv("KXE_SPLINE_DUMP")) {
        std::FILE* f = std::fopen(dump, "w");
        for (int s = 0; s < spl->nsegs; ++s) {
            std::fprintf(f, "%a", spl->t[s]);
            for (int k = 0; k < 3 * spl->order; ++k) std::fprintf(f, " %a", spl->xyz_coefs[s][k]);
            std::fprintf(f, "\n");
        }
        std::fclose(f);
    }
    mda_FreeEntity(0, out.entity);
}

TEST_F(LongSplineSegments, TimeGrowsLinearly) {
    // Quadratic growth took half a minute at 40,000 points; linear takes milliseconds. The curve
    // is made by the constructor, as an imported spline is, so that its repairs are timed too.
    // The processor time of a curve four times as long is compared with that of the short one,
    // so that the test holds on a slow machine and under the sanitizers: linear work gives
    // about 4, quadratic 16.
    const auto convert = [&](int n) {
        const gdx_nurb_curve* wave = Wave(n);
        double* knots = nullptr;
        double* ctrl = nullptr;
        Array(nullptr, knots, std::vector<double>(wave->knots, wave->knots + wave->num_of_knots));
        Array(nullptr, ctrl,
              std::vector<double>(wave->ctrl_pts, wave->ctrl_pts + 4 * wave->num_of_ctrl_pts));
        const std::clock_t start = std::clock();
        MDA_PTR ptr = 0;
        EXPECT_EQ(gcr_NurbCurve(0, 0, 0, 3, wave->num_of_ctrl_pts, knots, ctrl, nullptr, model_, &ptr),
                  0);
        mda_FreeEntity(0, const_cast<gdx_nurb_curve*>(wave));
        GDX_OUT out{};
        EXPECT_EQ(gdx_NurbCurveToParmSpl(0, model_, ptr, 1e-6, &out), 0);
        const double seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
        const int nsegs = out.entity ? static_cast<gdx_spline_curve*>(out.entity)->nsegs : 0;
        mda_FreeEntity(0, out.entity);
        return std::pair(seconds, nsegs);
    };
    convert(2500);  // warms the allocator and the caches
    const auto [small, small_segs] = convert(10000);
    const auto [large, large_segs] = convert(40000);
    EXPECT_GT(small_segs, 7500);
    EXPECT_GT(large_segs, 30000);
    EXPECT_LT(large, 8.0 * std::max(small, 1e-2)) << small << " s for 10,000 points, " << large << " s for 40,000";
}

// A last inner knot closer to the end than the knot tolerance: the run of knots at the end is
// not taken into it, short and long curves alike.
TEST_F(LongSplineSegments, AnInnerKnotWithinToleranceOfTheEnd) {
    const double kt = gdx_Tol(KNOT_TOL);
    for (int degree : {1, 3}) {
        for (int inner : {3, 120}) {
            std::vector<double> knots(degree + 1, 0.0), pts;
            for (int i = 1; i < inner; ++i) knots.push_back(i);
            knots.push_back(inner - 0.5 * kt);
            knots.insert(knots.end(), degree + 1, inner);
            const int np = static_cast<int>(knots.size()) - degree - 1;
            for (int i = 0; i < np; ++i) pts.insert(pts.end(), {double(i), double(i % 2), 0.0, 1.0});
            const MDA_PTR ptr = Nurbs(degree, knots, pts);
            GDX_OUT out{};
            ASSERT_EQ(gdx_NurbCurveToParmSpl(0, model_, ptr, 1e-6, &out), 0)
                << "degree " << degree << ", " << inner << " inner knots";
            const auto* spl = static_cast<gdx_spline_curve*>(out.entity);
            EXPECT_EQ(spl->nsegs, inner + 1) << "degree " << degree;
            EXPECT_EQ(spl->t[spl->nsegs], inner);
            void* e = nullptr;
            ASSERT_EQ(mda_LockEntity(0, ptr, &e), 0);
            double a[3], b[3];
            ASSERT_EQ(gdx__EvalParmSplDerivs(0, spl, inner - 0.5, 0, a), 0);
            ASSERT_EQ(gdx__EvalNurbCurveDerivs(0, static_cast<gdx_nurb_curve*>(e), inner - 0.5, 0, b),
                      0);
            for (int d = 0; d < 3; ++d) EXPECT_NEAR(a[d], b[d], 1e-12);
            mda_UnlockEntity(0, ptr);
            mda_FreeEntity(0, out.entity);
        }
    }
}

}  // namespace
