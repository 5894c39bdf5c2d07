// Data reduction: knots go while the accumulated error bound stays within the tolerance.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <random>
#include <vector>

#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/tests/curve_geometry_fixture.h"
#include "kxelib/mth/mth.h"

namespace {

class DataReductionTest : public CurveGeometryTest {
  protected:
    void CompareWithWholeTables(unsigned seed, int trials, int degrees, int beyond);
};

TEST_F(DataReductionTest, InsertedKnotsGoAndTheCurveStaysWithinTheTolerance) {
    gdx_nurb_curve* orig = Wavy();
    gdx_nurb_curve* refined = nullptr;
    ASSERT_EQ(gdx__CopyNurbCurve(0, model_, orig, &refined), 0);
    int mult = 0;
    for (double u : {0.5, 1.5, 2.25, 3.5}) ASSERT_EQ(gdx_InsertKnotCurve(0, refined, u, 1, &mult), 0);
    const MDA_PTR fine = Enter(refined);
    MDA_PTR reduced = 0;
    ASSERT_EQ(gdx_DataReduceNurbCurve(0, model_, fine, 1e-9, &reduced), 0);
    ASSERT_NE(reduced, 0u);
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, reduced, &e), 0);
    auto* r = static_cast<gdx_nurb_curve*>(e);
    EXPECT_EQ(std::vector<double>(r->knots, r->knots + r->num_of_knots),
              std::vector<double>(orig->knots, orig->knots + orig->num_of_knots));
    EXPECT_LT(MaxDeviation(r, orig), 1e-9);
    mda_UnlockEntity(0, reduced);
    // A loose tolerance takes more, and the curve moves by no more than it.
    ASSERT_EQ(gdx_DataReduceNurbCurve(0, model_, fine, 0.5, &reduced), 0);
    ASSERT_NE(reduced, 0u);
    ASSERT_EQ(mda_LockEntity(0, reduced, &e), 0);
    r = static_cast<gdx_nurb_curve*>(e);
    EXPECT_LT(r->num_of_knots, orig->num_of_knots);
    EXPECT_LE(MaxDeviation(r, orig), 0.5);
    mda_UnlockEntity(0, reduced);
    mda_FreeEntity(0, orig);
}

TEST_F(DataReductionTest, ThousandsOfInsertedKnotsGoAgain) {
    // Every removal changes the poles and errors around its knot only; after thousands of them
    // in the order of their errors the curve is the one the knots were inserted into.
    for (const bool rational : {false, true}) {
        SCOPED_TRACE(rational ? "rational" : "polynomial");
        gdx_nurb_curve* orig = Wavy(rational);
        gdx_nurb_curve* c = nullptr;
        ASSERT_EQ(gdx__CopyNurbCurve(0, model_, orig, &c), 0);
        std::vector<double> X;
        for (int k = 1; k < 3000; ++k)
            if (k % 750 != 0) X.push_back(4.0 * k / 3000);
        ASSERT_EQ(gdx_RefineKnotsCurve(0, c, X.data(), 0.0, static_cast<int>(X.size()) - 1), 0);
        ASSERT_EQ(c->num_of_ctrl_pts, 7 + static_cast<int>(X.size()));
        std::vector<double> ub, ek;
        for (int i = 0; i <= 12000; ++i) ub.push_back(4.0 * i / 12000), ek.push_back(0.0);
        ASSERT_EQ(gdx__GetNurbCurveDataRedInfo(0, c, ub.data(), ek.data(), 12001, 1e-9), 0);
        EXPECT_EQ(std::vector<double>(c->knots, c->knots + c->num_of_knots),
                  std::vector<double>(orig->knots, orig->knots + orig->num_of_knots));
        EXPECT_LT(MaxDeviation(c, orig), 1e-12);
        EXPECT_LE(*std::max_element(ek.begin(), ek.end()), 1e-9);
        mda_FreeEntity(0, c);
        mda_FreeEntity(0, orig);
    }
}

