// Bounds of curve-bounded surfaces that cross the seam of a closed base surface: a full surface of
// revolution turned about its axis so that the seam falls into a gap no bound touches, or the
// parameter loops closed along the seam into new curve-bounded surfaces that cover the same
// trimmed region.
#include <cmath>
#include <cstdlib>
#include <functional>
#include <numbers>

#include "kxelib/gdx/gdx_cbs.h"
#include "kxelib/gdx/gdx_messages.h"
#include "kxelib/gdx/tests/cbs_fixture.h"
#include "kxelib/mth/mth.h"

namespace {
constexpr double kTwoPiCurveBoundedSurfaceSeamCrossings = 2 * std::numbers::pi;
constexpr double kTolCurveBoundedSurfaceSeamCrossings = 1e-6;

class CbsSeamCrossings : public CbsFixture {
  protected:
    // An arc of radius r about the z axis at height z from angle a0 to a1 (a0 may be negative).
    MDA_PTR ArcAt(double r, double z, double a0, double a1) {
        const double c = std::cos(a0), s = std::sin(a0);
        const double m[12] = {c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, z};
        return PlacedArc(r, 0.0, a1 - a0, m);
    }
    // The line on the cylinder of radius r at angle a from height z0 to z1.
    MDA_PTR Rising(double r, double a, double z0, double z1) {
        const double x = r * std::cos(a), y = r * std::sin(a);
        return Poly({x, y, z0, x, y, z1});
    }
    // The rectangle of angles a0..a1 (across the seam when a0 < 0) and heights z0..z1 on the
    // cylinder of radius r, counter-clockwise seen from outside: bottom arc, right side, top arc
    // used backwards, left side. parm_right: the right side's parameter curve, or 0.
    MDA_PTR Rectangle(MDA_PTR surf, double r, double a0, double a1, double z0, double z1,
                      MDA_PTR parm_right = 0) {
        const MDA_PTR bottom = EdgeCurve(ArcAt(r, z0, a0, a1), {surf}, {0});
        const MDA_PTR right = EdgeCurve(Rising(r, a1, z0, z1), {surf}, {parm_right});
        const MDA_PTR top = EdgeCurve(ArcAt(r, z1, a0, a1), {surf}, {0});
        const MDA_PTR left = EdgeCurve(Rising(r, a0, z1, z0), {surf}, {0});
        return Cec({1, 1, 0, 1}, {bottom, right, top, left});
    }
    std::vector<MDA_PTR> Bounds(MDA_PTR cbs) {
        std::vector<MDA_PTR> out;
        With<gdx_curve_bounded_surf>(cbs, [&](const gdx_curve_bounded_surf* s) {
            out.assign(s->comp_edge_curve, s->comp_edge_curve + s->num_of_bounds);
        });
        return out;
    }
    std::vector<MDA_PTR> EdgeCurves(MDA_PTR cec) {
        std::vector<MDA_PTR> out;
        With<gdx_comp_edge_curve>(cec, [&](const gdx_comp_edge_curve* c) {
            for (MDA_COUNT i = 0; i < c->num_of_edge_curves; ++i)
                out.push_back(c->surf_curves[i].edge_curve);
        });
        return out;
    }
    // The parameter curve of the edge curve on surf (0 when it has none there).
    MDA_PTR ParmOn(MDA_PTR ec, MDA_PTR surf) {
        MDA_PTR p = 0;
        With<gdx_edge_curve>(ec, [&](const gdx_edge_curve* e) {
            for (MDA_COUNT k = 0; k < e->num_faces; ++k)
                if (e->faces[k].surf == surf) p = e->faces[k].parm;
        });
        return p;
    }
    bool IsComposite(MDA_PTR p) {
        int type = 0, form = 0;
        EXPECT_EQ(mda_ReadTypeForm(p, &type, &form), 0);
        return ddf_MakeTF(type, form) == GDX_COMP_CURVE_TF;
    }
    // The signed parameter-space area of the bounds of cbs, their parameter curves (which run
    // the way their bound travels) sampled densely; the u range of all their points in lo, hi.
    double ParmArea(MDA_PTR cbs, double* lo = nullptr, double* hi = nullptr, int per_curve = 64) {
        const MDA_PTR surf = Read<gdx_curve_bounded_surf>(cbs).surf;
        double area = 0.0, u_lo = 1e300, u_hi = -1e300;
        for (const MDA_PTR cec : Bounds(cbs)) {
            std::vector<std::array<double, 3>> pts;
            for (const MDA_PTR ec : EdgeCurves(cec)) {
                const MDA_PTR parm = ParmOn(ec, surf);
                EXPECT_NE(parm, 0u);
                if (parm == 0) return NAN;
                for (int i = 0; i < per_curve; ++i)
                    pts.push_back(CurvePoint(parm, i / double(per_curve)));
            }
            for (std::size_t i = 0; i < pts.size(); ++i) {
                const auto& a = pts[i];
                const auto& b = pts[(i + 1) % pts.size()];
                area += 0.5 * (a[0] * b[1] - b[0] * a[1]);
                u_lo = std::min(u_lo, a[0]);
                u_hi = std::max(u_hi, a[0]);
            }
        }
        if (lo != nullptr) *lo = u_lo;
        if (hi != nullptr) *hi = u_hi;
        return area;
    }
    struct SeamResult {
        KXX_CODE rc = -1;
        int status = -1;
        std::vector<MDA_PTR> made;
    };
    SeamResult RemoveSeamCrossing(int options, MDA_PTR cbs) {
        SeamResult r;
        MDA_PTR* made = nullptr;
        std::int32_t n = -1;
        r.rc = gdx_CBSRemoveSeamCrossing(options, cbs, kTolCurveBoundedSurfaceSeamCrossings, 10, 3, &r.status, &made, &n);
        if (made != nullptr) r.made.assign(made, made + n);
        std::free(made);
        return r;
    }
};

TEST_F(CbsSeamCrossings, SurfacesClosedInNoDirectionAreLeftAsTheyAre) {
    for (const MDA_PTR surf : {Plane(4, 3), Wavy(false)}) {
        const MDA_PTR ec = EdgeCurve(Poly({0, 0, 0, 1, 0, 0}), {surf}, {0});
        const MDA_PTR cec = Cec({1}, {ec});
        const MDA_PTR cbs = Cbs(surf, {cec});
        const SeamResult r = RemoveSeamCrossing(0, cbs);
        EXPECT_EQ(r.rc, 0);
        EXPECT_EQ(r.status, 4);
        EXPECT_TRUE(r.made.empty());
        EXPECT_EQ(Read<gdx_curve_bounded_surf>(cbs).surf, surf);
        EXPECT_EQ(Bounds(cbs), std::vector<MDA_PTR>{cec});
        EXPECT_EQ(ParmOn(ec, surf), 0u);
    }
}

// A rectangle of angles -1 to 1.2 on a full cylinder leaves the gap 1.2 to 2 pi - 1: the cylinder
// is turned by the middle of the gap, pi + 0.1, as a new surface that agrees with the old one on
// a dense grid; the old parameter curves go, and the new ones keep off the seam.
TEST_F(CbsSeamCrossings, CylinderTurnedSoThatItsSeamLiesInTheGap) {
    const MDA_PTR cyl = Cylinder(2, 3);
    const MDA_PTR parm_right = Poly({1.2, 1, 0, 1.2, 2, 0});
    const MDA_PTR cec = Rectangle(cyl, 2, -1.0, 1.2, 1, 2, parm_right);
    const MDA_PTR cbs = Cbs(cyl, {cec});

    const SeamResult r = RemoveSeamCrossing(0, cbs);
    ASSERT_EQ(r.rc, 0);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.made.empty());
    const MDA_PTR turned = Read<gdx_curve_bounded_surf>(cbs).surf;
    ASSERT_NE(turned, cyl);
    EXPECT_TRUE(mda_IsDeleted(cyl));
    for (const MDA_PTR ec : EdgeCurves(cec)) EXPECT_EQ(ParmOn(ec, turned), 0u);
    const double angle = std::numbers::pi + 0.1;
    double worst = 0.0;
    for (int i = 0; i <= 64; ++i)
        for (int j = 0; j <= 12; ++j) {
            const double u = kTwoPiCurveBoundedSurfaceSeamCrossings * i / 64, v = 3.0 * j / 12;
            double p[3];
            ASSERT_EQ(gdx_EvalSurfacePnt(0, turned, u, v, p), 0);
            const double want[3] = {2 * std::cos(u + angle), 2 * std::sin(u + angle), v};
            worst = std::max(worst, mth_GetDistance(3, p, want));
        }
    EXPECT_LT(worst, 1e-12);

