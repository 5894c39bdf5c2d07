// Unbounded planes, cylinders, cones and extruded surfaces given the extent their boundary
// reaches, with a margin; the curve-bounded surface's base surface bounded to its bounds.
#include <array>
#include <numbers>

#include "kxelib/gdx/gdx_cbs.h"
#include "kxelib/gdx/tests/cbs_fixture.h"

namespace {
using P3 = std::array<double, 3>;
constexpr double kTwoPiCurveBoundedSurfaceBounds = 2 * std::numbers::pi;
// Absolute, not relative. Margins such as 0.05 * 23 are not exact in binary, so results of
// arithmetic are compared within this, while values that must come through untouched are compared
// exactly.
constexpr double kTol = 1e-12;

class SurfaceBounds : public CbsFixture {
  protected:
    // An extruded surface entered with its back pointers, so that its curve can be replaced.
    MDA_PTR Extruded(MDA_PTR curve, std::initializer_list<double> vec, double v_parm) {
        return Topo<gdx_ext_surf>(GDX_EXT_SURF_TF, [&](gdx_ext_surf* s) {
            // Copies as many values as vec holds with no check of the count, so callers pass
            // exactly three components.
            std::copy(vec.begin(), vec.end(), s->extrude_vec);
            s->gen_curve = curve, s->v_parm = v_parm;
        });
    }
};

void ExpectNear(const double* got, const P3& want) {
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], kTol) << "component " << k;
}

