// Surface evaluation through the dispatch, the analytic and NURBS evaluators, and the surface
// queries (rectangle, closure, degree, poles).
#include <cmath>
#include <numbers>
#include <vector>

#include "kxelib/gdx/gdx_surface.h"
#include "kxelib/gdx/tests/surface_fixture.h"

namespace {
// The refusal tests below rely on the entries of a new array being 7.0: finding 7.0 after a call
// means nothing was written there.
SurfDerivs NewDerivs() { return NewSurfDerivs(); }
// Compares as many components as the list holds, so got must be at least that long. A tolerance of
// 0 demands equal values. The index has already moved on when the message is built, hence k - 1.
void ExpectVec(const double* got, std::initializer_list<double> want, double tol) {
    int k = 0;
    for (double w : want) EXPECT_NEAR(got[k++], w, tol) << "component " << k - 1;
}

class SurfaceTest : public SurfaceFixture {
  protected:
    // Every derivative up to order 3 agrees with central differences of the order below.
    void ExpectDerivativesConsistent(MDA_PTR s, double u, double v) {
        ExpectConsistent(s, u, v, 3, false, 0.0);
    }
};

TEST_F(SurfaceTest, AnalyticDerivativesAgreeWithDifferencesAndPoints) {
    // A quarter circle of radius 1 extruded from z = 0 to z = 2. The net holds Cartesian points
    // next to their weights: the middle point is (1, 1) with weight sqrt(0.5), not multiplied by
    // it.
    const MDA_PTR rational_cyl_patch =
        NurbSurf(2, 1, {0, 0, 0, 1, 1, 1}, {0, 0, 1, 1}, 3, 2,
                 {1, 0, 0, 1, 1, 1, 0, std::sqrt(0.5), 0, 1, 0, 1, 1, 0, 2, 1, 1, 1, 2,
                  std::sqrt(0.5), 0, 1, 2, 1},
                 true);
    // The parameters lie inside the ranges, which leaves room on both sides for central
    // differences.
    const struct {
        MDA_PTR s;
        double u, v;
    } cases[] = {{Cylinder(2, 10), 0.7, 3}, {Cone(1, 0.3, 5), 2.1, 1.5}, {Sphere(3), 1.1, 0.4},
                 {Torus(5, 1), 0.8, 2.5},   {Plane(4, 4), 1, 2},        {Bilinear(), 0.3, 0.6},
                 {rational_cyl_patch, 0.4, 0.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s);
        ExpectDerivativesConsistent(c.s, c.u, c.v);
    }
}

TEST_F(SurfaceTest, AnalyticPointsOfKnownGeometry) {
    const double hp = std::numbers::pi / 2;
    SurfDerivs d = NewDerivs();
    const MDA_PTR cyl = Cylinder(2, 6);
    // With radius 2, a quarter turn from the reference axis x gives y = 2, and the derivative by
    // the angle has the length of the radius.
    ASSERT_EQ(gdx_EvalSurfaceDerivs(0, cyl, hp, 3, 1, d.data()), 0);
    ExpectVec(d.data(), {0, 2, 3}, 1e-15);
    ExpectVec(gdx_SurfDeriv(d.data(), 1, 0), {-2, 0, 0}, 1e-15);
    ExpectVec(gdx_SurfDeriv(d.data(), 0, 1), {0, 0, 1}, 0);
    // Normalised: the same point, derivatives still by the natural parameters.
    ASSERT_EQ(gdx_EvalSurfaceDerivs(GDX_EVAL_NORMALISED, cyl, 0.25, 0.5, 1, d.data()), 0);
    // 0.25 of 2 pi is pi / 2 and 0.5 of 6 is 3, the parameters of the call before.
    ExpectVec(d.data(), {0, 2, 3}, 1e-15);
    // A derivative by the normalised parameter would be longer by the factor 2 pi.
    ExpectVec(gdx_SurfDeriv(d.data(), 1, 0), {-2, 0, 0}, 1e-15);

    const MDA_PTR cone = Cone(1, std::numbers::pi / 4, 5);
    // At height 1 the radius is 1 + tan(pi / 4) = 2, and half a turn puts the point at x = -2.
    ASSERT_EQ(gdx_EvalSurfaceDerivs(0, cone, std::numbers::pi, 1, 1, d.data()), 0);
    ExpectVec(d.data(), {-2, 0, 1}, 1e-15);
    // Unsnapped, sin(pi) in doubles is about 1.2e-16 and would leave a small nonzero y.
    EXPECT_EQ(d[1], 0.0);  // sine snapped to zero
    ExpectVec(gdx_SurfDeriv(d.data(), 0, 1), {-1, 0, 1}, 1e-15);

    const MDA_PTR sphere = Sphere(3);
    // The centre is (1, 2, 3), so the upper pole is at z = 3 + 3 = 6. All u meet there, which is
    // why the u derivative must vanish.
    ASSERT_EQ(gdx_EvalSurfaceDerivs(0, sphere, 0.3, hp, 1, d.data()), 0);
    ExpectVec(d.data(), {1, 2, 6}, 1e-14);
    EXPECT_LT(std::hypot(gdx_SurfDeriv(d.data(), 1, 0)[0], gdx_SurfDeriv(d.data(), 1, 0)[1]),
              1e-15);

    const MDA_PTR torus = Torus(5, 1);
    double p[3];
    // On the torus u goes round the tube and v round the axis, the latter from x towards -y: v =
    // pi / 2 puts the outermost point, 5 + 1 from the axis, at y = -6.
    ASSERT_EQ(gdx_EvalSurfacePnt(0, torus, 0, hp, p), 0);
    ExpectVec(p, {0, -6, 0}, 1e-15);
    ASSERT_EQ(gdx_EvalSurfacePnt(0, torus, hp, 0, p), 0);
    ExpectVec(p, {5, 0, 1}, 1e-15);

    // Orders above 3 are zero vectors.
    ASSERT_EQ(gdx_EvalSurfaceDerivs(0, sphere, 0.3, 0.2, 5, d.data()), 0);
    // These entries still held the fill value of the new array, so zeros prove that they are
    // written and not skipped.
    for (int j = 0; j <= 5; ++j) ExpectVec(gdx_SurfDeriv(d.data(), 5 - j, j), {0, 0, 0}, 0);
    for (int j = 0; j <= 4; ++j) ExpectVec(gdx_SurfDeriv(d.data(), 4 - j, j), {0, 0, 0}, 0);
}

TEST_F(SurfaceTest, FramesOfOtherOrChangedSurfacesAreNotTakenFromTheLastOne) {
    // The side axis Z x X of the last frame is kept: surfaces taken in turn, and a surface whose
    // reference axis changes in place, each get their own.
    const double hp = std::numbers::pi / 2;
    const MDA_PTR up = Cylinder(2, 6);
    // The same cylinder with its axis turned down. Its side axis is (0, 0, -1) x (1, 0, 0) = (0,
    // -1, 0), which gives (0, -2, -3) where the first one gives (0, 2, 3).
    auto* d = Analytic<gdx_cylinder>(GDX_CYLINDER_TF, {0, 0, 0}, {0, 0, -1}, {1, 0, 0});
    d->radius = 2, d->top_parm = 6;
    const MDA_PTR down = Enter(d);
    double p[3];
    // The second round evaluates the first cylinder straight after the other one, so a frame kept
    // from the wrong surface would show in either order.
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(gdx_EvalSurfacePnt(0, up, hp, 3, p), 0);
        ExpectVec(p, {0, 2, 3}, 1e-15);
        ASSERT_EQ(gdx_EvalSurfacePnt(0, down, hp, 3, p), 0);
        ExpectVec(p, {0, -2, -3}, 1e-15);
    }
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, up, &e), 0);
    auto* c = static_cast<gdx_cylinder*>(e);
    // The handle stays the same while the frame changes, so a kept frame cannot be matched by
    // handle alone. The new side axis is Z x Y = (-1, 0, 0), and the expected point becomes (-2,
    // 0, 3).
    c->ref_vec[0] = 0, c->ref_vec[1] = 1;
    ASSERT_EQ(mda_UnlockEntity(MDA_UNLOCK_MODIFIED, up), 0);
    ASSERT_EQ(gdx_EvalSurfacePnt(0, up, hp, 3, p), 0);
    ExpectVec(p, {-2, 0, 3}, 1e-15);
}