    // Made again on the turned surface, no parameter curve crosses the seam, and the loop
    // encloses the rectangle's 2.2 x 1 of parameter space.
    ASSERT_EQ(gdx_CBSGenerateParmCurves(GDX_CLEAR_MOD_PREF, kTolCurveBoundedSurfaceSeamCrossings, 10, 3, cbs), 0);
    ASSERT_EQ(EdgeCurves(cec).size(), 4u);
    for (const MDA_PTR ec : EdgeCurves(cec)) EXPECT_FALSE(IsComposite(ParmOn(ec, turned)));
    double lo = 0, hi = 0;
    EXPECT_NEAR(ParmArea(cbs, &lo, &hi), 2.2, 1e-9);
    EXPECT_NEAR(lo, std::numbers::pi - 1.1, 1e-6);
    EXPECT_NEAR(hi, std::numbers::pi + 1.1, 1e-6);
}

// A band between two circles round a cylinder leaves no free angle: its loops are closed along
// the seam into a curve-bounded surface whose loop covers the band's 2 pi x 1 of parameter space.
TEST_F(CbsSeamCrossings, BandRoundTheCylinderIsClosedAlongTheSeam) {
    const MDA_PTR cyl = Cylinder(2, 3);
    const MDA_PTR low = Cec({1}, {EdgeCurve(ArcAt(2, 1, 0.5, 0.5 + kTwoPiCurveBoundedSurfaceSeamCrossings), {cyl}, {0})});
    const MDA_PTR high = Cec({0}, {EdgeCurve(ArcAt(2, 2, 0.5, 0.5 + kTwoPiCurveBoundedSurfaceSeamCrossings), {cyl}, {0})});
    const MDA_PTR cbs = Cbs(cyl, {low, high});
    // The seam may be turned to where the circles start; it stays under the band either way.
    int rotation = -1, flag = -1, count = -2;
    ASSERT_EQ(gdx_CBSRotateSurfFromSeam(0, cbs, &rotation, &flag, &count), 0);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(count, 0);

    const SeamResult r = RemoveSeamCrossing(0, cbs);
    ASSERT_EQ(r.rc, 0);
    EXPECT_EQ(r.status, 2);
    ASSERT_FALSE(r.made.empty());
    const MDA_PTR surf = Read<gdx_curve_bounded_surf>(cbs).surf;
    double total = 0.0;
    for (const MDA_PTR made : r.made) {
        EXPECT_EQ(Read<gdx_curve_bounded_surf>(made).surf, surf);
        double lo = 0, hi = 0;
        const double area = ParmArea(made, &lo, &hi);
        EXPECT_GT(area, 0.0);
        EXPECT_GE(lo, -1e-12);
        EXPECT_LE(hi, kTwoPiCurveBoundedSurfaceSeamCrossings + 1e-12);
        total += area;
        // Every edge curve of the new loops has its model curve on the surface.
        for (const MDA_PTR cec : Bounds(made))
            for (const MDA_PTR ec : EdgeCurves(cec))
                EXPECT_NE(Read<gdx_edge_curve>(ec).mod_curve, 0u);
    }
    EXPECT_NEAR(total, kTwoPiCurveBoundedSurfaceSeamCrossings, 1e-9);
    // The surface handed in is left for the caller.
    EXPECT_EQ(Bounds(cbs), (std::vector<MDA_PTR>{low, high}));
    for (const MDA_PTR made : r.made) EXPECT_EQ(gdx_DeleteEntity(0, made), 0);
}