// The reduction the plain way: the whole error table made again after every removal (a knot
// refused once, or unremovable once, stays so), the support scanned for every trial.
void ReduceByWholeTables(gdx_nurb_curve* c, const std::vector<double>& ub, std::vector<double>& ek,
                         double tol) {
    const int p = c->degree, N = static_cast<int>(ub.size());
    std::vector<double> stuck;
    for (;;) {
        const int n = c->num_of_ctrl_pts - 1;
        if (n == p) return;
        const double* U = c->knots;
        int first = p + 1;
        while (first < n && U[first] == U[first + 1]) ++first;
        std::vector<GDX_KNOT_REMOVE_ERR> table(n - p);
        int count = 0;
        ASSERT_EQ(gdx__GetNurbCurveKnotRemoveErrs(0, c, first, n, table.data(), &count), 0);
        int sel = -1;
        for (int k = 0; k < count; ++k) {
            if (std::find(stuck.begin(), stuck.end(), table[k].value) != stuck.end())
                table[k].error = DBL_MAX;
            else if (table[k].error == DBL_MAX)
                stuck.push_back(table[k].value);
            if (sel < 0 || table[k].error < table[sel].error) sel = k;
        }
        if (sel < 0 || table[sel].error == DBL_MAX) return;
        const GDX_KNOT_REMOVE_ERR rec = table[sel];
        const int r = rec.index, s = rec.multiplicity;
        const int i = (p + s) % 2 == 0 ? r - (p + s) / 2 : r - (p + s + 1) / 2 + 1;
        const double f = (p + s) % 2 == 0
                             ? rec.error
                             : (1.0 - (U[r] - U[i]) / (U[i + p + 1] - U[i])) * rec.error;
        std::vector<double> next(ek);
        bool within = true;
        for (int j = 0; j < N && within; ++j)
            if (ub[j] >= U[i] && ub[j] <= U[i + p + 1]) {
                next[j] = gdx__GetNonRatBasisFuncValue(p, c->num_of_knots - 1, U, i, ub[j]) * f + ek[j];
                within = next[j] <= tol;
            }
        if (!within) {
            stuck.push_back(rec.value);
            continue;
        }
        ek = next;
        int removed = 0;
        ASSERT_EQ(gdx_RemoveOneKnotCurve(0, c, rec.value, 1, std::sqrt(0.01 * DBL_MAX), &removed), 0);
        ASSERT_EQ(removed, 1);
    }
}

// Random curves of degree 1 to `degrees`, polynomial and rational, with some knots of up to
// p + `beyond` copies; the fast reduction and the plain one give every knot, pole and error bound
// alike to the last bit.
void DataReductionTest::CompareWithWholeTables(unsigned seed, int trials, int degrees, int beyond) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> noise(-1, 1);
    for (int trial = 0; trial < trials; ++trial) {
        SCOPED_TRACE(trial);
        const int p = 1 + trial % degrees, spans = 4 + trial % 23;
        const bool rational = trial % 3 == 0;
        std::vector<double> knots(p + 1, 0.0);
        for (int k = 1; k < spans; ++k)
            knots.insert(knots.end(), k % 7 == 3 ? std::min(p + beyond, 1 + k % (3 + beyond)) : 1, k);
        knots.insert(knots.end(), p + 1, spans);
        const int poles = static_cast<int>(knots.size()) - p - 1;
        // Poles near a smooth curve at their knot averages, some more, some less.
        const double ripple = std::pow(10.0, -static_cast<int>(rng() % 6));
        std::vector<double> pts;
        for (int k = 0; k < poles; ++k) {
            double g = 0;
            for (int j = 1; j <= p; ++j) g += knots[k + j] / p;
            pts.insert(pts.end(), {g, std::sin(0.3 * g) + ripple * noise(rng),
                                   0.01 * g * g + ripple * noise(rng),
                                   rational ? 1.0 + 0.3 * ripple * noise(rng) : 1.0});
        }
        const double tol = ripple * std::pow(10.0, static_cast<int>(rng() % 4) - 1);
        std::vector<double> ub, ek;
        for (int k = 0; k <= 6 * spans; ++k) {
            ub.push_back(spans * k / (6.0 * spans));
            ek.push_back(rng() % 4 == 0 ? tol * 0.5 * (rng() % 100) / 100 : 0.0);
        }
        std::vector<double> ek_plain = ek;
        gdx_nurb_curve* fast = NurbsInMemory(p, knots, pts);
        gdx_nurb_curve* plain = NurbsInMemory(p, knots, pts);
        ASSERT_EQ(gdx__GetNurbCurveDataRedInfo(0, fast, ub.data(), ek.data(),
                                               static_cast<int>(ub.size()), tol),
                  0);
        ReduceByWholeTables(plain, ub, ek_plain, tol);
        ASSERT_EQ(fast->num_of_knots, plain->num_of_knots);
        EXPECT_EQ(std::vector<double>(fast->knots, fast->knots + fast->num_of_knots),
                  std::vector<double>(plain->knots, plain->knots + plain->num_of_knots));
        EXPECT_EQ(std::vector<double>(fast->ctrl_pts, fast->ctrl_pts + 4 * fast->num_of_ctrl_pts),
                  std::vector<double>(plain->ctrl_pts, plain->ctrl_pts + 4 * plain->num_of_ctrl_pts));
        EXPECT_EQ(ek, ek_plain);
        mda_FreeEntity(0, fast);
        mda_FreeEntity(0, plain);
    }
}

