// Offset surfaces: points against closed forms for every base kind, vanishing normals, derivatives
// against differences, and the codes of bad bases.
#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/tests/surface_fixture.h"

namespace {
using OffsetSurfaceTest = SurfaceFixture;

double Distance(const double* a, const double* b) { return mth_GetDistance(3, a, b); }

TEST_F(OffsetSurfaceTest, PointsLieAtTheDistanceAlongTheNormal) {
    const MDA_PTR sphere = Sphere(3);  // centre (1, 2, 3)
    const MDA_PTR cyl = Cylinder(2, 10);
    const MDA_PTR quarter =  // rational quarter cylinder of radius 1, z from 0 to 2
        NurbSurf(2, 1, {0, 0, 0, 1, 1, 1}, {0, 0, 1, 1}, 3, 2,
                 {1, 0, 0, 1, 1, 1, 0, std::sqrt(0.5), 0, 1, 0, 1, 1, 0, 2, 1, 1, 1, 2,
                  std::sqrt(0.5), 0, 1, 2, 1},
                 true);
    const double origin[3] = {0, 0, 0}, centre[3] = {1, 2, 3};
    const struct {
        const char* name;
        MDA_PTR s;
        double u, v;
        const double* from;  // centre or axis point of the closed form
        bool about_z;        // distance to the z axis instead of the point
        double want;
    } cases[] = {
        {"sphere outwards", OffsetSurf(sphere, 0.5), 1.1, 0.4, centre, false, 3.5},
        {"sphere inwards", OffsetSurf(sphere, -1), 4, -1.2, centre, false, 2},
        {"cylinder outwards", OffsetSurf(cyl, 0.25), 0.7, 3, origin, true, 2.25},
        {"offset of an offset", OffsetSurf(OffsetSurf(cyl, 0.5), 0.75), 5.9, 1, origin, true, 3.25},
        {"rational NURBS cylinder", OffsetSurf(quarter, 0.3), 0.35, 0.6, origin, true, 1.3},
    };
    for (const auto& c : cases) {
        double p[3];
        ASSERT_EQ(gdx_EvalSurfacePnt(0, c.s, c.u, c.v, p), 0) << c.name;
        const double got = c.about_z ? std::hypot(p[0], p[1]) : Distance(p, c.from);
        EXPECT_NEAR(got, c.want, 1e-14 * c.want) << c.name;
    }
    // A plane moves along its unit axis; a negative distance to the other side.
    const MDA_PTR plane = Plane(4, 4);  // centre (1, 1, 1), axis z
    for (const double dist : {2.5, -1.5}) {
        double p[3];
        ASSERT_EQ(gdx_EvalSurfacePnt(0, OffsetSurf(plane, dist), 1, 2, p), 0);
        EXPECT_EQ(p[0], 2);
        EXPECT_EQ(p[1], 3);
        EXPECT_EQ(p[2], 1 + dist);
    }
}

TEST_F(OffsetSurfaceTest, VanishingNormalsGiveTheBasePoint) {
    const MDA_PTR apex_cone = Cone(0, 0.4, 5);
    const struct {
        const char* name;
        MDA_PTR base;
        double u, v;
    } cases[] = {
        {"sphere north pole", Sphere(3), 0.8, std::numbers::pi / 2},
        {"sphere south pole", Sphere(3), 2.0, -std::numbers::pi / 2},
        {"cone apex", apex_cone, 1.3, 0},
    };
    for (const auto& c : cases) {
        double base[3], off[3];
        ASSERT_EQ(gdx_EvalSurfacePnt(0, c.base, c.u, c.v, base), 0) << c.name;
        ASSERT_EQ(gdx_EvalSurfacePnt(0, OffsetSurf(c.base, 0.7), c.u, c.v, off), 0) << c.name;
        EXPECT_LE(Distance(base, off), 0.7 * 1e-6) << c.name;
    }
    // An extruded surface along its own curve has no normal anywhere.
    const MDA_PTR along = Ext(Line({0, 0, 0}, {0, 0, 1}), {0, 0, 2}, -1);
    double p[3] = {7, 7, 7};
    EXPECT_EQ(gdx_EvalSurfacePnt(0, OffsetSurf(along, 1), 0.5, 0.5, p), GDX_DEGEN_PARM);
    EXPECT_EQ(p[0], 7);
}

// Where a generatrix meets the axis the offset leaves along the limit of the normal down the
// generatrix: a dome's pole moves along the axis onto the grown (or shrunk) sphere, a cone's apex
// onto the circle its offset lines come from. Raw and normalised parameters, the pole at either
// end of a generatrix whose range is not [0, 1].
TEST_F(OffsetSurfaceTest, RevolvedOffsetsLeaveThePoleAlongTheLimitOfTheNormal) {
    const double r = 2.0, d = 0.5, w = std::sqrt(0.5);
    // Quarter circles of radius r about the origin in the xz plane, over [1, 3].
    const MDA_PTR pole_first = Nurbs(2, {1, 1, 1, 3, 3, 3}, {0, 0, r, 1, r, 0, r, w, r, 0, 0, 1});
    const MDA_PTR pole_last = Nurbs(2, {1, 1, 1, 3, 3, 3}, {r, 0, 0, 1, r, 0, r, w, 0, 0, r, 1});
    const struct {
        const char* name;
        MDA_PTR base;
        double pole;     // fraction of the generatrix range at the pole
        double radius;   // of the sphere the offset lies on
    } domes[] = {
        {"pole at the start, normal outwards", Rev(pole_first, {0, 0, 0}, {0, 0, 1}, 0, 2 * std::numbers::pi), 0, r + d},
        {"pole at the end, normal inwards", Rev(pole_last, {0, 0, 0}, {0, 0, 1}, 0, 2 * std::numbers::pi), 1, r - d},
    };
    for (const auto& c : domes)
        for (const int opt : {0, int{GDX_EVAL_NORMALISED}})
            for (const double f : {0.0, 5e-4, 0.01, 0.5})
                for (const double v : {0.0, 0.3, 0.9}) {
                    SCOPED_TRACE(testing::Message() << c.name << " option " << opt << " at " << f << ", " << v);
                    const double g = c.pole == 0 ? f : 1 - f;
                    double p[3];
                    ASSERT_EQ(gdx_EvalSurfacePnt(opt, OffsetSurf(c.base, d), opt ? g : 1 + 2 * g,
                                                 opt ? v : 2 * std::numbers::pi * v, p), 0);
                    EXPECT_NEAR(std::hypot(p[0], p[1], p[2]), c.radius, 1e-12);
                    if (f == 0) {
                        EXPECT_EQ(p[0], 0.0);
                        EXPECT_EQ(p[1], 0.0);
                    }
                }
    // A line from the axis at 45 degrees: the offset along each line of constant angle is the
    // line moved by d along its normal, the apex included.
    const MDA_PTR cone = OffsetSurf(Rev(Line({0, 0, 0}, {1, 0, 1}, 1, 3), {0, 0, 0}, {0, 0, 1}, 0, 2 * std::numbers::pi), d);
    for (const double u : {1.0, 1.0 + 1e-9, 1.5})
        for (const double v : {0.0, 1.0, 4.0}) {
            SCOPED_TRACE(testing::Message() << "cone at " << u << ", " << v);
            const double t = (u - 1) / 2, c = std::cos(v), s = std::sin(v);
            const double want[3] = {(t - d * w) * c, (t - d * w) * s, t + d * w};
            double p[3];
            ASSERT_EQ(gdx_EvalSurfacePnt(0, cone, u, v, p), 0);
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], want[k], 1e-12) << k;
        }
}