TEST_F(SurfaceTest, RangeTestClampsWithinToleranceAndRefusesBeyond) {
    // The extent -1 stands for no bound, so the far parameters given for these surfaces below are
    // accepted.
    const MDA_PTR sphere = Sphere(1), cyl = Cylinder(1, 10), open = Cylinder(1, -1),
                  plane = Plane(-1, -1);
    double p[3];
    const struct {
        MDA_PTR s;
        double u, v;
        KXX_CODE rc;
    } cases[] = {{sphere, 2 * std::numbers::pi + 1e-9, 0, 0},  {sphere, 2 * std::numbers::pi + 1e-7, 0, GDX_PARMOUTOFRANGE},
                 {cyl, 1, 10.001, GDX_PARMOUTOFRANGE}, {cyl, 1, 10.000000005, 0},
                 {open, 1, -1000, 0},             {plane, -50, 1e6, 0}};
    // An overshoot of 5e-9 passes and one of 1e-7 is refused.
    for (const auto& c : cases) EXPECT_EQ(gdx_EvalSurfacePnt(0, c.s, c.u, c.v, p), c.rc);
    ASSERT_EQ(gdx_EvalSurfacePnt(0, cyl, 0, 10.000000005, p), 0);
    // Exactly 10, because the parameter is moved onto the bound before the point is computed.
    EXPECT_EQ(p[2], 10.0);
    double u = -0.5e-8, v = 0.5;
    // The parameters go in by address, and the clamped value is written back to the caller.
    EXPECT_EQ(gdx__CheckSurfParmRange(0, &u, &v, 0, 1, 0, 1), 0);
    EXPECT_EQ(u, 0.0);
    u = 0.5, v = 1.5;
    // With normalised parameters the range is 0 to 1 whatever the bounds: 1.5 is refused although
    // it lies between 0 and 5.
    EXPECT_EQ(gdx__CheckSurfParmRange(GDX_EVAL_NORMALISED, &u, &v, 0, 5, 0, 5), GDX_PARMOUTOFRANGE);
}

