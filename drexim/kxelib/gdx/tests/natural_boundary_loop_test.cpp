// Loop sets without an outer loop completed with the natural boundary of their surface, pole
// edges divided as the widest line; the free part of a bound line beside a run of loop points.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <vector>

#include "kxelib/gdx/gdx_approx.h"
#include "kxelib/gdx/gdx_approx_kinds.h"
#include "kxelib/gdx/gdx_cbs.h"
#include "kxelib/gdx/gdx_int.h"
#include "kxelib/gdx/tests/cbs_fixture.h"

namespace {

class NaturalBoundary : public CbsFixture {
  protected:
    void TearDown() override {
        std::free(counts_), std::free(pnts_), std::free(parms_);
        CbsFixture::TearDown();
    }
    // One loop given by its parameter points; its model points are not read here.
    void Load(const std::vector<double>& uv) {
        num_loops_ = 1, outer_ = -1, num_points_ = std::int32_t(uv.size() / 2);
        counts_ = static_cast<std::int32_t*>(std::malloc(sizeof(std::int32_t)));
        counts_[0] = num_points_;
        parms_ = static_cast<double*>(std::malloc(sizeof(double) * uv.size()));
        std::memcpy(parms_, uv.data(), sizeof(double) * uv.size());
        pnts_ = static_cast<double*>(std::calloc(3 * num_points_, sizeof(double)));
    }
    KXX_CODE Complete(MDA_PTR surf) {
        return gdx__AddApproxAllParmBndry(0, surf, &num_loops_, &outer_, &num_points_, &counts_,
                                          &pnts_, &parms_);
    }
    static int Warnings() { return mpm__ErrorLevelCount[MPM_WARNING - MPM_INFO]; }
    // The new loop's parameter points.
    std::vector<std::array<double, 2>> NewLoop() {
        std::vector<std::array<double, 2>> out;
        for (int i = counts_[0]; i < num_points_; ++i) out.push_back({parms_[2 * i], parms_[2 * i + 1]});
        return out;
    }
    std::int32_t num_loops_ = 0, outer_ = 0, num_points_ = 0, *counts_ = nullptr;
    double *pnts_ = nullptr, *parms_ = nullptr;
    const std::vector<double> clockwise_ = {0.2, 0.2, 0.2, 0.6, 0.6, 0.6, 0.6, 0.2, 0.2, 0.2};
};

TEST_F(NaturalBoundary, UnitSquareBecomesTheOuterLoop) {
    const struct {
        const char* what;
        MDA_PTR surf;
        bool warned;
    } cases[] = {
        {"plane", Plane(4, 3), true},
        {"cylinder, loops short of the seam", Cylinder(2, 3), true},
        {"torus, loops short of both seams", Torus(5, 1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::free(counts_), std::free(pnts_), std::free(parms_);
        Load(clockwise_);
        while (gdx__ApproxData != nullptr) gdx__FreeApprox();
        Push(2, 0.01);
        gdx_SetLinearApproxPointType(0);
        const int held = gdx__ApproxData->num_of_pnts, warned = Warnings();
        ASSERT_EQ(Complete(c.surf), 0);
        EXPECT_EQ(Warnings() - warned, c.warned ? 1 : 0);
        EXPECT_EQ(num_loops_, 2);
        EXPECT_EQ(outer_, 1);
        EXPECT_EQ(num_points_, counts_[0] + counts_[1]);
        const auto loop = NewLoop();
        // Counterclockwise round the unit square from (0, 0) back to it, each corner once.
        std::vector<double> flat;
        for (const auto& p : loop) flat.insert(flat.end(), {p[0], p[1]});
        EXPECT_NEAR(mth_Get2DArea(int(loop.size()), 2, flat.data()), 1.0, 1e-12);
        EXPECT_EQ(loop.front(), (std::array<double, 2>{0, 0}));
        EXPECT_EQ(loop.back(), (std::array<double, 2>{0, 0}));
        // (The torus's lines reach their far ends within rounding of the accumulated steps.)
        for (const std::array<double, 2> corner : {std::array<double, 2>{1, 0}, {1, 1}, {0, 1}})
            EXPECT_EQ(std::count_if(loop.begin(), loop.end(),
                                    [&](const auto& p) {
                                        return std::abs(p[0] - corner[0]) < 1e-15 &&
                                               std::abs(p[1] - corner[1]) < 1e-15;
                                    }),
                      1);
        // Every model point on the surface at its parameters.
        for (int i = counts_[0]; i < num_points_; ++i) {
            double p[3];
            ASSERT_EQ(gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, c.surf, parms_[2 * i], parms_[2 * i + 1], p), 0);
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(pnts_[3 * i + k], p[k], 1e-12);
        }
        // The workspace is as it was, point type included.
        EXPECT_EQ(gdx__ApproxData->num_of_pnts, held);
        EXPECT_EQ(gdx__ApproxData->point_type, 0);
    }
}

TEST_F(NaturalBoundary, PoleEdgesAreDividedAsTheWidestLine) {
    // A sphere, closed in u with poles at v = 0 and v = 1: the bottom edge lies at the south
    // pole, the top at the north pole, each with as many points as the equator gets.
    const MDA_PTR sphere = Sphere(2);
    Push(2, 0.01);
    Load(clockwise_);
    const int warned = Warnings();
    ASSERT_EQ(Complete(sphere), 0);
    EXPECT_EQ(Warnings(), warned);
    // The bottom edge: the run along v = 0 from (0, 0) to the corner (1, 0).
    std::vector<double> bottom_u;
    for (int i = counts_[0]; i < num_points_ && parms_[2 * i + 1] == 0.0; ++i) {
        bottom_u.push_back(parms_[2 * i]);
        EXPECT_NEAR(pnts_[3 * i + 2], 1.0, 1e-14);  // the south pole (1, 2, 3 - 2)
    }
    ASSERT_EQ(gdx__ApproxIsoParmSurf(1, sphere, 1, 0.5, 0.0, 1.0), 0);
    const gdx_approx_data* ws = gdx__ApproxData;
    ASSERT_GT(ws->num_of_pnts, 2);
    ASSERT_EQ(int(bottom_u.size()), ws->num_of_pnts);
    for (std::size_t i = 0; i < bottom_u.size(); ++i) EXPECT_EQ(bottom_u[i], ws->parm(int(i))[0]);
}

TEST_F(NaturalBoundary, HoleAcrossTheSeamOfACylinderIsStitchedIntoTheOuterLoop) {
    // A clockwise hole from u = 0.9 over the seam to u = 1.1 (unwrapped), meeting the seam at
    // v = 0.3 and v = 0.6, and a hole clear of the seam.
    const MDA_PTR cyl = Cylinder(2, 3);
    Push(2, 0.01);
    const std::vector<double> across = {0.9, 0.3, 0.9, 0.6, 1.0, 0.6, 1.1, 0.6, 1.1, 0.3, 1.0, 0.3, 0.9, 0.3};
    Load(across);
    const std::vector<double> clear = {0.3, 0.3, 0.3, 0.5, 0.5, 0.5, 0.5, 0.3, 0.3, 0.3};
    // Both loops in the set, model points on the cylinder.
    std::vector<double> uv = across;
    uv.insert(uv.end(), clear.begin(), clear.end());
    num_points_ = std::int32_t(uv.size() / 2), num_loops_ = 2;
    counts_ = static_cast<std::int32_t*>(std::realloc(counts_, 2 * sizeof(std::int32_t)));
    counts_[1] = 5;
    parms_ = static_cast<double*>(std::realloc(parms_, sizeof(double) * uv.size()));
    std::memcpy(parms_, uv.data(), sizeof(double) * uv.size());
    pnts_ = static_cast<double*>(std::realloc(pnts_, sizeof(double) * 3 * num_points_));
    for (int i = 0; i < num_points_; ++i)
        ASSERT_EQ(gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, cyl, std::fmod(uv[2 * i], 1.0), uv[2 * i + 1], pnts_ + 3 * i), 0);
    const int warned = Warnings();
    ASSERT_EQ(Complete(cyl), 0);
    EXPECT_EQ(Warnings() - warned, 1);
    // The stitch loop first and outer; the hole across the seam taken in, the other kept.
    ASSERT_EQ(num_loops_, 2);
    EXPECT_EQ(outer_, 0);
    EXPECT_EQ(counts_[1], 5);
    EXPECT_EQ(num_points_, counts_[0] + 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(parms_[2 * (counts_[0] + i)], clear[2 * i]);
    std::vector<std::array<double, 2>> loop;
    for (int i = 0; i < counts_[0]; ++i) loop.push_back({parms_[2 * i], parms_[2 * i + 1]});
    // The region it bounds: the unit square less the part of the hole on either side.
    std::vector<double> flat;
    for (const auto& p : loop) flat.insert(flat.end(), {p[0], p[1]});
    EXPECT_NEAR(mth_Get2DArea(int(loop.size()), 2, flat.data()), 1.0 - 0.2 * 0.3, 1e-12);
    EXPECT_EQ(loop.front(), (std::array<double, 2>{0, 0}));
    EXPECT_EQ(loop.back(), (std::array<double, 2>{0, 0}));
    // Up the seam into the near part at v = 0.3, out at 0.6; down u = 0 through the far part.
    // (The far part comes back from the unwrapped values less 1, within rounding.)
    const auto at = [&](std::array<double, 2> p) {
        return std::find_if(loop.begin(), loop.end(), [&](const auto& q) {
                   return std::abs(q[0] - p[0]) < 1e-15 && std::abs(q[1] - p[1]) < 1e-15;
               }) -
               loop.begin();
    };
    EXPECT_EQ(at({0.9, 0.3}), at({1.0, 0.3}) + 1);
    EXPECT_LT(at({0.9, 0.6}), at({1.0, 0.6}));
    EXPECT_LT(at({1.0, 1.0}), at({0.0, 1.0}));
    EXPECT_EQ(at({0.1, 0.6}), at({0.0, 0.6}) + 1);
    EXPECT_NEAR(loop[at({0.1, 0.3}) + 1][0], 0.0, 1e-15);
    for (int i = 0; i < counts_[0]; ++i) {
        double p[3];
        ASSERT_EQ(gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, cyl, parms_[2 * i], parms_[2 * i + 1], p), 0);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(pnts_[3 * i + k], p[k], 1e-12) << i;
    }
}

TEST_F(NaturalBoundary, HoleAcrossTheSeamOfASurfaceClosedInVIsStitchedIntoTheOuterLoop) {
    // A line turned a full turn about z: closed in v. The hole crosses the seam between
    // u = 0.3 and u = 0.6.
    const MDA_PTR rev = Rev(Poly({2, 0, 0, 2, 0, 3}), {0, 0, 0}, {0, 0, 1}, 0, 2 * std::numbers::pi);
    int closed_u = -1, closed_v = -1;
    ASSERT_EQ(gdx_GetSurfaceClosure(0, rev, &closed_u, &closed_v), 0);
    ASSERT_EQ(closed_u, 0);
    ASSERT_NE(closed_v, 0);
    Push(2, 0.01);
    Load({0.3, 0.9, 0.3, 1.0, 0.3, 1.1, 0.6, 1.1, 0.6, 1.0, 0.6, 0.9, 0.3, 0.9});
    ASSERT_EQ(Complete(rev), 0);
    ASSERT_EQ(num_loops_, 1);
    std::vector<double> flat(parms_, parms_ + 2 * counts_[0]);
    EXPECT_NEAR(mth_Get2DArea(counts_[0], 2, flat.data()), 1.0 - 0.3 * 0.2, 1e-12);
    // From (1, 0) round to (1, 0), the near part of the hole below v = 1 taken in.
    EXPECT_EQ(flat[0], 1.0);
    EXPECT_EQ(flat[1], 0.0);
    EXPECT_EQ(flat[flat.size() - 2], 1.0);
    EXPECT_NEAR(flat.back(), 0.0, 1e-15);
    int near = 0;
    for (int i = 0; i < counts_[0]; ++i) near += flat[2 * i + 1] == 0.9;
    EXPECT_EQ(near, 3);  // both corners, the one where the loop closes twice
}

TEST_F(NaturalBoundary, TwoHolesAcrossTheSeamAreBothStitchedIn) {
    // Clockwise holes over the seam, one meeting it at a third point as well.
    const MDA_PTR cyl = Cylinder(2, 3);
    // A line turned a full turn about z: closed in v.
    const MDA_PTR rev = Rev(Poly({2, 0, 0, 2, 0, 3}), {0, 0, 0}, {0, 0, 1}, 0, 2 * std::numbers::pi);
    const struct {
        const char* what;
        MDA_PTR surf;
        int closed;  // the coordinate the loop keeps within [0, 1]
        std::vector<double> first, second;
        double area;
    } cases[] = {
        {"cylinder, the upper hole first", cyl, 0,
         {0.9, 0.6, 0.9, 0.75, 1.0, 0.75, 1.1, 0.75, 1.1, 0.6, 1.0, 0.6, 0.9, 0.6},
         {0.8, 0.2, 0.8, 0.35, 1.0, 0.35, 1.2, 0.35, 1.2, 0.2, 1.0, 0.2, 0.9, 0.2, 1.0, 0.25, 0.8, 0.2},
         // the lower hole's notch at the seam given back
         1.0 - 0.2 * 0.15 - 0.4 * 0.15 + 0.5 * 0.05 * 0.1},
        {"closed in v, the hole at smaller u second", rev, 1,
         {0.6, 0.9, 0.6, 1.0, 0.6, 1.1, 0.8, 1.1, 0.8, 1.0, 0.8, 0.9, 0.6, 0.9},
         {0.1, 0.85, 0.1, 1.0, 0.1, 1.2, 0.3, 1.2, 0.3, 1.0, 0.3, 0.85, 0.1, 0.85},
         1.0 - 0.2 * 0.2 - 0.2 * 0.35},
    };
    Push(2, 0.01);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::free(counts_), std::free(pnts_), std::free(parms_);
        std::vector<double> uv = c.first;
        uv.insert(uv.end(), c.second.begin(), c.second.end());
        Load(uv);
        counts_ = static_cast<std::int32_t*>(std::realloc(counts_, 2 * sizeof(std::int32_t)));
        counts_[0] = std::int32_t(c.first.size() / 2), counts_[1] = std::int32_t(c.second.size() / 2);
        num_loops_ = 2;
        ASSERT_EQ(Complete(c.surf), 0);
        ASSERT_EQ(num_loops_, 1);
        ASSERT_EQ(num_points_, counts_[0]);
        // The square less both holes, every point back within the period.
        std::vector<double> flat(parms_, parms_ + 2 * counts_[0]);
        EXPECT_NEAR(mth_Get2DArea(counts_[0], 2, flat.data()), c.area, 1e-12);
        for (int i = 0; i < counts_[0]; ++i) {
            EXPECT_GE(flat[2 * i + c.closed], 0.0) << i;
            EXPECT_LE(flat[2 * i + c.closed], 1.0) << i;
        }
    }
}

