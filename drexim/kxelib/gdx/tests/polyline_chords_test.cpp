// Polyline evaluation written out component by component, and the decomposition's chord sum
// measured without a call a chord: both bit for bit what the loops and mth_GetDistance give.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "curve_fixture.h"
#include "kxelib/gdx/gdx_curvetools.h"
#include "kxelib/gdx/gdx_kernel.h"
#include "kxelib/mth/mth.h"

namespace {

class PolylineChordsTest : public CurveTest {};

// The point and derivatives by the loop over the components, from the same span and fraction.
void LoopPolylineDerivs(const std::vector<double>& P, int i, int j, double u, int nder,
                        double* der) {
    for (int c = 0; c < 3; ++c) {
        der[c] = (1.0 - u) * P[3 * i + c] + u * P[3 * j + c];
        if (nder >= 1) der[3 + c] = P[3 * j + c] - P[3 * i + c];
    }
    for (int k = 2; k <= nder; ++k) der[3 * k] = der[3 * k + 1] = der[3 * k + 2] = 0.0;
}

TEST_F(PolylineChordsTest, EvaluationIsTheLoopsResult) {
    const std::vector<std::vector<double>> polylines = {
        {0.1, 0.2, 0.3, 1e300, -1e-300, 7.25},
        {0, 0, 0, 1.0 / 3, 2.0 / 3, 1, -5, 1e-17, 3, 2, 2, 2},
        {-0.0, 0.0, 5e-324, 0.7, -0.3, 1e10},
    };
    const int kOptions[] = {0, GDX_EVAL_NORMALISED, GDX_EVAL_LEFT,
                            GDX_EVAL_NORMALISED | GDX_EVAL_LEFT};
    const double params[] = {0.0, 1e-17, 0.25, 1.0 / 3, 0.5, 0.9999999999999999, 1.0};
    for (const auto& P : polylines) {
        gdx_polyline pl{};
        pl.num_of_pnts = static_cast<int>(P.size() / 3);
        pl.points = const_cast<double*>(P.data());
        const int n = pl.num_of_pnts;
        for (const int options : kOptions)
            for (double f : params)
                for (int nder : {0, 1, 2}) {
                    const double t = (options & GDX_EVAL_NORMALISED) ? f : f * (n - 1);
                    double got[9], want[9];
                    std::memset(got, 0x5a, sizeof got);
                    std::memset(want, 0x5a, sizeof want);
                    ASSERT_EQ(gdx__EvalPolylineDerivs(options, &pl, t, nder, got), 0);
                    // The span and fraction as the routine finds them.
                    int i = 0, j = 0;
                    double u = 0.0;
                    if (options & GDX_EVAL_NORMALISED) {
                        const double h = 1.0 / (n - 1);
                        i = static_cast<int>(t / h);
                        u = (t - h * i) / h;
                    } else {
                        i = static_cast<int>(t);
                        u = t - i;
                    }
                    if (i >= n - 1) {
                        i = n - 2, j = n - 1, u = 1.0;
                    } else {
                        j = i + 1;
                        if ((options & GDX_EVAL_LEFT) && i > 0 && u == 0.0) --i, --j, u = 1.0;
                    }
                    LoopPolylineDerivs(P, i, j, u, nder, want);
                    EXPECT_EQ(std::memcmp(got, want, sizeof got), 0)
                        << n << " points, t " << t << ", options " << options << ", nder " << nder;
                }
    }
}

// The sum of the eight chords is compared with the tolerance as mth_GetDistance measures them:
// a tolerance of exactly that sum makes the segment degenerate, the next double below does not.
TEST_F(PolylineChordsTest, ChordSumIsTheDistancesSum) {
    const std::vector<std::vector<double>> polylines = {
        {0.1, 0.2, 0.3, 0.1 + 1e-4 / 3, 0.2 - 2e-5, 0.3 + 1e-5},
        {1e3, -7, 0.123456789, 1e3 + 1.0 / 7, -7 + 1.0 / 9, 0.123456789 + 1.0 / 11},
        {0, 0, 0, 1e-4 / 3, 1e-9, 0, 1e-4, 2e-9, 1e-12},
    };
    std::vector<std::vector<double>> all = polylines;
    // Random short chords, whose squares sum to different last bits in another order.
    std::mt19937_64 random(117);
    std::uniform_real_distribution<double> at(-10.0, 10.0), step(-1e-4, 1e-4);
    for (int k = 0; k < 40; ++k) {
        const double x = at(random), y = at(random), z = at(random);
        all.push_back({x, y, z, x + step(random), y + step(random), z + step(random)});
    }
    for (const auto& P : all) {
        const MDA_PTR curve = Polyline(P);
        const int n = static_cast<int>(P.size() / 3);
        // Nine points of the whole range, as the decomposition takes them.
        double pts[27];
        for (int i = 0; i <= 8; ++i) {
            const double t = i == 8 ? n - 1.0 : 0.0 + (n - 1.0 - 0.0) * i / 8.0;
            ASSERT_EQ(gdx_EvalCurveDerivs(0, curve, t, 0, pts + 3 * i), 0);
        }
        double length = 0.0;
        for (int i = 0; i < 8; ++i) length += mth_GetDistance(3, pts + 3 * i, pts + 3 * i + 3);
        const double below = std::nextafter(length, 0.0);
        for (const double tol : {length, below}) {
            double* ranges = nullptr;
            char* kinds = nullptr;
            int count = 0;
            ASSERT_EQ(gdx_DecompCurveToSimpleSegs(0, curve, tol, &ranges, &kinds, &count), 0);
            // Straight throughout: one segment over the whole range.
            ASSERT_EQ(count, 1);
            EXPECT_EQ(kinds[0] == 3, tol == length) << n << " points, tol " << tol;
            std::free(ranges);
            std::free(kinds);
        }
    }
}

}  // namespace