TEST_F(SurfaceTest, OrdersBeyondTheArrayAreRefused) {
    // One NURBS and one analytic surface, so the order limit is checked for both sorts of
    // evaluator.
    for (MDA_PTR s : {Bilinear(), Sphere(1)}) {
        for (int nd : {31, 100, -1}) {
            SCOPED_TRACE(nd);
            SurfDerivs d = NewDerivs();
            // The order is refused before anything is written, as the untouched first entry shows.
            EXPECT_EQ(gdx_EvalSurfaceDerivs(0, s, 0.5, 0.5, nd, d.data()), GDX_BADDATA);
            EXPECT_EQ(d[0], 7.0);
        }
        SurfDerivs d = NewDerivs();
        EXPECT_EQ(gdx_EvalSurfaceDerivs(0, s, 0.5, 0.5, 30, d.data()), 0);  // the last order held
    }
    // An analytic evaluator asked directly zeroes no further than the array.
    void* e = nullptr;
    const MDA_PTR sphere = Sphere(1);
    ASSERT_EQ(mda_LockEntity(0, sphere, &e), 0);
    SurfDerivs d = NewDerivs();
    EXPECT_EQ(gdx_EvalSphereDerivs(0, static_cast<gdx_sphere*>(e), 40, 0.5, 0.5, d.data()), 0);
    // The order 40 was asked for, but 30 is the last order the array holds; its last entry must be
    // zeroed.
    EXPECT_EQ(gdx_SurfDeriv(d.data(), 0, 30)[2], 0.0);
    mda_UnlockEntity(0, sphere);
}