// Told not to turn the surface, the rectangle across the seam is closed into pieces on either
// side of it, whose areas add up to the rectangle's.
TEST_F(CbsSeamCrossings, WithoutTurningTheLoopAcrossTheSeamIsClosedIntoPieces) {
    for (const int options : {GDX_SEAM_NO_ROTATE2, GDX_SEAM_NO_ROTATE}) {
        SCOPED_TRACE(options);
        const MDA_PTR cyl = Cylinder(2, 3);
        const MDA_PTR cbs = Cbs(cyl, {Rectangle(cyl, 2, -1.0, 1.2, 1, 2)});
        const SeamResult r = RemoveSeamCrossing(options, cbs);
        ASSERT_EQ(r.rc, 0);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(Read<gdx_curve_bounded_surf>(cbs).surf, cyl);
        double total = 0.0;
        for (const MDA_PTR made : r.made) {
            double lo = 0, hi = 0;
            const double area = ParmArea(made, &lo, &hi);
            EXPECT_GT(area, 0.0);
            // Each piece lies on one side of the seam.
            EXPECT_TRUE(hi <= 1.2 + 1e-9 || lo >= kTwoPiCurveBoundedSurfaceSeamCrossings - 1.0 - 1e-9) << lo << " " << hi;
            total += area;
        }
        EXPECT_NEAR(total, 2.2, 1e-9);
    }
}

