// Bounds of a curve-bounded surface gathered into loops of its parameter square: a bound inside
// one period is a loop of its own; bounds that run across a seam are rotated to begin there and
// chained into one open loop, which is closed along an iso-parameter line; a set without a loop
// of positive area gets the surface's natural boundary.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kxelib/gdx/gdx_cbs.h"
#include "kxelib/gdx/tests/cbs_fixture.h"

namespace {

using UV = std::vector<double>;  // (u, v) pairs

class ParmLoops : public CbsFixture {
  protected:
    void SetUp() override {
        CbsFixture::SetUp();
        Push(2, 0.001);
    }
    void TearDown() override {
        std::free(counts_), std::free(uv_), std::free(xyz_);
        CbsFixture::TearDown();
    }
    // Loads one bound into the workspace: model points (u, v, 7) so that each stays paired with
    // its parameter point.
    static void Bound(const UV& uv) {
        gdx_approx_data* ws = gdx__ApproxData;
        ws->num_of_pnts = 0;
        const int n = int(uv.size() / 2);
        ASSERT_EQ(gdx_ReallocApproxPoints(0, n), 0);
        ws = gdx__ApproxData;
        for (int i = 0; i < n; ++i) {
            ws->parm(i)[0] = uv[2 * i], ws->parm(i)[1] = uv[2 * i + 1];
            ws->point(i)[0] = uv[2 * i], ws->point(i)[1] = uv[2 * i + 1], ws->point(i)[2] = 7.0;
        }
        ws->num_of_pnts = n;
    }
    // Hands the workspace's bound to the open-loop check, the arrays grown first as the caller
    // does.
    KXX_CODE Add(int u_seam, int v_seam) {
        const int n = gdx__ApproxData->num_of_pnts;
        counts_ = static_cast<std::int32_t*>(std::realloc(counts_, sizeof(std::int32_t) * (loops_ + 1)));
        uv_ = static_cast<double*>(std::realloc(uv_, sizeof(double) * 2 * (total_ + n)));
        xyz_ = static_cast<double*>(std::realloc(xyz_, sizeof(double) * 3 * (total_ + n)));
        return gdx__ApproxCheckOpenParmLoop(0, u_seam, v_seam, n, &total_, counts_, xyz_, uv_,
                                            &loops_, &open_, &u_open_, &v_open_);
    }
    // Loads loops straight into the arrays.
    void Set(const std::vector<UV>& loops) {
        loops_ = 0, total_ = 0;
        for (const UV& l : loops) {
            Bound(l);
            ASSERT_EQ(Add(0, 0), 0);
        }
    }
    UV Loop(int l) const {
        std::int64_t s = 0;
        for (int k = 0; k < l; ++k) s += counts_[k];
        return UV(uv_ + 2 * s, uv_ + 2 * (s + counts_[l]));
    }
    // Every model point still carries its own parameter point.
    void ExpectPaired() const {
        for (int i = 0; i < total_; ++i) {
            EXPECT_EQ(xyz_[3 * i], uv_[2 * i]) << i;
            EXPECT_EQ(xyz_[3 * i + 1], uv_[2 * i + 1]) << i;
        }
    }

