/*
 * Checks how gdx__ModVecSurfToParmVec turns a model-space vector at a surface point into u and v
 * components. The tests build surfaces with the fixture's helpers, call through ToParm and compare
 * with known coefficients or with first derivatives from Eval. They go from regular points, where
 * both derivatives count, to points where one vanishes and the other answers alone, and end with
 * surfaces that have no solution.
 */
#include <array>
#include <cmath>
#include <numbers>

#include "kxelib/gdx/tests/parmspace_fixture.h"

namespace {
using std::numbers::pi;

class ModelVectorTest : public ParmSpaceTest {
  protected:
    KXX_CODE ToParm(MDA_PTR s, double u, double v, const std::array<double, 3>& w, double* out) {
        return gdx__ModVecSurfToParmVec(0, s, u, v, w.data(), out);
    }
};

TEST_F(ModelVectorTest, OnAPlaneTheInPlanePartGivesTheFrameComponents) {
    const MDA_PTR plane = PlaneAt({1, 1, 1}, {0, 0, 1}, {1, 0, 0}, 5, 5);
    struct Case {
        std::array<double, 3> w;
        double du, dv;
    };
    // The normal is z, so the 7 in (3, 4, 7) drops out and leaves (3, 4). A vector wholly along
    // the normal succeeds with zeros, which must overwrite the preset 9s.
    for (const Case& c : {Case{{3, 4, 0}, 3, 4}, Case{{3, 4, 7}, 3, 4}, Case{{0, 0, 2}, 0, 0}}) {
        double out[2] = {9, 9};
        ASSERT_EQ(ToParm(plane, 2, 3, c.w, out), 0);
        EXPECT_EQ(out[0], c.du);
        EXPECT_EQ(out[1], c.dv);
    }
}

// A tangent built from the partial derivatives comes back as its coefficients, on every kind.
TEST_F(ModelVectorTest, ATangentComesBackAsItsCoefficients) {
    struct Case {
        const char* name;
        MDA_PTR surface;
        double u, v;
    };
    const Case cases[] = {
        {"cylinder", Cylinder(2, 5), 1.0, 2.0},
        {"cone", Cone(2, 0.3, 4), 4.0, 1.5},
        {"sphere", Sphere(3), 2.0, 0.4},
        {"torus", Torus(5, 1), 0.7, 2.5},
        {"nurbs", Wavy(true), 0.3, 2.2},
    };
    for (const Case& c : cases) {
        const SurfDerivs d = Eval(c.surface, c.u, c.v, 1);
        const double* Su = ::At(d, 1, 0);
        const double* Sv = ::At(d, 0, 1);
        std::array<double, 3> w{};
        // Being a combination of Su and Sv, w lies in the tangent plane, so its coefficients are
        // the exact answer whatever the lengths of the two derivatives or the angle between them.
        for (int k = 0; k < 3; ++k) w[k] = 0.3 * Su[k] - 1.2 * Sv[k];
        double out[2];
        ASSERT_EQ(ToParm(c.surface, c.u, c.v, w, out), 0) << c.name;
        EXPECT_NEAR(out[0], 0.3, 1e-12) << c.name;
        EXPECT_NEAR(out[1], -1.2, 1e-12) << c.name;
    }
}

TEST_F(ModelVectorTest, AtASpherePoleTheMeridianDirectionAloneAnswers) {
    const MDA_PTR sphere = Sphere(3);
    double b[4];
    ASSERT_EQ(gdx_GetSurfPBounds(0, sphere, b), 0);
    const SurfDerivs d = Eval(sphere, 1.0, b[2], 1);
    const double* Sv = ::At(d, 0, 1);
    // Confirms that the lower v bound really is a pole: the u derivative has no length there, so
    // two equations cannot fix both components.
    ASSERT_LT(mth_GetVectorMag(3, ::At(d, 1, 0)), 1e-12);
    const std::array<double, 3> w{0.5, -2.0, 1.0};
    double out[2] = {9, 9};
    ASSERT_EQ(ToParm(sphere, 1.0, b[2], w, out), 0);
    EXPECT_EQ(out[0], 0.0);
    EXPECT_NEAR(out[1], mth_DotVector(3, Sv, w.data()) / mth_DotVector(3, Sv, Sv), 1e-15);
}

// A derivative no longer than MODEL_SPACE_PNT_TOL counts as vanishing: the exact solution
// (2000, 2) is not given, the other direction answers alone.
TEST_F(ModelVectorTest, ADerivativeBelowThePointToleranceCountsAsVanishing) {
    // Su is (0.0005, 0, 0), half the default tolerance of 0.001, and Sv is (0, 1, 0). Dividing 1
    // by 0.0005 would give the 2000.
    const MDA_PTR thin = NurbSurf(1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}, 2, 2,
                                  {0, 0, 0, 1, 0.0005, 0, 0, 1, 0, 1, 0, 1, 0.0005, 1, 0, 1},
                                  false);
    double out[2] = {9, 9};
    ASSERT_EQ(ToParm(thin, 0.5, 0.5, {1, 2, 0}, out), 0);
    EXPECT_EQ(out[0], 0.0);
    EXPECT_DOUBLE_EQ(out[1], 2.0);
}

TEST_F(ModelVectorTest, ParallelOrVanishingDerivativesAreSingularAndLeaveTheOutput) {
    // Here Su is (1, 0, 0) and Sv is (2, 0, 0): both are long enough to count, but they span only
    // a line. In the second surface all four points coincide, so both derivatives are zero.
    const MDA_PTR parallel = NurbSurf(1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}, 2, 2,
                                      {0, 0, 0, 1, 1, 0, 0, 1, 2, 0, 0, 1, 3, 0, 0, 1}, false);
    const MDA_PTR point = NurbSurf(1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}, 2, 2,
                                   {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, false);
    for (const MDA_PTR s : {parallel, point}) {
        // Two different presets show that neither slot is written on failure, and the Posted count
        // shows that the code is returned without a message.
        double out[2] = {9, 8};
        const int posted = Posted();
        EXPECT_EQ(ToParm(s, 0.5, 0.5, {1, 0, 0}, out), GDX_SINGULAREQS);
        EXPECT_EQ(out[0], 9.0);
        EXPECT_EQ(out[1], 8.0);
        EXPECT_EQ(Posted(), posted);
    }
}
}  // namespace
