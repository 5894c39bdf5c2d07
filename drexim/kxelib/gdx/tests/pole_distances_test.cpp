// Distances from surface poles within which projections are not trusted, and the widest line
// between two poles.
#include <cstdlib>

#include "kxelib/gdx/gdx_surfproj_int.h"
#include "kxelib/gdx/tests/surface_fixture.h"

namespace {
class PoleDistances : public SurfaceFixture {
  protected:
    // Quadratic in u, linear in v, the row v = 0 collapsed onto an apex.
    MDA_PTR Apex() {
        const std::vector<double> net = {0, 0, 2, 1, 0, 0, 2, 1, 0, 0, 2, 1,
                                         1, 0, 0, 1, 1, 1, 0, 1, 0, 1, 0, 1};
        return NurbSurf(2, 1, {0, 0, 0, 1, 1, 1}, {0, 0, 1, 1}, 3, 2, net, false);
    }
};

TEST_F(PoleDistances, ClosedFormProjectionIsGoodAtOnce) {
    const MDA_PTR s = Sphere(2);
    const double b[4] = {0, 2 * M_PI, -M_PI / 2, M_PI / 2};
    for (const int pole : {1, 4}) {
        std::srand(7);
        double p = -1, m = -1;
        ASSERT_EQ(gdx__SurfGoodProjDistPole(0, s, b, pole, 1e-8, 1e-6, 1e-9, &p, &m), 0);
        // The start offset, to the rounding of the bound pi/2 it is measured from.
        EXPECT_NEAR(p, 1e-6, 4e-16);
        // The chord from the pole to a point 1e-6 radians down the meridian, to the rounding of
        // coordinates of size 2.
        EXPECT_NEAR(m, 2 * 2 * std::sin(0.5e-6), 1e-15);
    }
    double p = -1, m = -1;
    ASSERT_EQ(gdx__SurfGoodProjDistPole(0, s, b, 0, 1e-8, 1e-6, 1e-9, &p, &m), 0);
    EXPECT_EQ(std::pair(p, m), std::pair(0.0, 0.0));
}

TEST_F(PoleDistances, NearAnApexTheBoundaryIsNarrowedToAGoodProbe) {
    const MDA_PTR s = Apex();
    const double b[4] = {0, 1, 0, 1};
    const double tol = 1e-6;
    std::srand(3);
    double p = 0, m = 0;
    ASSERT_EQ(gdx__SurfGoodProjDistPole(0, s, b, 1, 1e-8, 1e-8, tol, &p, &m), 0);
    EXPECT_GT(p, 1e-8);  // the first probes fail so close to the apex
    EXPECT_LT(p, 1.0);
    // The offset found is good for the u the routine drew: the same draw again.
    std::srand(3);
    const double r = double(std::rand() % 32767) / 32767.0;
    double S[3], F[3], u, v, apex[3];
    ASSERT_EQ(gdx_EvalSurfacePnt(0, s, r, p, S), 0);
    ASSERT_NE(gdx_ProjectPointSurface(GDX_SURF_PROJ_SEARCH, s, S, -1, -1, 20, F, &u, &v),
              GDX_BADDATA);
    EXPECT_NEAR(u, r, tol);
    EXPECT_NEAR(v, p, tol);
    ASSERT_EQ(gdx_EvalSurfacePnt(0, s, r, 0, apex), 0);
    EXPECT_NEAR(m, mth_GetDistance(3, S, apex), 1e-15);
}

TEST_F(PoleDistances, WidestLineBetweenTwoPoles) {
    int found = -1;
    double uv[2] = {-1, -1};
    ASSERT_EQ(gdx__Find2PoleSurfMaxParm(0, Sphere(1), 1, &found, uv), 0);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(uv[0], 0.0);
    EXPECT_EQ(uv[1], 0.5);  // the equator
    // The u boundaries of a sphere are its seam, not poles; an apex is one pole only.
    ASSERT_EQ(gdx__Find2PoleSurfMaxParm(0, Sphere(1), 0, &found, uv), 0);
    EXPECT_EQ(found, 0);
    ASSERT_EQ(gdx__Find2PoleSurfMaxParm(0, Apex(), 1, &found, uv), 0);
    EXPECT_EQ(found, 0);
}

TEST_F(PoleDistances, StartOffsetsNotAboveZeroAreRefused) {
    // Probes would stay on the apex for ever.
    const MDA_PTR s = Apex();
    const double b[4] = {0, 1, 0, 1};
    for (const double start : {0.0, -1e-8, std::nan(""), HUGE_VAL}) {
        SCOPED_TRACE(start);
        double p = -1, m = -1;
        EXPECT_EQ(gdx__SurfGoodProjDistPole(0, s, b, 1, 1e-8, start, 1e-6, &p, &m), GDX_BADDATA);
        EXPECT_EQ(p, -1);
        EXPECT_EQ(m, -1);
    }
}

}  // namespace