TEST_F(SurfaceTest, NotASurfaceIsRefusedWithoutWriting) {
    const MDA_PTR arc = Arc(0, 0, 0, 1, 0, 1);
    SurfDerivs d = NewDerivs();
    EXPECT_EQ(gdx_EvalSurfaceDerivs(0, arc, 0, 0, 1, d.data()), GDX_ENTITYNOTSURFACE);
    EXPECT_EQ(d[0], 7.0);
    double b[4];
    int u = 0, v = 0;
    // The queries refuse with the same code as the evaluator, so callers can test for one value.
    EXPECT_EQ(gdx_GetSurfPBounds(0, arc, b), GDX_ENTITYNOTSURFACE);
    EXPECT_EQ(gdx_GetSurfaceClosure(0, arc, &u, &v), GDX_ENTITYNOTSURFACE);
    EXPECT_EQ(gdx_GetSurfaceDegree(0, arc, &u, &v), GDX_ENTITYNOTSURFACE);
}

TEST_F(SurfaceTest, NurbsPatchValuesRationalWeightsAndCorners) {
    SurfDerivs d = NewDerivs();
    const MDA_PTR bl = Bilinear();
    ASSERT_EQ(gdx_EvalSurfaceDerivs(0, bl, 0.5, 0.5, 2, d.data()), 0);
    // The patch is z = u v over the unit square, so z = 0.25 at the middle, its u slope is v = 0.5
    // and its mixed derivative is 1.
    ExpectVec(d.data(), {0.5, 0.5, 0.25}, 1e-15);
    ExpectVec(gdx_SurfDeriv(d.data(), 1, 0), {1, 0, 0.5}, 1e-15);
    ExpectVec(gdx_SurfDeriv(d.data(), 1, 1), {0, 0, 1}, 1e-15);
    ExpectVec(gdx_SurfDeriv(d.data(), 2, 0), {0, 0, 0}, 0);
    // (nu, nv) = (2, 0) still writes the v entries.
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, bl, &e), 0);
    SurfDerivs d2 = NewDerivs();
    ASSERT_EQ(gdx_EvalNurbSurfDerivs(0, static_cast<gdx_nurb_surf*>(e), 2, 0, 0.5, 0.5, d2.data()),
              0);
    ExpectVec(gdx_SurfDeriv(d2.data(), 1, 1), {0, 0, 1}, 1e-15);
    mda_UnlockEntity(0, bl);
    // All weights 2: the same surface.
    const MDA_PTR doubled = NurbSurf(1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}, 2, 2,
                                     {0, 0, 0, 2, 1, 0, 0, 2, 0, 1, 0, 2, 1, 1, 1, 2}, true);
    // A factor common to all weights cancels in the rational quotient, so points and derivatives
    // must agree.
    ASSERT_EQ(gdx_EvalSurfaceDerivs(0, doubled, 0.3, 0.7, 2, d2.data()), 0);
    ASSERT_EQ(gdx_EvalSurfaceDerivs(0, bl, 0.3, 0.7, 2, d.data()), 0);
    for (int i = 0; i < 3 * 63; ++i) EXPECT_NEAR(d[i], d2[i], 1e-15);
    // A quarter-cylinder patch lies on the cylinder and has a nonzero third u derivative.
    const double r2 = std::sqrt(0.5);
    const MDA_PTR cyl = NurbSurf(2, 1, {0, 0, 0, 1, 1, 1}, {0, 0, 1, 1}, 3, 2,
                                 {1, 0, 0, 1, 1, 1, 0, r2, 0, 1, 0, 1, 1, 0, 2, 1, 1, 1, 2, r2, 0,
                                  1, 2, 1},
                                 true);
    // The step 0.125 is exact in binary, so the loop ends at exactly u = 1 and includes the far
    // edge.
    for (double u = 0; u <= 1.0; u += 0.125) {
        double p[3];
        ASSERT_EQ(gdx_EvalSurfacePnt(0, cyl, u, 0.3, p), 0);
        // This depends on the weights: with equal ones, u = 0.5 would give (0.75, 0.75), at
        // distance 1.06 from the axis.
        EXPECT_NEAR(std::hypot(p[0], p[1]), 1.0, 1e-15);
        EXPECT_NEAR(p[2], 0.6, 1e-15);
    }
    ASSERT_EQ(gdx_EvalSurfaceDerivs(0, cyl, 0.3, 0.3, 3, d.data()), 0);
    // A polynomial of degree 2 has no third derivative, but a rational one does, so the evaluator
    // must not stop at the degree.
    EXPECT_GT(std::hypot(gdx_SurfDeriv(d.data(), 3, 0)[0], gdx_SurfDeriv(d.data(), 3, 0)[1]), 0.1);
    // The fast point: a corner is its control point; inside it agrees with the checked one.
    ASSERT_EQ(mda_LockEntity(0, cyl, &e), 0);
    const auto* s = static_cast<gdx_nurb_surf*>(e);
    double p[3], q[3];
    gdx__EvalNurbSurfPnt(0, s, 0.0, 1.0, p);
    // Tolerance 0: the corner u = 0, v = 1 is the first control point of the second row, taken
    // without arithmetic.
    ExpectVec(p, {1, 0, 2}, 0);
    gdx__EvalNurbSurfPnt(0, s, 0.37, 0.61, p);
    gdx_EvalNurbSurfPnt(0, s, 0.37, 0.61, q);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], q[k], 1e-15);
    mda_UnlockEntity(0, cyl);
}