// The margin is 0.05 of the boundary's length. For -3 to 7 it is 0.5, so the surface must run from
// -3.5 to 7.5: the centre drops to -3.5 and the extent is 11. A bounded cylinder grows only when
// too short: 2 to 25 gives 25 + 0.05 * 23 = 26.15. In the last row 5% of 0.001 is too small, and
// the margin becomes 0.001.
TEST_F(SurfaceBounds, CylinderCoversItsBoundaryWithAMargin) {
    const struct {
        const char* what;
        double top, lo, hi;
        double new_top, centre_z;
        int changed;
    } cases[] = {
        {"above the origin", -1, 2, 10, 10.4, 0, 0},
        {"below the origin", -1, -3, 7, 11, -3.5, 1},
        {"bounded and covering", 20, 2, 10, 20, 0, 0},
        {"bounded and too short", 20, 2, 25, 26.15, 0, 0},
        {"margin raised to the point tolerance", -1, 2, 2.001, 2.002, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MDA_PTR cyl = Cylinder(2, c.top);
        // Starts at a value no row expects, so a call that leaves the flag unwritten fails the
        // test. The flag reports a moved centre; a larger top_parm alone gives 0.
        int changed = -1;
        ASSERT_EQ(gdx__CylinderBound(0, cyl, 0.05, c.lo, c.hi, &changed), 0);
        const auto s = Read<gdx_cylinder>(cyl);
        EXPECT_NEAR(s.top_parm, c.new_top, kTol);
        ExpectNear(s.center, {0, 0, c.centre_z});
        EXPECT_EQ(changed, c.changed);
    }
}

// With radius 2 and semi-angle pi / 4 the apex lies 2 / tan(pi / 4) = 2 below the centre. Heights
// 0 to 8 are then 2 to 10 from the apex, and the margin is taken on the whole reach: 10 * 1.05 =
// 10.5. Heights -12 to -3 lie beyond the apex, again at most 10 away, so the axis is turned over.
// Semi-angles 0 and pi / 2 give no usable apex and must leave the cone as it was, but a bounded
// cone returns 0 even with semi-angle 0.
TEST_F(SurfaceBounds, ConeIsRebasedAtItsApex) {
    const double q = std::numbers::pi / 4;
    const struct {
        const char* what;
        double radius, angle, top, lo, hi;
        KXX_CODE code;
        double new_top, new_radius, centre_z, axis_z;
        int changed;
    } cases[] = {
        {"boundary on the opening nappe", 2, q, -1, 0, 8, 0, 10.5, 0, -2, 1, 1},
        {"boundary beyond the apex", 2, q, -1, -12, -3, 0, 10.5, 0, -2, -1, 1},
        {"apex already at the origin", 0, q, -1, 1, 4, 0, 4.2, 0, 0, 1, 0},
        {"semi-angle 0", 2, 0, -1, 0, 8, GDX_CONE_INVALID_ANGLE, -1, 2, 0, 1, 0},
        {"semi-angle a right angle", 2, q * 2, -1, 0, 8, GDX_CONE_INVALID_ANGLE, -1, 2, 0, 1, 0},
        {"bounded: never touched", 2, 0, 5, -12, 30, 0, 5, 2, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MDA_PTR cone = Cone(c.radius, c.angle, c.top);
        int changed = -1;
        ASSERT_EQ(gdx__ConeBound(0, cone, 0.05, c.lo, c.hi, &changed), c.code);
        const auto s = Read<gdx_cone>(cone);
        EXPECT_NEAR(s.top_parm, c.new_top, kTol);
        EXPECT_NEAR(s.radius, c.new_radius, kTol);
        ExpectNear(s.center, {0, 0, c.centre_z});
        EXPECT_EQ(s.axis_vec[2], c.axis_z);
        EXPECT_EQ(changed, c.changed);
    }
}

TEST_F(SurfaceBounds, PlaneAndExtrudedSurfaceAreRebasedBelowTheirOrigin) {
    const MDA_PTR plane = Plane(-1, 10);
    int changed = -1;
    ASSERT_EQ(gdx__PlaneBound(0, plane, 0.05, 1, 3, -2, 2, &changed), 0);
    auto p = Read<gdx_plane>(plane);
    // With margins u covers 0.9 to 3.1 and v covers -2.2 to 2.2. Only v reaches below the origin,
    // yet the centre moves to the low end in both directions, so u_parm is 2.2 and not 3.1.
    EXPECT_NEAR(p.u_parm, 2.2, kTol);
    EXPECT_NEAR(p.v_parm, 4.4, kTol);
    ExpectNear(p.center, {1 + 0.9, 1 - 2.2, 1});
    EXPECT_EQ(changed, 1);
    // |E| = 2 along z; the generating curve is left alone while the boundary stays above it.
    const MDA_PTR gen = Poly({0, 0, 0, 3, 0, 0});
    const double origin[3] = {0, 0, 0};
    const MDA_PTR high = Extruded(gen, {0, 0, 2}, -1);
    ASSERT_EQ(gdx__ExtSurfBound(0, high, origin, 0.05, 1, 5, &changed), 0);
    // v_parm counts multiples of the extrusion vector, while the bounds are distances: (5 + 0.2) /
    // 2 = 2.6.
    EXPECT_NEAR(Read<gdx_ext_surf>(high).v_parm, 2.6, kTol);
    EXPECT_EQ(Read<gdx_ext_surf>(high).gen_curve, gen);
    EXPECT_EQ(changed, 1);
    const MDA_PTR low = Extruded(gen, {0, 0, 2}, -1);
    ASSERT_EQ(gdx__ExtSurfBound(0, low, origin, 0.05, -1, 5, &changed), 0);
    const auto e = Read<gdx_ext_surf>(low);
    // The margin is 0.3, so the surface spans -1.3 to 5.3, and 6.6 / 2 = 3.3. The start is lowered
    // by giving this surface a moved curve of its own, since gen is shared with the surface above.
    EXPECT_NEAR(e.v_parm, 3.3, kTol);
    ASSERT_NE(e.gen_curve, gen);
    const P3 start = CurvePoint(e.gen_curve, 0.0), end = CurvePoint(e.gen_curve, 1.0);
    ExpectNear(start.data(), {0, 0, -1.3});
    ExpectNear(end.data(), {3, 0, -1.3});
    EXPECT_TRUE(mda_IsValidDbptr(gen));  // the other surface still uses it
}

// A curve-bounded surface on a cylinder bounded by circles at the given heights, each with its
// parameter curve.
class CbsBounds : public SurfaceBounds {
  protected:
    MDA_PTR CylinderCbs(MDA_PTR cyl, std::vector<double> heights, int implicit_outer = 0) {
        std::vector<MDA_PTR> bounds;
        for (const double h : heights) {
            // Three rows of four, the last column being the translation, so the circle is lifted
            // to z = h.
            const double at[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, h};
            parms_.push_back(Poly({0, h, 0, kTwoPiCurveBoundedSurfaceBounds, h, 0}));
            bounds.push_back(Cec({1}, {EdgeCurve(PlacedArc(2, 0, kTwoPiCurveBoundedSurfaceBounds, at), {cyl}, {parms_.back()})}));
        }
        return Cbs(cyl, bounds, implicit_outer);
    }
    // The tests below expect 0 for a surface already bounded, 1 for an implicit outer bound, 2 for
    // a surface bounded in place and 3 for one whose origin moved.
    int Status(MDA_PTR cbs) {
        int status = -1;
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
        // returning void.
        EXPECT_EQ(gdx_CBSBoundSurf(0, cbs, &status), 0);
        return status;
    }
    std::vector<MDA_PTR> parms_;
};

TEST_F(CbsBounds, BoundedSurfacesAndImplicitOuterBoundsAreLeftAlone) {
    const MDA_PTR bounded = Cylinder(2, 10);
    EXPECT_EQ(Status(CylinderCbs(bounded, {2, 5})), 0);
    EXPECT_EQ(Read<gdx_cylinder>(bounded).top_parm, 10);
    const MDA_PTR sphere = Sphere(2);
    EXPECT_EQ(Status(Cbs(sphere, {Cec({1}, {EdgeCurve(PlacedArc(2, 0, kTwoPiCurveBoundedSurfaceBounds, nullptr), {sphere}, {0})})})), 0);
    const MDA_PTR infinite = Cylinder(2, -1);
    EXPECT_EQ(Status(CylinderCbs(infinite, {2, 5}, 1)), 1);
    EXPECT_EQ(Read<gdx_cylinder>(infinite).top_parm, -1);
}

TEST_F(CbsBounds, InfiniteCylinderBoundedToItsCircles) {
    const MDA_PTR above = Cylinder(2, -1);
    EXPECT_EQ(Status(CylinderCbs(above, {2, 5})), 2);
    EXPECT_NEAR(Read<gdx_cylinder>(above).top_parm, 5.15, kTol);
    for (const MDA_PTR parm : parms_) EXPECT_TRUE(mda_IsValidDbptr(parm));
    // CylinderCbs appends to parms_. Without this the loop below would also meet the first
    // surface's curves, which are still valid, and fail.
    parms_.clear();
    // Reaching below the centre moves it: the parameter curves no longer fit and are deleted.
    const MDA_PTR across = Cylinder(2, -1);
    const MDA_PTR cbs = CylinderCbs(across, {-3, 5});
    EXPECT_EQ(Status(cbs), 3);
    const auto s = Read<gdx_cylinder>(across);
    EXPECT_NEAR(s.top_parm, 8.8, kTol);
    ExpectNear(s.center, {0, 0, -3.4});
    for (const MDA_PTR parm : parms_) EXPECT_FALSE(mda_IsValidDbptr(parm));
    const auto bound = Read<gdx_comp_edge_curve>(Read<gdx_curve_bounded_surf>(cbs).comp_edge_curve[0]);
    // With its parameter curve gone, the edge must be defined by its model curve.
    EXPECT_EQ(Read<gdx_edge_curve>(bound.surf_curves[0].edge_curve).mod_pref_flag, 1);
}

TEST_F(CbsBounds, PlaneWithOneUnboundedDirectionAndExtrudedSurfaceWidenedByItsCurve) {
    // u_parm -1 with v_parm 10 counts as unbounded: the square boundary (2..4, 3..6) from the
    // plane's centre (1, 1, 1) is covered with its margins.
    const MDA_PTR plane = Plane(-1, 10);
    const MDA_PTR square = Poly({3, 4, 1, 5, 4, 1, 5, 7, 1, 3, 7, 1, 3, 4, 1});
    EXPECT_EQ(Status(Cbs(plane, {Cec({1}, {EdgeCurve(square, {plane}, {0})})})), 2);
    const auto p = Read<gdx_plane>(plane);
    EXPECT_NEAR(p.u_parm, 4 + 0.1, kTol);
    EXPECT_NEAR(p.v_parm, 6 + 0.15, kTol);
    // A generating curve reaching 4 along the extrusion widens the boundary's [1, 2] to
    // [-3, 6] before the margin: the curve moves down by 3.45, the extent is 9.9.
    const MDA_PTR gen = Poly({0, 0, 0, 3, 0, 4});
    // A point at height 1 on the ruling that starts at height 4 needs v = 1 - 4 = -3, which is why
    // the curve's own height counts.
    const MDA_PTR ext = Extruded(gen, {0, 0, 1}, -1);
    const MDA_PTR ring = Poly({0, 0, 1, 1, 0, 1, 1, 0, 2, 0, 0, 2, 0, 0, 1});
    EXPECT_EQ(Status(Cbs(ext, {Cec({1}, {EdgeCurve(ring, {ext}, {0})})})), 3);
    const auto e = Read<gdx_ext_surf>(ext);
    EXPECT_NEAR(e.v_parm, 9.9, kTol);
    ExpectNear(CurvePoint(e.gen_curve, 0.0).data(), {0, 0, -3.45});
}

}  // namespace
