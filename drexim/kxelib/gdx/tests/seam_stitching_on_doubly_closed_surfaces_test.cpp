// Loop sets on a surface closed in both directions whose loops reach a seam: one outer loop
// stitched through the seam segments of both seams and the loop parts between them.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kxelib/gdx/gdx_approx.h"
#include "kxelib/gdx/gdx_cbs.h"
#include "kxelib/gdx/gdx_int.h"
#include "kxelib/gdx/tests/cbs_fixture.h"

namespace {

class DoublyClosedStitch : public CbsFixture {
  protected:
    void SetUp() override {
        CbsFixture::SetUp();
        torus_ = Torus(5, 1);
        Push(2, 0.01);
    }
    void TearDown() override {
        std::free(counts_), std::free(pnts_), std::free(parms_);
        CbsFixture::TearDown();
    }
    // Loops given by their parameter points, values past a seam unwrapped; model points on the
    // torus.
    void Load(const std::vector<std::vector<double>>& loops) {
        std::vector<double> uv;
        num_loops_ = std::int32_t(loops.size()), outer_ = -1;
        counts_ = static_cast<std::int32_t*>(std::malloc(sizeof(std::int32_t) * loops.size()));
        for (std::size_t k = 0; k < loops.size(); ++k) {
            counts_[k] = std::int32_t(loops[k].size() / 2);
            uv.insert(uv.end(), loops[k].begin(), loops[k].end());
        }
        num_points_ = std::int32_t(uv.size() / 2);
        parms_ = static_cast<double*>(std::malloc(sizeof(double) * uv.size()));
        std::memcpy(parms_, uv.data(), sizeof(double) * uv.size());
        pnts_ = static_cast<double*>(std::malloc(sizeof(double) * 3 * num_points_));
        for (int i = 0; i < num_points_; ++i)
            ASSERT_EQ(gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, torus_, Wrap(uv[2 * i]), Wrap(uv[2 * i + 1]),
                                         pnts_ + 3 * i),
                      0);
    }
    static double Wrap(double x) { return x > 1.0 ? x - 1.0 : x; }
    KXX_CODE Complete() {
        return gdx__AddApproxAllParmBndry(0, torus_, &num_loops_, &outer_, &num_points_, &counts_, &pnts_,
                                          &parms_);
    }
    // The outer loop: closed, inside the unit square, every model point the torus point at its
    // parameters; its signed area.
    double CheckOuter() {
        EXPECT_EQ(outer_, 0);
        const int n = counts_[0];
        EXPECT_GE(n, 4);
        // The closing point comes from a seam segment: equal within its rounding.
        EXPECT_NEAR(parms_[0], parms_[2 * (n - 1)], 1e-15);
        EXPECT_NEAR(parms_[1], parms_[2 * (n - 1) + 1], 1e-15);
        for (int i = 0; i < n; ++i) {
            SCOPED_TRACE(i);
            EXPECT_GE(parms_[2 * i], 0.0);
            EXPECT_LE(parms_[2 * i], 1.0);
            EXPECT_GE(parms_[2 * i + 1], 0.0);
            EXPECT_LE(parms_[2 * i + 1], 1.0);
            double p[3];
            EXPECT_EQ(gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, torus_, parms_[2 * i], parms_[2 * i + 1], p), 0);
            EXPECT_LT(std::sqrt(gdx__Dist2(p, pnts_ + 3 * i)), 1e-12);
        }
        return mth_Get2DArea(n, 2, parms_);
    }
    // Entries at (u, v), the closing repeat of the first left out.
    int CountAt(double u, double v) const {
        int found = 0;
        for (int i = 0; i + 1 < counts_[0]; ++i)
            found += std::fabs(parms_[2 * i] - u) < 1e-12 && std::fabs(parms_[2 * i + 1] - v) < 1e-12;
        return found;
    }
    MDA_PTR torus_ = 0;
    std::int32_t num_loops_ = 0, outer_ = 0, num_points_ = 0, *counts_ = nullptr;
    double *pnts_ = nullptr, *parms_ = nullptr;
};

TEST_F(DoublyClosedStitch, HoleRoundTheCornerIsStitchedFromFourSides) {
    // A diamond round the corner (1, 1): it meets the u seam at v = 0.3 and 0.7 and the v seam at
    // u = 0.8 and 0.2, none of them a corner.
    Load({{0.8, 1.0, 1.0, 1.3, 1.2, 1.0, 1.0, 0.7, 0.8, 1.0}});
    ASSERT_EQ(Complete(), 0);
    ASSERT_EQ(num_loops_, 1);
    // The unit square less the diamond's four quarters in its corners.
    EXPECT_NEAR(CheckOuter(), 1.0 - 2 * 0.2 * 0.3, 1e-12);
    // Each quarter's tip on its seam, once.
    for (const auto& p : std::vector<std::array<double, 2>>{{0.8, 0.0}, {1.0, 0.7}, {0.2, 1.0}, {0.0, 0.3}})
        EXPECT_EQ(CountAt(p[0], p[1]), 1) << p[0] << " " << p[1];
}

TEST_F(DoublyClosedStitch, HolesAcrossTheUSeamAreTakenIn) {
    // Two clockwise holes across the u seam, at v 0.2 to 0.4 and 0.6 to 0.8, and one clear of
    // both seams that stays a loop of its own.
    Load({{0.9, 0.2, 0.9, 0.4, 1.0, 0.4, 1.1, 0.4, 1.1, 0.2, 1.0, 0.2, 0.9, 0.2},
          {0.9, 0.6, 0.9, 0.8, 1.0, 0.8, 1.1, 0.8, 1.1, 0.6, 1.0, 0.6, 0.9, 0.6},
          {0.4, 0.4, 0.4, 0.6, 0.6, 0.6, 0.6, 0.4, 0.4, 0.4}});
    ASSERT_EQ(Complete(), 0);
    ASSERT_EQ(num_loops_, 2);
    EXPECT_EQ(counts_[1], 5);
    EXPECT_EQ(num_points_, counts_[0] + 5);
    EXPECT_NEAR(CheckOuter(), 1.0 - 2 * 0.2 * 0.2, 1e-12);
}

TEST_F(DoublyClosedStitch, HoleAlongTheSeamIsCutOut) {
    // A clockwise triangle whose side runs along u = 1 from v = 0.6 down to 0.2.
    Load({{0.5, 0.2, 1.0, 0.6, 1.0, 0.2, 0.5, 0.2}});
    ASSERT_EQ(Complete(), 0);
    ASSERT_EQ(num_loops_, 1);
    EXPECT_NEAR(CheckOuter(), 1.0 - 0.5 * 0.5 * 0.4, 1e-12);
}

TEST_F(DoublyClosedStitch, SeamValuesThatDoNotPairUpAreRefused) {
    // Three meetings of the u seam, none at a corner: a hole across it and a loop touching u = 0.
    Load({{0.9, 0.2, 1.0, 0.2, 1.0, 0.5, 0.9, 0.5, 0.9, 0.2}, {0.2, 0.7, 0.0, 0.75, 0.2, 0.8, 0.2, 0.7}});
    EXPECT_EQ(Complete(), GDX_BADDATA);
    EXPECT_EQ(num_loops_, 2);
}

}  // namespace