TEST_F(OffsetSurfaceTest, DerivativesAgreeWithDifferences) {
    const MDA_PTR bent = Bent(), arc = Arc(0, 0, 1, 2, 0.3, 2.5);
    std::vector<double> coeffs(3 * 12);
    for (std::size_t k = 0; k < coeffs.size(); ++k)
        coeffs[k] = std::sin(1.0 + static_cast<double>(k)) * (k % 3 == 2 ? 0.3 : 1.0);
    coeffs[3] = 1, coeffs[13] = 1;  // S_u along x, S_v along y at the patch corner
    const struct {
        MDA_PTR s;
        double u, v;
        int top = 2;
    } cases[] = {
        {OffsetSurf(Cylinder(2, 10), 0.3), 0.7, 3},
        {OffsetSurf(Torus(5, 1), -0.4), 0.8, 2.5},
        {OffsetSurf(Sphere(3), 1.5), 1.1, 0.4},
        {OffsetSurf(Cone(1, 0.3, 5), 0.2), 2.1, 1.5},
        {OffsetSurf(Ruled(bent, arc, 0), 0.5), 0.3, 0.6},
        {OffsetSurf(Rev(bent, {1, -1, 0.5}, {0, 0.6, 0.8}, -1, 4), 0.25), 1.3, 0.9},
        {OffsetSurf(Ext(arc, {0, 1, 1}, -1), -0.6), 1.2, -3},
        {OffsetSurf(Spline(3, 2, {0, 1}, {0, 1}, {coeffs}), 0.2), 0.4, 0.7},
        // The inner offset has no third derivatives: the outer's second ones are not exact.
        {OffsetSurf(OffsetSurf(Torus(5, 1), 0.3), 0.2), 0.5, 1.5, 1},
        {OffsetSurf(NurbSurf(2, 2, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 2, 2, 2}, 3, 3,
                             {0, 0, 0, 1, 1, 0, 0.5, 1, 2, 0, 0, 1,    //
                              0, 1, 0.3, 1, 1, 1, 1, 2, 2, 1, 0.2, 1,  //
                              0, 2, 0, 1, 1, 2, -0.5, 1, 2, 2, 0.4, 1},
                             true),
                    0.4),
         0.3, 1.4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.u << ", " << c.v);
        // The point routine forms the normal from unit derivatives for some bases.
        ExpectConsistent(c.s, c.u, c.v, c.top, c.top == 2, 1e-13);
    }
}

