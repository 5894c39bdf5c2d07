// Parameter points of one boundary curve that scatter about a straight line moved onto it, seam
// values kept, model points taken again from the surface where a point moved visibly.
#include <array>
#include <vector>

#include "kxelib/gdx/gdx_approx.h"
#include "kxelib/gdx/gdx_cbs.h"
#include "kxelib/gdx/gdx_int.h"
#include "kxelib/gdx/tests/cbs_fixture.h"

namespace {
using UVCollinearParameterPoints = std::array<double, 2>;

// A cylinder of radius 2 and height 3, closed in u.
class CollinearParms : public CbsFixture {
  protected:
    void SetUp() override {
        CbsFixture::SetUp();
        cyl_ = Cylinder(2, 3);
        Push(2, 0.001);
    }
    // The points written as the loop projection leaves them: model points on the surface (a
    // value above 1 wrapped back).
    void Put(const std::vector<UVCollinearParameterPoints>& uvs) {
        gdx_approx_data* ws = gdx__ApproxData;
        ws->num_of_pnts = 0;
        ASSERT_EQ(gdx_ReallocApproxPoints(0, int(uvs.size())), 0);
        for (std::size_t i = 0; i < uvs.size(); ++i) {
            ws->parm(int(i))[0] = uvs[i][0], ws->parm(int(i))[1] = uvs[i][1];
            const double u = uvs[i][0] > 1 ? uvs[i][0] - 1 : uvs[i][0];
            ASSERT_EQ(gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, cyl_, u, uvs[i][1], ws->point(int(i))), 0);
        }
        ws->num_of_pnts = int(uvs.size());
    }
    UVCollinearParameterPoints Parm(int i) { return {gdx__ApproxData->parm(i)[0], gdx__ApproxData->parm(i)[1]}; }
    std::array<double, 3> Point(int i) {
        const double* p = gdx__ApproxData->point(i);
        return {p[0], p[1], p[2]};
    }
    std::array<double, 3> OnSurface(const UVCollinearParameterPoints& uv) {
        std::array<double, 3> p{};
        EXPECT_EQ(gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, cyl_, uv[0], uv[1], p.data()), 0);
        return p;
    }
    void Straighten() {
        ASSERT_EQ(gdx__ApproxCheckColinParmVals(0, cyl_, 1, 0, 0, gdx_Tol(PARM_SPACE_PNT_TOL)), 0);
    }
    MDA_PTR cyl_ = 0;
};

TEST_F(CollinearParms, SinglePointIsLeftAlone) {
    Put({{0.3, 0.4}});
    Straighten();
    EXPECT_EQ(Parm(0), (UVCollinearParameterPoints{0.3, 0.4}));
}

TEST_F(CollinearParms, IsoLineScatterBelowTheToleranceTakesTheFirstPointsValue) {
    // Along u = 0.25 the points stray by 1e-9 in u: they come out at 0.25 exactly, and their
    // model points stay, since none moved by the parameter tolerance.
    Put({{0.25, 0.1}, {0.25 + 1e-9, 0.4}, {0.25 - 1e-9, 0.7}, {0.25 + 5e-10, 0.9}});
    std::vector<std::array<double, 3>> before;
    for (int i = 0; i < 4; ++i) before.push_back(Point(i));
    Straighten();
    const double v[4] = {0.1, 0.4, 0.7, 0.9};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Parm(i)[0], 0.25);
        EXPECT_NEAR(Parm(i)[1], v[i], 1e-15);
        EXPECT_EQ(Point(i), before[i]);
    }
}

TEST_F(CollinearParms, SeamValueStaysWhileTheOtherMovesOntoTheLine) {
    // Along v = 0.5 over the seam; the seam point and one more stray by 1e-6 in v. The smaller
    // extent (in v) scales the tolerance up to 1e-8 / 2e-6: both move onto the fitted line, the
    // seam point keeping u = 1 and getting its model point again.
    Put({{0.8, 0.5}, {0.9, 0.5}, {1.0, 0.5 + 1e-6}, {1.1, 0.5}, {1.2, 0.5 - 1e-6}, {1.3, 0.5}});
    Straighten();
    const UVCollinearParameterPoints seam = Parm(2);
    EXPECT_EQ(seam[0], 1.0);
    EXPECT_NEAR(seam[1], 0.5, 2e-7);
    EXPECT_LT(std::abs(seam[1] - 0.5), 1e-6);  // moved onto the line
    const auto expected = OnSurface({0.0, seam[1]});
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(Point(2)[k], expected[k], 1e-14);
    // The unwrapped run keeps its values above 1.
    EXPECT_NEAR(Parm(4)[0], 1.2, 1e-12);
}

TEST_F(CollinearParms, PointFarFromTheLineStays) {
    // One point 0.01 off a line of extent 0.5 in v: beyond the scaled tolerance 1e-8 / 0.01.
    Put({{0.2, 0.1}, {0.21, 0.3}, {0.2, 0.6}});
    const auto before = Point(1);
    Straighten();
    EXPECT_EQ(Parm(1), (UVCollinearParameterPoints{0.21, 0.3}));
    EXPECT_EQ(Point(1), before);
}

}  // namespace
