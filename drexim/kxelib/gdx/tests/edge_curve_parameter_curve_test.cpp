// The parameter curve of one use of an edge curve on a surface, and the two uses of a seam edge
// told apart by the model curve.
#include <numbers>

#include "kxelib/gdx/tests/cbs_fixture.h"

namespace {
using EdgeCurveParameterCurve = CbsFixture;
constexpr double kTwoPiEdgeCurveParameterCurve = 2 * std::numbers::pi;

struct Choice {
    MDA_PTR parm;
    int index;
};
Choice Choose(MDA_PTR surf, int sense, MDA_PTR ec) {
    Choice c{7, -7};
    EXPECT_EQ(gdx_ECGetParmCurve(0, surf, sense, ec, &c.parm, &c.index), 0);
    return c;
}
}  // namespace

TEST_F(EdgeCurveParameterCurve, OneEntryOrNoneForTheSurface) {
    const MDA_PTR plane = Plane(10, 10), other = Plane(5, 5);
    const MDA_PTR line = Poly({1, 1, 1, 4, 1, 1}), uv = Poly({0, 0, 0, 0.3, 0, 0});
    const MDA_PTR ec = EdgeCurve(line, {other, plane}, {0, uv});
    const struct {
        const char* what;
        MDA_PTR surf;
        int sense;
        MDA_PTR parm;
        int index;
    } cases[] = {
        {"surface not carried", Cylinder(1, 2), 1, 0, -1},
        {"one entry, with a curve", plane, 0, uv, 1},
        {"one entry, no curve", other, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Choice got = Choose(c.surf, c.sense, ec);
        EXPECT_EQ(got.parm, c.parm);
        EXPECT_EQ(got.index, c.index);
    }
}

TEST_F(EdgeCurveParameterCurve, SeamOfACylinderByItsEnds) {
    // The seam line of a cylinder of radius 2 and height 3; the use along it is u = 0 upwards,
    // the use against it u = 2 pi downwards. Listing the uses either way round changes nothing.
    const MDA_PTR cyl = Cylinder(2, 3), line = Poly({2, 0, 0, 2, 0, 3});
    const MDA_PTR up = Poly({0, 0, 0, 0, 3, 0}), down = Poly({kTwoPiEdgeCurveParameterCurve, 3, 0, kTwoPiEdgeCurveParameterCurve, 0, 0});
    for (const bool up_first : {true, false}) {
        SCOPED_TRACE(up_first ? "up listed first" : "down listed first");
        const MDA_PTR ec =
            up_first ? EdgeCurve(line, {cyl, cyl}, {up, down}) : EdgeCurve(line, {cyl, cyl}, {down, up});
        const Choice along = Choose(cyl, 1, ec), against = Choose(cyl, 0, ec);
        EXPECT_EQ(along.parm, up);
        EXPECT_EQ(along.index, up_first ? 0 : 1);
        EXPECT_EQ(against.parm, down);
        EXPECT_EQ(against.index, up_first ? 1 : 0);
    }
}

TEST_F(EdgeCurveParameterCurve, ClosedSeamCurveByItsQuarterPoints) {
    // The tube circle of a torus at v = 0 is a seam whose model curve closes: its ends cannot
    // tell the uses apart, the points a quarter along them can.
    const MDA_PTR torus = Torus(5, 1);
    const double place[12] = {1, 0, 0, 5, 0, 0, -1, 0, 0, 1, 0, 0};
    const MDA_PTR circle = PlacedArc(1, 0, kTwoPiEdgeCurveParameterCurve, place);
    const MDA_PTR fwd = Poly({0, 0, 0, kTwoPiEdgeCurveParameterCurve, 0, 0}), back = Poly({kTwoPiEdgeCurveParameterCurve, kTwoPiEdgeCurveParameterCurve, 0, 0, kTwoPiEdgeCurveParameterCurve, 0});
    // The circle and the torus agree where the forward use starts and a quarter along it.
    for (const double u : {0.0, 0.25}) {
        double s[3];
        ASSERT_EQ(gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, torus, u, 0.0, s), 0);
        const auto c = CurvePoint(circle, u);
        for (int k = 0; k < 3; ++k) ASSERT_NEAR(s[k], c[k], 1e-12);
    }
    const MDA_PTR ec = EdgeCurve(circle, {torus, torus}, {back, fwd});
    EXPECT_EQ(Choose(torus, 1, ec).parm, fwd);
    EXPECT_EQ(Choose(torus, 0, ec).parm, back);
}

TEST_F(EdgeCurveParameterCurve, SeamWithoutModelCurveIsRefused) {
    const MDA_PTR cyl = Cylinder(2, 3);
    const MDA_PTR up = Poly({0, 0, 0, 0, 3, 0}), down = Poly({kTwoPiEdgeCurveParameterCurve, 3, 0, kTwoPiEdgeCurveParameterCurve, 0, 0});
    const MDA_PTR ec = EdgeCurve(0, {cyl, cyl}, {up, down}, 0);
    MDA_PTR parm = 7;
    int index = -7;
    EXPECT_EQ(gdx_ECGetParmCurve(0, cyl, 1, ec, &parm, &index), GDX_EC_MISSING_MOD_CURVE);
    EXPECT_EQ(parm, 0);
    EXPECT_EQ(index, -1);
    // Another kind in place of the edge curve is refused before its words are read.
    EXPECT_EQ(gdx_ECGetParmCurve(0, cyl, 1, up, &parm, &index), GDX_INVALIDENTITYTYPE);
}