TEST_F(SurfaceTest, NurbsCreaseTakesTheSpanOnTheAskedSide) {
    // Degree 1 in u with a crease at u = 1: slope 1 left, slope 3 right (in z).
    const MDA_PTR s = NurbSurf(1, 1, {0, 0, 1, 2, 2}, {0, 0, 1, 1}, 3, 2,
                               {0, 0, 0, 1, 1, 0, 1, 1, 2, 0, 4, 1, 0, 1, 0, 1, 1, 1, 1, 1, 2, 1,
                                4, 1},
                               false);
    SurfDerivs l = NewDerivs(), r = NewDerivs();
    // At the inner knot u = 1 the left option takes the span from 0 to 1, where z rises from 0 to
    // 1; by default the span from 1 to 2 is taken, where it rises from 1 to 4.
    ASSERT_EQ(gdx_EvalSurfaceDerivs(GDX_EVAL_LEFT, s, 1.0, 0.5, 1, l.data()), 0);
    ASSERT_EQ(gdx_EvalSurfaceDerivs(0, s, 1.0, 0.5, 1, r.data()), 0);
    EXPECT_DOUBLE_EQ(gdx_SurfDeriv(l.data(), 1, 0)[2], 1.0);
    EXPECT_DOUBLE_EQ(gdx_SurfDeriv(r.data(), 1, 0)[2], 3.0);
    // The surface is continuous over the crease, so the side changes the slope but not the point.
    for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(l[k], r[k]);
    // Normalised (1, 1) is exactly the upper corner.
    double p[3];
    ASSERT_EQ(gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, s, 1.0, 1.0, p), 0);
    ExpectVec(p, {2, 1, 4}, 0);
}

