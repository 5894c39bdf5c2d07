// Parameter loops closed over a pole: points on the pole line, and iso-parameter lines filling
// the stretch between neighbouring loop points.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <vector>

#include "kxelib/gdx/gdx_approx.h"
#include "kxelib/gdx/gdx_cbs.h"
#include "kxelib/gdx/gdx_int.h"
#include "kxelib/gdx/tests/cbs_fixture.h"

namespace {

// Loops held in heap arrays as the parameter-loop approximation keeps them, model points on the
// surface (unwrapped values taken back).
class LoopsOverPoles : public CbsFixture {
  protected:
    void SetUp() override {
        CbsFixture::SetUp();
        sphere_ = Sphere(2);
        Push(2, 0.01);
    }
    void TearDown() override {
        std::free(uv_);
        std::free(xyz_);
        CbsFixture::TearDown();
    }
    void Load(MDA_PTR surf, const std::vector<std::vector<double>>& loops) {
        sizes_.clear();
        std::vector<double> uv, xyz;
        for (const auto& l : loops) {
            sizes_.push_back(std::int32_t(l.size() / 2));
            for (std::size_t i = 0; i < l.size(); i += 2) {
                uv.insert(uv.end(), {l[i], l[i + 1]});
                double p[3];
                const auto wrap = [](double x) { return x > 1.0 ? x - 1.0 : x; };
                ASSERT_EQ(gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, surf, wrap(l[i]), wrap(l[i + 1]), p), 0);
                xyz.insert(xyz.end(), p, p + 3);
            }
        }
        total_ = std::int32_t(uv.size() / 2);
        uv_ = static_cast<double*>(std::malloc(sizeof(double) * uv.size()));
        xyz_ = static_cast<double*>(std::malloc(sizeof(double) * xyz.size()));
        std::memcpy(uv_, uv.data(), sizeof(double) * uv.size());
        std::memcpy(xyz_, xyz.data(), sizeof(double) * xyz.size());
    }
    // Every model point on the sphere at its (wrapped) parameters.
    void ExpectOnSurface(MDA_PTR surf) {
        for (int i = 0; i < total_; ++i) {
            double u = uv_[2 * i], v = uv_[2 * i + 1], p[3];
            if (u > 1.0) u -= 1.0;
            if (v > 1.0) v -= 1.0;
            ASSERT_EQ(gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, surf, u, v, p), 0);
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(xyz_[3 * i + k], p[k], 1e-12) << "point " << i;
        }
    }
    MDA_PTR sphere_ = 0;
    std::vector<std::int32_t> sizes_;
    std::int32_t total_ = 0;
    double *uv_ = nullptr, *xyz_ = nullptr;
};

TEST_F(LoopsOverPoles, LoopRoundTheSphereIsClosedOverThePole) {
    // A parallel at latitude 0.8 unwrapped from u = 1 to u = 2, then a hole elsewhere.
    Load(sphere_, {{1.0, 0.8, 1.25, 0.8, 1.5, 0.8, 1.75, 0.8, 2.0, 0.8},
                   {0.4, 0.2, 0.5, 0.2, 0.5, 0.3, 0.4, 0.2}});
    ASSERT_EQ(gdx__AddApproxDegenParmBndry(0, sphere_, 1, 0, 0, 2, &total_, sizes_.data(), &xyz_, &uv_), 0);
    // After the parallel: the meridian at the far seam up to the pole, the pole at u = 2, and
    // the pole again at u = 1 where the loop started.
    const int n = sizes_[0];
    ASSERT_GT(n, 7);
    EXPECT_EQ(total_, n + 4);
    for (int i = 5; i < n - 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(uv_[2 * i], 2.0);
        EXPECT_GT(uv_[2 * i + 1], uv_[2 * i - 1]);  // rising towards the pole
    }
    EXPECT_EQ(uv_[2 * (n - 2)], 2.0);
    EXPECT_EQ(uv_[2 * (n - 2) + 1], 1.0);
    EXPECT_EQ(uv_[2 * (n - 1)], 1.0);
    EXPECT_EQ(uv_[2 * (n - 1) + 1], 1.0);
    const double pole[3] = {1, 2, 5};
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(xyz_[3 * (n - 1) + k], pole[k], 1e-14);
    ExpectOnSurface(sphere_);
    // The hole moved up behind the loop, unchanged.
    EXPECT_EQ(uv_[2 * n], 0.4);
    EXPECT_EQ(uv_[2 * (total_ - 1) + 1], 0.2);
}