// A torus is closed both ways: turned away from the u seam, the loop of a rectangle clear of the v
// seam closes in the new parameter space.
TEST_F(CbsSeamCrossings, TorusTurnedUntilItsLoopsClose) {
    const MDA_PTR torus = Torus(3, 1);
    // The rectangle of u -1 to 1.2 and v 0.3 to 1.1: two circles about the axis and two meridians.
    const double v0 = 0.3, v1 = 1.1;
    const auto meridian = [&](double u, double from, double to) {
        const double c = std::cos(u), s = std::sin(u);
        const double m[12] = {c, 0, s, 3 * c, s, 0, -c, 3 * s, 0, 1, 0, 0};
        return PlacedArc(1, from, to, m);
    };
    const auto parallel = [&](double v) { return ArcAt(3 + std::cos(v), std::sin(v), -1.0, 1.2); };
    const MDA_PTR cec = Cec({1, 1, 0, 0}, {EdgeCurve(parallel(v0), {torus}, {0}),
                                           EdgeCurve(meridian(1.2, v0, v1), {torus}, {0}),
                                           EdgeCurve(parallel(v1), {torus}, {0}),
                                           EdgeCurve(meridian(-1.0, v0, v1), {torus}, {0})});
    // The meridians' ends lie on the parallels.
    for (const MDA_PTR ec : EdgeCurves(cec)) {
        const MDA_PTR m = Read<gdx_edge_curve>(ec).mod_curve;
        for (const double t : {0.0, 0.5, 1.0}) {
            const auto p = CurvePoint(m, t);
            const double rho = std::hypot(p[0], p[1]) - 3;
            EXPECT_NEAR(std::hypot(rho, p[2]), 1.0, 1e-12);
        }
    }
    const MDA_PTR cbs = Cbs(torus, {cec});
    const SeamResult r = RemoveSeamCrossing(0, cbs);
    ASSERT_EQ(r.rc, 0);
    EXPECT_EQ(r.status, 1);
    const MDA_PTR turned = Read<gdx_curve_bounded_surf>(cbs).surf;
    EXPECT_NE(turned, torus);
    for (const MDA_PTR ec : EdgeCurves(cec)) EXPECT_FALSE(IsComposite(ParmOn(ec, turned)));
    EXPECT_NEAR(std::fabs(ParmArea(cbs)), 2.2 * (v1 - v0), 1e-6);
}