    std::int32_t loops_ = 0, total_ = 0, open_ = -1, u_open_ = 0, v_open_ = 0;
    std::int32_t* counts_ = nullptr;
    double *uv_ = nullptr, *xyz_ = nullptr;
};

TEST_F(ParmLoops, BoundWithoutSeamBecomesALoopOfItsOwn) {
    const UV square = {0.2, 0.2, 0.6, 0.2, 0.6, 0.6, 0.2, 0.6, 0.2, 0.2};
    Bound(square);
    ASSERT_EQ(Add(0, 0), 0);
    EXPECT_EQ(loops_, 1);
    EXPECT_EQ(total_, 5);
    EXPECT_EQ(Loop(0), square);
    EXPECT_EQ(open_, -1);
    EXPECT_EQ(u_open_ + v_open_, 0);
    ExpectPaired();
}

TEST_F(ParmLoops, BoundAcrossTheSeamIsRotatedToStartThere) {
    const struct {
        const char* what;
        int u_seam, v_seam;
        UV bound, loop;
    } cases[] = {
        // Lifted onto one turn: 1.0 up to 2.0 and back to 1.0 at the seam; the repeat goes.
        {"round in u", 1, 0,
         {1.0, 0.0, 1.25, 0.0, 1.5, 0.0, 1.75, 0.0, 2.0, 0.0, 1.0, 0.0},
         {1.0, 0.0, 1.25, 0.0, 1.5, 0.0, 1.75, 0.0, 2.0, 0.0}},
        // The same round v: the open coordinate follows the flag.
        {"round in v", 0, 1,
         {0.3, 1.0, 0.3, 1.5, 0.3, 2.0, 0.3, 1.0},
         {0.3, 1.0, 0.3, 1.5, 0.3, 2.0}},
        // The jump of exactly one period comes after point 1; the first point back in the base
        // period is point 4, so the bound starts at point 1 and its closing repeat goes.
        {"rotated at the jump", 1, 0,
         {0.2, 0.0, 0.5, 0.1, 1.5, 0.2, 1.8, 0.3, 0.8, 0.4, 0.2, 0.0},
         {0.5, 0.1, 1.5, 0.2, 1.8, 0.3, 0.8, 0.4, 0.2, 0.0}},
        // Starting on the seam: the repeat of the first point at the end goes.
        {"starts on the seam", 1, 0,
         {2.0, 1.0, 1.5, 1.0, 1.0, 1.0, 2.0, 1.0},
         {2.0, 1.0, 1.5, 1.0, 1.0, 1.0}},
        // The seam point is the last one: the piece comes in its own order.
        {"ends on the seam", 1, 0,
         {0.5, 0.0, 1.0, 0.1, 1.5, 0.2, 2.0, 0.3},
         {0.5, 0.0, 1.0, 0.1, 1.5, 0.2, 2.0, 0.3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::free(counts_), std::free(uv_), std::free(xyz_);
        counts_ = nullptr, uv_ = nullptr, xyz_ = nullptr;
        loops_ = total_ = u_open_ = v_open_ = 0, open_ = -1;
        Bound(c.bound);
        ASSERT_EQ(Add(c.u_seam, c.v_seam), 0);
        ASSERT_EQ(loops_, 1);
        EXPECT_EQ(Loop(0), c.loop);
        EXPECT_EQ(total_, int(c.loop.size() / 2));
        EXPECT_EQ(open_, 0);
        EXPECT_EQ(u_open_, c.u_seam);
        EXPECT_EQ(v_open_, c.v_seam);
        ExpectPaired();
    }
}

TEST_F(ParmLoops, SecondBoundAcrossTheSeamJoinsTheOpenLoopAheadOfLaterLoops) {
    // The bottom circle of a cylinder opens the loop, a hole follows, then the top circle.
    Bound({1.0, 0.0, 1.5, 0.0, 2.0, 0.0, 1.0, 0.0});
    ASSERT_EQ(Add(1, 0), 0);
    const UV hole = {1.4, 0.4, 1.4, 0.6, 1.6, 0.6, 1.4, 0.4};
    Bound(hole);
    ASSERT_EQ(Add(0, 0), 0);
    Bound({2.0, 1.0, 1.5, 1.0, 1.0, 1.0, 2.0, 1.0});
    ASSERT_EQ(Add(1, 0), 0);
    ASSERT_EQ(loops_, 2);
    EXPECT_EQ(open_, 0);
    EXPECT_EQ(u_open_, 1);
    EXPECT_EQ(Loop(0), (UV{1.0, 0.0, 1.5, 0.0, 2.0, 0.0, 2.0, 1.0, 1.5, 1.0, 1.0, 1.0}));
    EXPECT_EQ(Loop(1), hole);
    EXPECT_EQ(total_, 10);
    ExpectPaired();
}

TEST_F(ParmLoops, BoundAcrossBothSeamsGoesInOnceOpenInU) {
    Bound({1.0, 1.2, 1.5, 1.4, 2.0, 1.6, 1.0, 1.2});
    ASSERT_EQ(Add(1, 1), 0);
    EXPECT_EQ(Loop(0), (UV{1.0, 1.2, 1.5, 1.4, 2.0, 1.6}));
    EXPECT_EQ(total_, 3);
    EXPECT_EQ(u_open_, 1);
    EXPECT_EQ(v_open_, 0);
}

TEST_F(ParmLoops, OpenFlagWithoutAnOpenLoopIsRefused) {
    Bound({1.0, 0.0, 1.5, 0.0, 2.0, 0.0, 1.0, 0.0});
    u_open_ = 1;
    EXPECT_EQ(Add(1, 0), GDX_BADDATA);
    EXPECT_EQ(total_, 0);
}

TEST_F(ParmLoops, BoundThatNeverMeetsItsSeamAddsNothing) {
    Bound({0.2, 0.2, 0.4, 0.2, 0.4, 0.4, 0.2, 0.2});
    ASSERT_EQ(Add(1, 0), 0);
    EXPECT_EQ(loops_, 0);
    EXPECT_EQ(total_, 0);
    EXPECT_EQ(open_, -1);
    EXPECT_EQ(u_open_, 0);
}

TEST_F(ParmLoops, OpenLoopIsClosedAlongTheIsoParameterLineOfItsEnds) {
    // On a cylinder of radius 2 a line of constant v is a circle arc: its inner points go in
    // between the loop's last point and the repeat of its first, ahead of the loop after it.
    const MDA_PTR cyl = Cylinder(2.0, 3.0);
    Set({{0.6, 0.3, 0.6, 0.7, 0.2, 0.7, 0.2, 0.3}, {0.3, 0.4, 0.3, 0.5, 0.4, 0.5, 0.3, 0.4}});
    open_ = 0, u_open_ = 1;
    ASSERT_EQ(gdx__ApproxCheckParmLoopClosed(0, cyl, u_open_, v_open_, open_, loops_, &total_,
                                             counts_, &xyz_, &uv_),
              0);
    const UV outer = Loop(0);
    const int n = int(outer.size() / 2);
    ASSERT_GT(n, 6);
    EXPECT_EQ(UV(outer.end() - 2, outer.end()), (UV{0.6, 0.3}));
    for (int i = 3; i < n; ++i) EXPECT_EQ(outer[2 * i + 1], 0.3) << i;
    for (int i = 4; i < n; ++i) EXPECT_GT(outer[2 * i], outer[2 * i - 2]) << i;
    // The inserted points lie on the cylinder at their parameters.
    for (int i = 4; i < n - 1; ++i) {
        double q[3];
        ASSERT_EQ(gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, cyl, outer[2 * i], outer[2 * i + 1], q), 0);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(xyz_[3 * i + c], q[c], 1e-12);
    }
    EXPECT_EQ(Loop(1), (UV{0.3, 0.4, 0.3, 0.5, 0.4, 0.5, 0.3, 0.4}));
    EXPECT_EQ(total_, n + 4);
}

TEST_F(ParmLoops, ClosingIsLeftAloneWithoutAnOpenLoop) {
    const MDA_PTR plane = Plane(1.0, 1.0);
    Set({{0.2, 0.2, 0.6, 0.2, 0.6, 0.6, 0.2, 0.2}});
    ASSERT_EQ(gdx__ApproxCheckParmLoopClosed(0, plane, 0, 0, 0, loops_, &total_, counts_, &xyz_, &uv_), 0);
    EXPECT_EQ(total_, 4);
}

TEST_F(ParmLoops, FirstLoopOfPositiveAreaBecomesTheOuterOne) {
    const MDA_PTR plane = Plane(1.0, 1.0);
    const UV hole = {0.4, 0.4, 0.4, 0.6, 0.6, 0.6, 0.6, 0.4, 0.4, 0.4};
    const UV outer = {0.1, 0.1, 0.9, 0.1, 0.9, 0.9, 0.1, 0.9, 0.1, 0.1};
    Set({hole, outer});
    ASSERT_EQ(gdx__ApproxCheckAllDegnParmBnd(0, plane, &u_open_, &v_open_, &open_, &loops_,
                                             &total_, &counts_, &xyz_, &uv_),
              0);
    EXPECT_EQ(open_, 1);
    EXPECT_EQ(loops_, 2);
    // An open loop still waiting for its seam line is not looked at.
    open_ = -1, u_open_ = 1;
    ASSERT_EQ(gdx__ApproxCheckAllDegnParmBnd(0, plane, &u_open_, &v_open_, &open_, &loops_,
                                             &total_, &counts_, &xyz_, &uv_),
              0);
    EXPECT_EQ(open_, -1);
}

TEST_F(ParmLoops, HolesAloneGetTheNaturalBoundaryAsOuterLoop) {
    const MDA_PTR plane = Plane(1.0, 1.0);
    const UV hole = {0.4, 0.4, 0.4, 0.6, 0.6, 0.6, 0.6, 0.4, 0.4, 0.4};
    Set({hole});
    ASSERT_EQ(gdx__ApproxCheckAllDegnParmBnd(0, plane, &u_open_, &v_open_, &open_, &loops_,
                                             &total_, &counts_, &xyz_, &uv_),
              0);
    ASSERT_EQ(loops_, 2);
    EXPECT_EQ(open_, 1);
    EXPECT_EQ(Loop(0), hole);
    const UV square = Loop(1);
    const int n = int(square.size() / 2);
    EXPECT_NEAR(mth_Get2DArea(n, 2, square.data()), 1.0, 1e-12);
    EXPECT_EQ(total_, 5 + n);
}

TEST_F(ParmLoops, LoneLoopOfNoAreaIsLeftAsItIs) {
    const MDA_PTR plane = Plane(1.0, 1.0);
    Set({{0.2, 0.2, 0.6, 0.2, 0.2, 0.2}});
    ASSERT_EQ(gdx__ApproxCheckAllDegnParmBnd(0, plane, &u_open_, &v_open_, &open_, &loops_,
                                             &total_, &counts_, &xyz_, &uv_),
              0);
    EXPECT_EQ(loops_, 1);
    EXPECT_EQ(open_, -1);
    EXPECT_EQ(total_, 3);
}

}  // namespace