TEST_F(LoopsOverPoles, PointRepeatedWhereTheLoopComesBackIsDropped) {
    const struct {
        const char* what;
        std::vector<double> loop, hole;
    } cases[] = {
        // The parallel runs back from u = 2 to u = 1, where its last point repeats.
        {"repeated in the loop", {2.0, 0.8, 1.75, 0.8, 1.5, 0.8, 1.25, 0.8, 1.0, 0.8, 1.0, 0.8},
         {0.4, 0.2, 0.5, 0.2, 0.5, 0.3, 0.4, 0.2}},
        // The next loop starts where this one ends: its point is not this loop's to drop.
        {"next loop starts there", {1.0, 0.8, 1.25, 0.8, 1.5, 0.8, 1.75, 0.8, 2.0, 0.8},
         {2.0, 0.8, 2.0, 0.6, 1.9, 0.6, 2.0, 0.8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::free(uv_), std::free(xyz_);
        uv_ = xyz_ = nullptr;
        Load(sphere_, {c.loop, c.hole});
        ASSERT_EQ(gdx__AddApproxDegenParmBndry(0, sphere_, 1, 0, 0, 2, &total_, sizes_.data(), &xyz_, &uv_), 0);
        const int n = sizes_[0];
        ASSERT_EQ(sizes_[1], 4);
        ASSERT_EQ(total_, n + 4);
        // No two neighbours of the loop coincide.
        for (int i = 1; i < n; ++i) {
            SCOPED_TRACE(i);
            EXPECT_FALSE(uv_[2 * i] == uv_[2 * i - 2] && uv_[2 * i + 1] == uv_[2 * i - 1]);
        }
        // The loop ends with its two points on the pole line; the hole behind it keeps every
        // point.
        EXPECT_EQ(uv_[2 * (n - 1) + 1], uv_[2 * (n - 2) + 1]);
        for (int i = 0; i < 8; ++i) EXPECT_EQ(uv_[2 * n + i], c.hole[i]) << i;
        ExpectOnSurface(sphere_);
    }
}

TEST_F(LoopsOverPoles, IsoLineAtALoopsFirstPointStaysInTheLoop) {
    // The first stretch of the hole has no length in v; there is no stretch before it in the
    // hole, and the outer loop's last point is no neighbour of it.
    const std::vector<double> outer = {0.1, 0.1, 0.9, 0.1, 0.9, 0.9, 0.1, 0.9, 0.1, 0.1};
    const std::vector<double> hole = {0.3, 0.5, 0.6, 0.5, 0.6, 0.7, 0.3, 0.5};
    Load(sphere_, {outer, hole});
    ASSERT_EQ(gdx__ApproxAddedIsoParmLine(0, sphere_, 1, 0, 0, 1, &total_, sizes_.data(), &xyz_, &uv_), 0);
    ASSERT_EQ(total_, 9);
    EXPECT_EQ(sizes_[0], 5);
    EXPECT_EQ(sizes_[1], 4);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(uv_[i], outer[i]) << i;
    for (int i = 0; i < 8; ++i) EXPECT_EQ(uv_[10 + i], hole[i]) << i;
}

TEST_F(LoopsOverPoles, LoopWithinOnePeriodIsLeftAlone) {
    Load(sphere_, {{0.2, 0.3, 0.6, 0.3, 0.6, 0.5, 0.2, 0.3}});
    ASSERT_EQ(gdx__AddApproxDegenParmBndry(0, sphere_, 1, 0, 0, 1, &total_, sizes_.data(), &xyz_, &uv_), 0);
    EXPECT_EQ(total_, 4);
    EXPECT_EQ(sizes_[0], 4);
}

TEST_F(LoopsOverPoles, IsoLineFillsTheStretchInLoopOrder) {
    const struct {
        const char* what;
        MDA_PTR surf;
        std::vector<double> loop;
        int index;
        bool inserted, falling;
    } cases[] = {
        {"down a meridian", sphere_, {0.25, 0.9, 0.25, 0.5, 0.6, 0.5}, 0, true, true},
        {"up a meridian in the unwrapped frame", sphere_, {1.25, 0.5, 1.25, 0.9, 0.6, 0.5}, 0, true, false},
        // The stretch from 1 to 2 has no length in v: the one before it gives the line, filled
        // where it lies, between points 0 and 1.
        {"no length: the stretch before", sphere_, {0.25, 0.5, 0.25, 0.9, 0.3, 0.9}, 1, true, false},
        // A straight line on the surface has no interior points.
        {"straight along a cylinder", Cylinder(2, 3), {0.25, 0.1, 0.25, 0.9, 0.6, 0.5}, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::free(uv_), std::free(xyz_);
        uv_ = xyz_ = nullptr;
        Load(c.surf, {c.loop});
        ASSERT_EQ(gdx__ApproxAddedIsoParmLine(0, c.surf, 1, 0, c.index, 0, &total_, sizes_.data(), &xyz_, &uv_), 0);
        EXPECT_EQ(total_ > 3, c.inserted);
        EXPECT_EQ(sizes_[0], total_);
        ExpectOnSurface(c.surf);
        for (int i = 1; i <= total_ - 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(uv_[2 * i], c.loop[0]);
            EXPECT_EQ(uv_[2 * i + 1] < uv_[2 * i - 1], c.falling);
        }
    }
}

}  // namespace