// A cap round the north pole of a sphere, bounded by the circle of latitude 1: its loop runs
// round the axis, so the loop is closed along the seam and the pole into the cap's share of the
// parameter rectangle, 2 pi x (pi / 2 - 1).
TEST_F(CbsSeamCrossings, CapRoundThePoleIsClosedAlongTheSeamAndThePole) {
    const MDA_PTR sphere = Sphere(3);
    const double r = 3 * std::cos(1.0), z = 3 + 3 * std::sin(1.0);
    const double m[12] = {1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, z};
    const MDA_PTR circle = PlacedArc(r, 0.5, 0.5 + kTwoPiCurveBoundedSurfaceSeamCrossings, m);
    const MDA_PTR cbs = Cbs(sphere, {Cec({1}, {EdgeCurve(circle, {sphere}, {0})})});
    const SeamResult res = RemoveSeamCrossing(0, cbs);
    ASSERT_EQ(res.rc, 0);
    EXPECT_EQ(res.status, 2);
    double total = 0.0;
    for (const MDA_PTR made : res.made) total += ParmArea(made);
    EXPECT_NEAR(total, kTwoPiCurveBoundedSurfaceSeamCrossings * (std::numbers::pi / 2 - 1.0), 1e-9);
}

// A cap round the pole cut off by a tilted plane: its bound runs round the axis at a latitude
// that changes along it. Turned or not, the loop is closed along the seam and the pole into one
// surface whose parameter area is the integral of pi / 2 less the bound's latitude over a turn.
TEST_F(CbsSeamCrossings, TiltedCapRoundThePoleCoversItsShareOfTheRectangle) {
    const double tilt = 0.3, lat = 1.0;
    const double nx = std::sin(tilt), nz = std::cos(tilt);
    // On the sphere of radius 3 about (1, 2, 3), the bound is where the direction from the
    // centre, cos v (cos u, sin u) + sin v (0, 0, 1), makes sin(lat) with (nx, 0, nz).
    double want = 0.0;
    const int steps = 100000;
    for (int i = 0; i < steps; ++i) {
        const double u = (i + 0.5) * kTwoPiCurveBoundedSurfaceSeamCrossings / steps, a = nx * std::cos(u);
        const double v = std::asin(std::sin(lat) / std::hypot(a, nz)) - std::atan2(a, nz);
        want += (std::numbers::pi / 2 - v) * kTwoPiCurveBoundedSurfaceSeamCrossings / steps;
    }
    for (const int options : {0, GDX_SEAM_NO_ROTATE2}) {
        SCOPED_TRACE(options);
        const MDA_PTR sphere = Sphere(3);
        const double c[3] = {1 + 3 * std::sin(lat) * nx, 2, 3 + 3 * std::sin(lat) * nz};
        const double m[12] = {nz, 0, nx, c[0], 0, 1, 0, c[1], -nx, 0, nz, c[2]};
        const MDA_PTR circle = PlacedArc(3 * std::cos(lat), 0.5, 0.5 + kTwoPiCurveBoundedSurfaceSeamCrossings, m);
        const MDA_PTR cbs = Cbs(sphere, {Cec({1}, {EdgeCurve(circle, {sphere}, {0})})});
        const SeamResult r = RemoveSeamCrossing(options, cbs);
        ASSERT_EQ(r.rc, 0);
        EXPECT_EQ(r.status, 2);
        ASSERT_EQ(r.made.size(), 1u);
        // Parameter curves within 1e-6 in model space on a radius of 3.
        EXPECT_NEAR(ParmArea(r.made[0], nullptr, nullptr, 2048), want, 1e-6);
        for (const MDA_PTR made : r.made) EXPECT_EQ(gdx_DeleteEntity(0, made), 0);
    }
}