TEST_F(SurfaceTest, RectangularTrimMapsParametersAndSigns) {
    const MDA_PTR bl = Bilinear();
    // Runs in u from 0.8 down to 0.2. The trim's own parameter starts at 0 and is 0.6 long, with
    // base u = 0.8 - t.
    const MDA_PTR t = RectTrim(bl, 0.8, 0.2, 0, 0.0, 1.0, 1);
    double b[4];
    ASSERT_EQ(gdx_GetSurfPBounds(0, t, b), 0);
    EXPECT_NEAR(b[1], 0.6, 1e-15);
    EXPECT_EQ(b[3], 1.0);
    SurfDerivs d = NewDerivs(), base = NewDerivs();
    ASSERT_EQ(gdx_EvalSurfaceDerivs(0, t, 0.6, 0.5, 2, d.data()), 0);
    ASSERT_EQ(gdx_EvalSurfaceDerivs(0, bl, 0.2, 0.5, 2, base.data()), 0);
    // By the chain rule du/dt = -1 negates the derivatives taken once by u, including the mixed
    // one, and leaves S_v alone.
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(d[k], base[k], 1e-15);
        EXPECT_NEAR(gdx_SurfDeriv(d.data(), 1, 0)[k], -gdx_SurfDeriv(base.data(), 1, 0)[k], 1e-15);
        EXPECT_NEAR(gdx_SurfDeriv(d.data(), 0, 1)[k], gdx_SurfDeriv(base.data(), 0, 1)[k], 1e-15);
        EXPECT_NEAR(gdx_SurfDeriv(d.data(), 1, 1)[k], -gdx_SurfDeriv(base.data(), 1, 1)[k], 1e-15);
    }
    double p[3], q[3];
    ASSERT_EQ(gdx_EvalSurfacePnt(0, t, 0.0, 0.5, p), 0);
    ASSERT_EQ(gdx_EvalSurfacePnt(0, bl, 0.8, 0.5, q), 0);
    ExpectVec(p, {q[0], q[1], q[2]}, 1e-15);
    // Both senses against: S_u and S_v negated, S_uv kept.
    const MDA_PTR both = RectTrim(bl, 0.9, 0.1, 0, 0.9, 0.1, 0);
    // Both directions are now 0.9 - t, so (0.2, 0.3) is the base at (0.7, 0.6). The two sign
    // changes cancel in the mixed derivative.
    ASSERT_EQ(gdx_EvalSurfaceDerivs(0, both, 0.2, 0.3, 2, d.data()), 0);
    ASSERT_EQ(gdx_EvalSurfaceDerivs(0, bl, 0.7, 0.6, 2, base.data()), 0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(gdx_SurfDeriv(d.data(), 0, 1)[k], -gdx_SurfDeriv(base.data(), 0, 1)[k], 1e-15);
        EXPECT_NEAR(gdx_SurfDeriv(d.data(), 1, 1)[k], gdx_SurfDeriv(base.data(), 1, 1)[k], 1e-15);
    }
    // Over the seam of a closed base: T_u = 1 - 5.5 + 2 pi; trim 1.0 is the base at 6.5 - 2 pi.
    const MDA_PTR cyl = Cylinder(1, 5);
    // The upper value is below the lower one although the trim runs with its base, so it passes
    // the seam at 2 pi and is about 1.783 long.
    const MDA_PTR seam = RectTrim(cyl, 5.5, 1.0, 1, 0, 5, 1);
    ASSERT_EQ(gdx_GetSurfPBounds(0, seam, b), 0);
    EXPECT_NEAR(b[1], 1.0 - 5.5 + 2 * std::numbers::pi, 1e-15);
    ASSERT_EQ(gdx_EvalSurfacePnt(0, seam, 1.0, 2, p), 0);
    ASSERT_EQ(gdx_EvalSurfacePnt(0, cyl, 6.5 - 2 * std::numbers::pi, 2, q), 0);
    ExpectVec(p, {q[0], q[1], q[2]}, 1e-15);
    // Normalised 1 is exactly T_u, 1e-17 exactly 0; derivatives not scaled.
    ASSERT_EQ(gdx_EvalSurfaceDerivs(GDX_EVAL_NORMALISED, seam, 1e-17, 0.0, 1, d.data()), 0);
    ASSERT_EQ(gdx_EvalSurfaceDerivs(0, cyl, 5.5, 0, 1, base.data()), 0);
    // Exact equality holds because the tiny offset is lost when added to 5.5, and so the base is
    // evaluated at the very same parameters.
    for (int k = 0; k < 6; ++k) EXPECT_EQ(d[k], base[k]);
}

