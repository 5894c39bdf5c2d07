// Data reduction: knots go while the accumulated error bound stays within the tolerance.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/tests/curve_geometry_fixture.h"
#include "kxelib/mth/mth.h"

namespace {

class DataReductionTest : public CurveGeometryTest {};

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