TEST_F(OffsetSurfaceTest, OrdersWrittenAndBadBases) {
    const MDA_PTR off = OffsetSurf(Cylinder(2, 10), 0.5);
    SurfDerivs d = NewSurfDerivs();
    ASSERT_EQ(gdx_EvalSurfaceDerivs(0, off, 1, 2, 0, d.data()), 0);
    EXPECT_NEAR(std::hypot(d[0], d[1]), 2.5, 1e-15);
    EXPECT_EQ(At(d, 1, 0)[0], 7.0);
    EXPECT_EQ(At(d, 0, 1)[0], 7.0);
    d = NewSurfDerivs();
    ASSERT_EQ(gdx_EvalSurfaceDerivs(0, off, 1, 2, 3, d.data()), 0);
    for (int j = 0; j <= 3; ++j) EXPECT_EQ(At(d, 3 - j, j)[2], 0.0);
    EXPECT_EQ(At(d, 4, 0)[0], 7.0);
    // S_u of the offset cylinder: the base's scaled by (r + d) / r.
    EXPECT_NEAR(At(d, 1, 0)[0], -2.5 * std::sin(1.0), 1e-15);

    // A trimmed base: no point routine, but derivatives through the dispatch.
    const MDA_PTR trimmed = OffsetSurf(RectTrim(Cylinder(2, 10), 0, 3, 1, 0, 5, 1), 0.5);
    double p[3];
    EXPECT_EQ(gdx_EvalSurfacePnt(0, trimmed, 1, 2, p), GDX_ENTITYNOTSURFACE);
    d = NewSurfDerivs();
    ASSERT_EQ(gdx_EvalSurfaceDerivs(0, trimmed, 1, 2, 1, d.data()), 0);
    EXPECT_NEAR(std::hypot(d[0], d[1]), 2.5, 1e-15);

    // Out of the base's rectangle.
    EXPECT_EQ(gdx_EvalSurfacePnt(0, off, 1, 10.5, p), GDX_PARMOUTOFRANGE);
    EXPECT_EQ(gdx_EvalSurfaceDerivs(0, off, 7, 2, 1, d.data()), GDX_PARMOUTOFRANGE);
    // Just outside: onto the bound.
    ASSERT_EQ(gdx_EvalSurfacePnt(0, off, 0, 10.000000001, p), 0);
    EXPECT_EQ(p[2], 10);

    // A spline base without segments gives the origin.
    gdx_spline_surf empty{};
    double q[3] = {7, 7, 7};
    EXPECT_EQ(gdx__EvalOffsetParmSplSurfPnt(0, &empty, 1.0, 0.5, 0.5, q), 0);
    EXPECT_EQ(q[0], 0);
    EXPECT_EQ(q[1], 0);
    EXPECT_EQ(q[2], 0);
}
}  // namespace