// The face of a tube as a solid bounds it: the bottom circle, the seam line up, the top circle
// back and the seam line down, as two edge curves on either side of the seam; with a hole across
// the seam. Closed along the seam, the new surfaces cover the tube's rectangle less the hole once:
// the outer loop, closed already, must join the closing of the hole's pieces and not stay beside
// it as a second surface of the whole rectangle (a face tessellated twice over). The loop may
// start anywhere, also halfway along the top circle, where the run its seam lines leave goes on
// over the loop's end.
TEST_F(CbsSeamCrossings, HoleAcrossTheSeamOfAFaceBoundedAlongTheSeam) {
    const MDA_PTR cyl = Cylinder(2, 3);
    const auto up = [&] {
        return EdgeCurve(Rising(2, 0, 0, 3), {cyl}, {Poly({kTwoPiCurveBoundedSurfaceSeamCrossings, 0, 0, kTwoPiCurveBoundedSurfaceSeamCrossings, 3, 0})});
    };
    const auto down = [&] {
        return EdgeCurve(Rising(2, 0, 3, 0), {cyl}, {Poly({0, 3, 0, 0, 0, 0})});
    };
    const auto arc = [&](double z, double a0, double a1) {
        return EdgeCurve(ArcAt(2, z, a0, a1), {cyl}, {0});
    };
    const struct {
        const char* what;
        std::function<MDA_PTR()> outer;
    } cases[] = {
        {"from the bottom circle",
         [&] { return Cec({1, 1, 0, 1}, {arc(0, 0, kTwoPiCurveBoundedSurfaceSeamCrossings), up(), arc(3, 0, kTwoPiCurveBoundedSurfaceSeamCrossings), down()}); }},
        {"from halfway along the top circle",
         [&] {
             return Cec({0, 1, 1, 1, 0}, {arc(3, 0, std::numbers::pi), down(), arc(0, 0, kTwoPiCurveBoundedSurfaceSeamCrossings), up(),
                                          arc(3, std::numbers::pi, kTwoPiCurveBoundedSurfaceSeamCrossings)});
         }},
    };
    for (const auto& c : cases) {
        for (const int options : {0, GDX_SEAM_NO_ROTATE2}) {
            SCOPED_TRACE(testing::Message() << c.what << ", options " << options);
            // The hole of angles -0.5 to 0.5 and heights 1 to 2, clockwise seen from outside.
            const MDA_PTR hole = Cec({0, 1, 0, 0}, {EdgeCurve(Rising(2, -0.5, 2, 1), {cyl}, {0}),
                                                    arc(2, -0.5, 0.5),
                                                    EdgeCurve(Rising(2, 0.5, 1, 2), {cyl}, {0}),
                                                    arc(1, -0.5, 0.5)});
            const MDA_PTR cbs = Cbs(cyl, {c.outer(), hole});
            const SeamResult r = RemoveSeamCrossing(options, cbs);
            ASSERT_EQ(r.rc, 0);
            ASSERT_EQ(r.status, 2);
            EXPECT_EQ(r.made.size(), 1u);
            double total = 0.0;
            for (const MDA_PTR made : r.made) total += ParmArea(made, nullptr, nullptr, 256);
            EXPECT_NEAR(total, 3 * kTwoPiCurveBoundedSurfaceSeamCrossings - 1.0, 1e-6);
        }
    }
}

TEST_F(CbsSeamCrossings, RotationStatus) {
    const MDA_PTR cyl = Cylinder(2, 3);
    const MDA_PTR half = Rev(Line({2, 0, 0}, {2, 0, 3}), {0, 0, 0}, {0, 0, 1}, 0, std::numbers::pi);
    const MDA_PTR twisted = Rev(Line({2, 0, 0}, {0, 2, 3}), {0, 0, 0}, {0, 0, 1}, 0, kTwoPiCurveBoundedSurfaceSeamCrossings);
    const struct {
        const char* what;
        MDA_PTR cbs;
        int status, count;
    } cases[] = {
        {"a plane", Cbs(Plane(4, 3), {}), 4, -1},
        {"a NURBS surface", Cbs(Wavy(false), {}), 4, -1},
        {"a generatrix that is no meridian", Cbs(twisted, {}), 4, -1},
        {"half a turn", Cbs(half, {Rectangle(half, 2, 0.5, 1.5, 1, 2)}), 1, -1},
        {"natural outer boundary", Cbs(cyl, {}, 1), 2, -1},
        {"seam already free", Cbs(cyl, {Rectangle(cyl, 2, 1.0, 2.0, 1, 2)}), 2, 0},
        {"loops sweeping apart", Cbs(cyl, {Rectangle(cyl, 2, 1.0, 2.0, 1, 2),
                                           Rectangle(cyl, 2, 3.0, 4.0, 1, 2)}), 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MDA_PTR surf = Read<gdx_curve_bounded_surf>(c.cbs).surf;
        int status = -1, flag = -7, count = -7;
        ASSERT_EQ(gdx_CBSRotateSurfFromSeam(0, c.cbs, &status, &flag, &count), 0);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(Read<gdx_curve_bounded_surf>(c.cbs).surf, surf);
    }
    // Half a turn is closed in no direction: nothing to do.
    const SeamResult r = RemoveSeamCrossing(0, cases[3].cbs);
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.status, 4);
}