TEST_F(DataReductionTest, SameAsMakingTheWholeTableAgainAfterEveryRemoval) {
    // Curves of degree 1 to 5 with double and triple knots.
    CompareWithWholeTables(5, 100, 5, 0);
}

TEST_F(DataReductionTest, SameAsMakingTheWholeTableAgainWithBreaks) {
    // Knots of as many copies as the order: removing one drops the pole before its polygon,
    // which the error of the knot before it reads; it was kept from before the removal.
    CompareWithWholeTables(77, 300, 9, 1);
}

TEST_F(DataReductionTest, NothingToTakeGivesNoResult) {
    const MDA_PTR bezier = Nurbs(3, {0, 0, 0, 0, 1, 1, 1, 1},
                                 {0, 0, 0, 1, 1, 2, 0, 1, 2, -1, 0, 1, 3, 0, 1, 1});
    MDA_PTR reduced = 7;
    ASSERT_EQ(gdx_DataReduceNurbCurve(0, model_, bezier, 1.0, &reduced), 0);
    EXPECT_EQ(reduced, 0u);
    const MDA_PTR wavy = Enter(Wavy());
    ASSERT_EQ(gdx_DataReduceNurbCurve(0, model_, wavy, 1e-9, &reduced), 0);
    EXPECT_EQ(reduced, 0u);
    // A tolerance that is no number takes nothing, not every knot.
    const MDA_PTR wavy_nan = Enter(Wavy());
    ASSERT_EQ(gdx_DataReduceNurbCurve(0, model_, wavy_nan, std::nan(""), &reduced), 0);
    EXPECT_EQ(reduced, 0u);
}

TEST_F(DataReductionTest, BoundsAtTheToleranceBlockRemoval) {
    gdx_nurb_curve* c = Wavy();
    int mult = 0;
    ASSERT_EQ(gdx_InsertKnotCurve(0, c, 2.5, 1, &mult), 0);
    std::vector<double> ub, ek;
    for (int i = 0; i <= 80; ++i) ub.push_back(4.0 * i / 80), ek.push_back(1e-6);
    ASSERT_EQ(gdx__GetNurbCurveDataRedInfo(0, c, ub.data(), ek.data(), 81, 1e-6), 0);
    EXPECT_EQ(c->num_of_knots, 12);  // the inserted knot stays: any share exceeds the bound
    for (double& v : ek) v = 0.0;
    ASSERT_EQ(gdx__GetNurbCurveDataRedInfo(0, c, ub.data(), ek.data(), 81, 1e-6), 0);
    EXPECT_EQ(c->num_of_knots, 11);
    mda_FreeEntity(0, c);
}

}  // namespace