TEST_F(NaturalBoundary, SeamValuesThatDoNotPairUpAreRefused) {
    // One loop meets the seam at v = 0.2 and 0.5, another only touches it at 0.7: three values,
    // none of them a corner.
    Push(2, 0.01);
    Load({0.9, 0.2, 1.0, 0.2, 1.0, 0.5, 0.9, 0.5, 0.9, 0.2, 0.8, 0.7, 1.0, 0.7, 0.8, 0.8, 0.8, 0.7});
    counts_ = static_cast<std::int32_t*>(std::realloc(counts_, 2 * sizeof(std::int32_t)));
    counts_[0] = 5, counts_[1] = 4, num_loops_ = 2;
    EXPECT_EQ(Complete(Cylinder(2, 3)), GDX_BADDATA);
    EXPECT_EQ(num_loops_, 2);
}

TEST_F(NaturalBoundary, TangentRunLeavesTheRestOfItsLineFree) {
    const struct {
        const char* what;
        std::vector<double> loop;
        int k, d, side;
        double low, high;
    } cases[] = {
        {"along v = 0 from a corner", {0.0, 0.0, 0.3, 0.0, 0.3, 0.5, 0.0, 0.0}, 1, 1, 0, 0.3, 1.0},
        {"along v = 1 inside", {0.4, 1.0, 0.7, 1.0, 0.5, 0.5, 0.4, 1.0}, 0, 1, 1, 0.4, 0.7},
        {"along v = 0 to a corner", {0.8, 0.0, 1.0, 0.0, 0.9, 0.5, 0.8, 0.0}, 0, 1, 0, 0.0, 0.8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        double low[2] = {-1, -1}, high[2] = {-1, -1};
        ASSERT_EQ(gdx__ApproxFindTangentParms(0, c.loop.data(), int(c.loop.size() / 2), c.k, c.d, low, high), 0);
        EXPECT_EQ(low[c.side], c.low);
        EXPECT_EQ(high[c.side], c.high);
        EXPECT_EQ(low[1 - c.side], -1);  // the other side untouched
    }
    // A point off both lines writes nothing.
    const std::vector<double> loop = {0.5, 0.5, 0.6, 0.5, 0.5, 0.5};
    double low[2] = {-1, -1}, high[2] = {-1, -1};
    ASSERT_EQ(gdx__ApproxFindTangentParms(0, loop.data(), 3, 0, 0, low, high), 0);
    EXPECT_EQ(low[0], -1);
    EXPECT_EQ(high[1], -1);
}

}  // namespace