TEST_F(SurfaceTest, RectanglesClosureDegreesAndPolesByKind) {
    constexpr double M = kGdxUnbounded;
    const MDA_PTR bl = Bilinear(), cyl = Cylinder(1, 5);
    const struct {
        MDA_PTR s;
        // Lower and upper u, then lower and upper v. A negative extent makes the plane unbounded
        // in both directions even if the other extent is given, while an extent of 0 is kept as an
        // empty range.
        double b[4];
        // Circular directions report degree 2 and straight ones 1. A trim of the cylinder is
        // closed when it covers the full turn, not for half of it. In the pole mask 1 stands for
        // the edge at lower v; the sphere, with a pole at either end of v, gives 5 = 1 + 4. The
        // unbounded cone gives 0, as its apex is not on an edge of the range.
        int uc, vc, ud, vd, poles;
    } cases[] = {
        {Plane(-1, 3), {-M, M, -M, M}, 0, 0, 1, 1, 0},
        {Plane(0, 3), {0, 0, 0, 3}, 0, 0, 1, 1, 0},
        {Cylinder(1, 0), {0, 2 * std::numbers::pi, 0, 0}, 1, 0, 2, 1, 0},
        {Cylinder(1, -1), {0, 2 * std::numbers::pi, -M, M}, 1, 0, 2, 1, 0},
        {Cone(0, 0.4, -1), {0, 2 * std::numbers::pi, -M, M}, 1, 0, 2, 1, 0},
        {Cone(0, 0.4, 3), {0, 2 * std::numbers::pi, 0, 3}, 1, 0, 2, 1, 1},  // apex at v = 0
        {Sphere(2), {0, 2 * std::numbers::pi, -std::numbers::pi / 2, std::numbers::pi / 2}, 1, 0, 2, 2, 5},
        {Torus(5, 1), {0, 2 * std::numbers::pi, 0, 2 * std::numbers::pi}, 1, 1, 2, 2, 0},
        {bl, {0, 1, 0, 1}, 0, 0, 1, 1, 0},
        {RectTrim(cyl, 0, 2 * std::numbers::pi, 1, 0, 5, 1), {0, 2 * std::numbers::pi, 0, 5}, 1, 0, 2, 1, 0},
        {RectTrim(cyl, 0, std::numbers::pi, 1, 0, 5, 1), {0, std::numbers::pi, 0, 5}, 0, 0, 2, 1, 0},
        {RectTrim(bl, 0.75, 0.25, 0, 0, 1, 1), {0, 0.5, 0, 1}, 0, 0, 1, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s);
        double b[4];
        // None of the expected values is -1, so an output that is not written fails its check.
        int uc = -1, vc = -1, ud = -1, vd = -1, poles = -1;
        ASSERT_EQ(gdx_GetSurfPBounds(0, c.s, b), 0);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(b[k], c.b[k], 1e-15);
        ASSERT_EQ(gdx_GetSurfaceClosure(0, c.s, &uc, &vc), 0);
        EXPECT_EQ(uc, c.uc);
        EXPECT_EQ(vc, c.vc);
        ASSERT_EQ(gdx_GetSurfaceDegree(0, c.s, &ud, &vd), 0);
        EXPECT_EQ(ud, c.ud);
        EXPECT_EQ(vd, c.vd);
        ASSERT_EQ(gdx_GetSurfPoles(0, c.s, &poles), 0);
        EXPECT_EQ(poles, c.poles);
    }
    // A NURBS surface whose first row collapses: pole on the edge v = v0.
    const MDA_PTR fan = NurbSurf(1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}, 2, 2,
                                 {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1}, false);
    int poles = 0;
    ASSERT_EQ(gdx_GetSurfPoles(0, fan, &poles), 0);
    EXPECT_EQ(poles, 1);
}

}  // namespace