// The turned surface is a copy: a revolved surface that another curve-bounded surface still
// holds keeps its generatrix where it was.
TEST_F(CbsSeamCrossings, TurnedSurfaceLeavesTheOldOneToItsOtherHolders) {
    const MDA_PTR gen = Line({2, 0, 0}, {2, 0, 3});
    const MDA_PTR rev = Rev(gen, {0, 0, 0}, {0, 0, 1}, 0, kTwoPiCurveBoundedSurfaceSeamCrossings);
    const MDA_PTR cbs = Cbs(rev, {Rectangle(rev, 2, -1.0, 1.2, 1, 2)});
    const MDA_PTR other = Cbs(rev, {});
    int status = -1, flag = -1, count = -1;
    ASSERT_EQ(gdx_CBSRotateSurfFromSeam(0, cbs, &status, &flag, &count), 0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(count, 0);
    const MDA_PTR turned = Read<gdx_curve_bounded_surf>(cbs).surf;
    EXPECT_NE(turned, rev);
    EXPECT_FALSE(mda_IsDeleted(rev));
    EXPECT_EQ(Read<gdx_curve_bounded_surf>(other).surf, rev);
    EXPECT_EQ(Read<gdx_rev_surf>(rev).gen_curve, gen);
    const auto a = CurvePoint(gen, 0.0), b = CurvePoint(gen, 1.0);
    EXPECT_EQ(a, (std::array<double, 3>{2, 0, 0}));
    EXPECT_EQ(b, (std::array<double, 3>{2, 0, 3}));
    // The turned surface's seam lies in the middle of the gap.
    double p[3];
    ASSERT_EQ(gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, turned, 0.0, 0.0, p), 0);
    EXPECT_NEAR(std::atan2(p[1], p[0]), -std::numbers::pi + 0.1, 1e-9);
}

TEST_F(CbsSeamCrossings, BadInput) {
    const MDA_PTR cyl = Cylinder(2, 3);
    // Two arcs with a gap between them: the bound cannot be measured about the axis.
    const MDA_PTR broken = Cec({1, 1}, {EdgeCurve(ArcAt(2, 1, -1.0, 0.5), {cyl}, {0}),
                                        EdgeCurve(ArcAt(2, 1, 0.7, 1.2), {cyl}, {0})});
    const MDA_PTR cbs = Cbs(cyl, {broken});
    int status = -1, flag = -1, count = -1;
    EXPECT_EQ(gdx_CBSRotateSurfFromSeam(0, cbs, &status, &flag, &count), GDX_MODEL_LOOP_NOT_CONT);
    EXPECT_EQ(RemoveSeamCrossing(0, cbs).rc, GDX_MODEL_LOOP_NOT_CONT);
    EXPECT_EQ(Read<gdx_curve_bounded_surf>(cbs).surf, cyl);

    EXPECT_EQ(gdx_CBSRotateSurfFromSeam(0, cyl, &status, &flag, &count), GDX_INVALIDENTITYTYPE);
    EXPECT_EQ(RemoveSeamCrossing(0, cyl).rc, GDX_INVALIDENTITYTYPE);
}
}  // namespace
