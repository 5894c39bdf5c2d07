// Moving entities by a transformation matrix.
#include <cmath>
#include <numbers>

#include "kxelib/gdx/gdx_int.h"
#include "kxelib/gdx/tests/gdx_model_fixture.h"

namespace {


// Rows of (rotation row, translation).
const double kRotX90[12] = {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0};
// Inverse of kRotX90: it maps (x, y, z) to (x, z, -y). The entries are 0, 1 and -1, so turning
// there and back restores whole-number coordinates without rounding.
const double kRotXm90[12] = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0};
// A reflection with determinant -1. Geometry in z = 0 stays where it is, but a normal along +z
// comes out along -z.
const double kMirrorZ[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0};
// Uniform scale about the origin. Lengths and coordinates double, while unit vectors and angles
// are expected to keep their values.
const double kScale2[12] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0};
const double kMove[12] = {0, -1, 0, 3, 1, 0,
                          0, 4,  0, 0, 1, 5};  // 90 degrees about z, then (3, 4, 5)
// Exact inverse of kMove: (x, y, z) goes to (y - 4, 3 - x, z - 5), so (3, 5, 5) returns to (1, 0,
// 0).
const double kMoveBack[12] = {0, 1, 0, -4, -1, 0, 0, 3, 0, 0, 1, -5};

using EntityTransformTest = GdxModelTest;

// An arc takes a transformation into its placement matrix and keeps its own radius and angles.
// Composing with the inverse yields the identity, which is stored as a null matrix, so code that
// reads an arc must treat null as "not placed".
TEST_F(EntityTransformTest, ArcMatrixIsComposedAndDroppedWhenItBecomesIdentity) {
    const MDA_PTR arc = Arc(1.0, 0.0, std::numbers::pi);
    ASSERT_EQ(gdx_TransformCurve(0, arc, kMove), 0);
    With<gdx_arc>(arc, [](gdx_arc* a) {
        ASSERT_NE(a->matrix, nullptr);
        // Exact equality is possible because nothing was there to compose with: the arc's matrix
        // is kMove itself.
        for (int k = 0; k < 12; ++k) EXPECT_EQ(a->matrix[k], kMove[k]) << k;
        EXPECT_EQ(a->radius, 1.0);
    });
    // Order 0 asks for the point alone, so three doubles are enough; each further derivative would
    // need three more.
    double der[3];
    ASSERT_EQ(gdx_EvalCurveDerivs(0, arc, 0.0, 0, der), 0);
    EXPECT_NEAR(der[0], 3.0, 1e-12);  // (1, 0, 0) turned to (0, 1, 0), then moved
    EXPECT_NEAR(der[1], 5.0, 1e-12);
    EXPECT_NEAR(der[2], 5.0, 1e-12);
    // The translation cancels without rounding: (3, 4, 5) becomes (4 - 4, -3 + 3, 5 - 5). An
    // inverse with rounded entries might miss the identity and leave a matrix behind.
    ASSERT_EQ(gdx_TransformCurve(0, arc, kMoveBack), 0);
    EXPECT_EQ(Read<gdx_arc>(arc).matrix, nullptr);
}

// The planarity flag follows the moved geometry in both directions and is not merely cleared. The
// vertices turn counter-clockwise in z = 0, so the normal starts as (0, 0, 1); kRotX90 takes it to
// (0, -1, 0), and the way back sets the flag again.
TEST_F(EntityTransformTest, PolylineLosesAndRegainsXYPlanarity) {
    const MDA_PTR pl = Polyline({0, 0, 0, 1, 0, 0, 1, 1, 0});
    ASSERT_EQ(Read<gdx_polyline>(pl).xy_planar, 1);
    ASSERT_EQ(gdx_TransformCurve(0, pl, kRotX90), 0);
    auto p = Read<gdx_polyline>(pl);
    EXPECT_EQ(p.xy_planar, 0);
    EXPECT_NEAR(p.plane_normal[1], -1.0, 1e-12);
    ASSERT_EQ(gdx_TransformCurve(0, pl, kRotXm90), 0);
    // p is a copy taken before the second move, so it has to be read again to show the new state.
    p = Read<gdx_polyline>(pl);
    EXPECT_EQ(p.xy_planar, 1);
    EXPECT_NEAR(p.plane_normal[2], 1.0, 1e-12);
}

// A composite in z = 0 does not move under kMirrorZ, yet its normal turns to -z. Its xy_planar
// flag stands for a normal along +z as well as for lying in z = 0, so here it must be 0.
TEST_F(EntityTransformTest, MirroredCompositeIsNotXYPlanar) {
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {1, 1, 0};
    const MDA_PTR l1 = Line(a, b);
    const MDA_PTR cc = Composite({l1, Line(b, c)});
    // The plane is written by hand so that the transformation has a known normal to map.
    With<gdx_comp_curve>(cc, [](gdx_comp_curve* k) {
        k->planar = 1;
        k->plane_normal[0] = k->plane_normal[1] = 0.0;
        k->plane_normal[2] = 1.0;
    });
    ASSERT_EQ(gdx_TransformCurve(0, cc, kMirrorZ), 0);
    // The flag belongs to the single entity: the composite reads 0 while its first member, still
    // in z = 0, reads 1.
    const auto k = Read<gdx_comp_curve>(cc);
    EXPECT_EQ(k.plane_normal[2], -1.0);
    EXPECT_EQ(k.xy_planar, 0);
    EXPECT_EQ(Read<gdx_polyline>(l1).xy_planar, 1);  // members move with it
}

// Control points are stored multiplied by their weight, as (wx, wy, wz, w). A translation must
// therefore be multiplied by w too: under kMove the stored x becomes -wy + 3w. Adding a plain 3
// would bend the curve off its circle wherever w is not 1.
TEST_F(EntityTransformTest, NurbCurveControlPointsKeepTheirWeights) {
    double* knots = nullptr;
    double* pts = nullptr;
    ASSERT_EQ(mda_Malloc(0, nullptr, 6 * sizeof(double), &knots), 0);
    ASSERT_EQ(mda_Malloc(0, nullptr, 12 * sizeof(double), &pts), 0);
    // Three control points of degree 2 need 3 + 2 + 1 = 6 knots; the triple end knots make the
    // curve start and end on its outer points.
    const double k[6] = {0, 0, 0, 1, 1, 1};
    const double w = std::sqrt(0.5);
    const double p[12] = {1, 0, 0, 1, w, w, 0, w, 0, 1, 0, 1};  // quarter circle, weighted
    std::copy(k, k + 6, knots);
    std::copy(p, p + 12, pts);
    MDA_PTR curve = 0;
    ASSERT_EQ(gcr_NurbCurve(0, 0, 2, 2, 3, knots, pts, nullptr, model_, &curve), 0);
    ASSERT_EQ(gdx_TransformCurve(0, curve, kMove), 0);
    // The end points carry weight 1 and would pass even if the weight were ignored in the
    // translation. The interior value 0.3 is the one that brings the middle point in.
    for (double t : {0.0, 0.3, 1.0}) {
        double der[3];
        ASSERT_EQ(gdx_EvalCurveDerivs(0, curve, t, 0, der), 0);
        // The circle's centre (0, 0, 0) maps to (3, 4, 5), so each sample must lie at distance 1
        // from (3, 4) and at height 5.
        EXPECT_NEAR(std::hypot(der[0] - 3.0, der[1] - 4.0), 1.0, 1e-12) << t;
        EXPECT_NEAR(der[2], 5.0, 1e-12);
    }
    With<gdx_nurb_curve>(curve, [w](gdx_nurb_curve* c) {
        // Index 7 is 4 * 1 + 3, the weight of the middle control point. A transformation changes
        // the first three numbers of a point and leaves the fourth.
        EXPECT_NEAR(c->ctrl_pts[7], w, 1e-15);
        EXPECT_EQ(c->xy_planar, 0);
    });
}

// A trim curve refers to a base that other entities may use as well. Moving a shared base in place
// would drag its other users along, so the trim gets a moved copy and is pointed at it. A base
// with no other parent is moved itself, without a copy.
TEST_F(EntityTransformTest, SharedTrimBaseIsCopiedSingleBaseMovesInPlace) {
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    const MDA_PTR base = Line(a, b);
    MDA_PTR trim = 0;
    ASSERT_EQ(gcr_TrimCurve(0, 0, 1, 0.0, 1.0, base, model_, &trim), 0);
    // The composite is the base's second parent; without it the first call would already move the
    // base in place.
    const MDA_PTR cc = Composite({base});
    ASSERT_EQ(gdx_TransformCurve(0, trim, kScale2), 0);
    const MDA_PTR moved = Read<gdx_trim_curve>(trim).curve;
    EXPECT_NE(moved, base);
    EXPECT_EQ(Read<gdx_polyline>(base).points, Read<gdx_polyline>(base).points);
    // points[3] is the x of the second vertex: still 1 in the base the composite uses, and 2 in
    // the trim's copy.
    With<gdx_polyline>(base, [](gdx_polyline* p) { EXPECT_EQ(p->points[3], 1.0); });
    With<gdx_polyline>(moved, [](gdx_polyline* p) { EXPECT_EQ(p->points[3], 2.0); });
    // The base had two parents. Pointing the trim at the copy takes one away and leaves the
    // composite, and the copy counts the trim as its one parent.
    EXPECT_EQ(Parents(base), 1);
    EXPECT_EQ(Parents(moved), 1);
    EXPECT_EQ(Read<gdx_comp_curve>(cc).num_of_curves, 1);

    // With the trim as the only parent the base itself moves.
    ASSERT_EQ(gdx_TransformCurve(0, trim, kScale2), 0);
    EXPECT_EQ(Read<gdx_trim_curve>(trim).curve, moved);
    // Same entity, scaled a second time: 1 * 2 * 2 = 4.
    With<gdx_polyline>(moved, [](gdx_polyline* p) { EXPECT_EQ(p->points[3], 4.0); });
}

// The two entry points check the entity's type before they do anything with the matrix, and each
// has its own error code. The plane needs no data because its type alone decides.
TEST_F(EntityTransformTest, NotACurveIsRefused) {
    const MDA_PTR plane = Entity<gdx_plane>(GDX_PLANE_TF, [](gdx_plane*) {});
    EXPECT_EQ(gdx_TransformCurve(0, plane, kScale2), GDX_ENTITYNOTCURVE);
    EXPECT_EQ(gdx_TransformSurface(0, Polyline({0, 0, 0, 1, 1, 1}), kScale2), GDX_ENTITYNOTSURFACE);
}

// Under the scale, lengths such as the radius and the cone's top_parm double, while the axis and
// the cone's angle stay. A reflection is refused for the cylinder, cone and sphere, with the
// entity left as it was, but a plane takes it.
TEST_F(EntityTransformTest, AnalyticSurfacesUnderScaleAndReflection) {
    // A generic lambda, since the four structs are unrelated types that happen to name these
    // fields alike. The axis is +z, the reference direction +x and the centre has x = 1.
    auto frame = [](auto* s) {
        s->axis_vec[2] = 1.0;
        s->ref_vec[0] = 1.0;
        s->center[0] = 1.0;
    };
    const MDA_PTR cyl = Entity<gdx_cylinder>(GDX_CYLINDER_TF, [&](gdx_cylinder* c) {
        frame(c);
        c->radius = 1.5;
        c->top_parm = 0.0;
    });
    const MDA_PTR cone = Entity<gdx_cone>(GDX_CONE_TF, [&](gdx_cone* c) {
        frame(c);
        c->radius = 1.0;
        c->angle = 0.3;
        c->top_parm = 2.0;
    });
    const MDA_PTR sphere = Entity<gdx_sphere>(GDX_SPHERE_TF, [&](gdx_sphere* s) {
        frame(s);
        s->radius = 2.0;
    });
    const MDA_PTR plane = Entity<gdx_plane>(GDX_PLANE_TF, [&](gdx_plane* p) {
        frame(p);
        p->u_parm = 3.0;
    });
    ASSERT_EQ(gdx_TransformSurface(0, cyl, kScale2), 0);
    auto c = Read<gdx_cylinder>(cyl);
    EXPECT_EQ(c.radius, 3.0);
    EXPECT_EQ(c.top_parm, 0.0);
    EXPECT_EQ(c.center[0], 2.0);
    // The axis remains a unit vector: scaling it like a point would give 2.
    EXPECT_EQ(c.axis_vec[2], 1.0);
    ASSERT_EQ(gdx_TransformSurface(0, cone, kScale2), 0);
    EXPECT_EQ(Read<gdx_cone>(cone).top_parm, 4.0);
    EXPECT_EQ(Read<gdx_cone>(cone).angle, 0.3);
    ASSERT_EQ(gdx_TransformSurface(0, plane, kScale2), 0);
    // Unlike the cone's top_parm, which went from 2 to 4, the plane's u_parm is not scaled with
    // the geometry.
    EXPECT_EQ(Read<gdx_plane>(plane).u_parm, 3.0);

    for (MDA_PTR refused : {cyl, cone, sphere}) {
        // The value is read before each attempt because the entities differ: the cylinder and cone
        // were scaled to a centre x of 2, while the sphere still has 1. Reading all three as
        // gdx_sphere relies on center having the same place in each struct.
        const double before = Read<gdx_sphere>(refused).center[0];
        EXPECT_EQ(gdx_TransformSurface(0, refused, kMirrorZ), GDX_NEG_DET_MATRIX);
        EXPECT_EQ(Read<gdx_sphere>(refused).center[0], before);
    }
    ASSERT_EQ(gdx_TransformSurface(0, plane, kMirrorZ), 0);
    EXPECT_EQ(Read<gdx_plane>(plane).axis_vec[2], 1.0);  // mirrored to -1, then turned over
}

// A reflection M turns a rotation about v into a rotation about -Mv, so the axis of revolution
// needs the extra negation to keep sweeping the mirrored surface. An extrusion vector is a plain
// displacement and is mapped as Mv, here to -z.
TEST_F(EntityTransformTest, RevolvedAndExtrudedSurfacesUnderReflection) {
    const MDA_PTR gen1 = Polyline({1, 0, 1, 1, 0, 2});
    // Each surface has a generator of its own, so the two moves stay apart and gen1 is mirrored
    // exactly once, taking its z of 2 to -2.
    const MDA_PTR gen2 = Polyline({1, 0, 1, 1, 0, 2});
    const MDA_PTR rev = Entity<gdx_rev_surf>(GDX_REV_SURF_TF, [&](gdx_rev_surf* r) {
        r->revolve_vec[2] = 1.0;
        r->end_angle = std::numbers::pi;
        r->gen_curve = gen1;
    });
    const MDA_PTR ext = Entity<gdx_ext_surf>(GDX_EXT_SURF_TF, [&](gdx_ext_surf* e) {
        e->extrude_vec[2] = 1.0;
        e->gen_curve = gen2;
    });
    ASSERT_EQ(gdx_TransformSurface(0, rev, kMirrorZ), 0);
    ASSERT_EQ(gdx_TransformSurface(0, ext, kMirrorZ), 0);
    EXPECT_EQ(Read<gdx_rev_surf>(rev).revolve_vec[2], 1.0);   // mirrored, then negated
    EXPECT_EQ(Read<gdx_ext_surf>(ext).extrude_vec[2], -1.0);  // as the matrix maps it
    With<gdx_polyline>(gen1, [](gdx_polyline* p) { EXPECT_EQ(p->points[5], -2.0); });
}

// The two offset kinds follow different rules under the same scale of 2: the curve's distance
// stays 0.5, while the surface's grows from 0.5 to 1.0 together with the sphere's radius. Code
// handling both must not carry the rule of one over to the other.
TEST_F(EntityTransformTest, OffsetCurveKeepsDistanceOffsetSurfaceScalesIt) {
    const MDA_PTR base = Polyline({0, 0, 0, 1, 0, 0});
    const MDA_PTR oc = Entity<gdx_offset_curve>(GDX_OFFSET_CURVE_TF, [&](gdx_offset_curve* o) {
        o->plane_normal[2] = 1.0;
        o->off_distance = 0.5;
        o->t1 = 1.0;
        o->curve = base;
    });
    const MDA_PTR sphere = Entity<gdx_sphere>(GDX_SPHERE_TF, [](gdx_sphere* s) {
        s->axis_vec[2] = 1.0;
        s->ref_vec[0] = 1.0;
        s->radius = 1.0;
    });
    const MDA_PTR os = Entity<gdx_offset_surf>(GDX_OFFSET_SURF_TF, [&](gdx_offset_surf* o) {
        o->off_distance = 0.5;
        o->surface = sphere;
    });
    ASSERT_EQ(gdx_TransformCurve(0, oc, kScale2), 0);
    ASSERT_EQ(gdx_TransformSurface(0, os, kScale2), 0);
    EXPECT_EQ(Read<gdx_offset_curve>(oc).off_distance, 0.5);
    EXPECT_EQ(Read<gdx_offset_curve>(oc).plane_normal[2], 1.0);
    EXPECT_EQ(Read<gdx_offset_surf>(os).off_distance, 1.0);
    EXPECT_EQ(Read<gdx_sphere>(sphere).radius, 2.0);
}

// Factors 2, 1 and 3 along the axes turn a unit circle at height 1 into a new ellipse entity with
// half axes 2 and 1 at height 3. The parameter range carries over, since (2 cos t, sin t) is the
// image of (cos t, sin t) at the same t.
TEST_F(EntityTransformTest, NonUniformScaleTurnsAnArcIntoAnEllipse) {
    const double scale[12] = {2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 3, 0};
    MDA_PTR arc = 0;
    ASSERT_EQ(gcr_Arc(0, 0, nullptr, 1.0, 1.0, 0.0, std::numbers::pi, nullptr, model_, &arc), 0);
    MDA_PTR conic = 0;
    ASSERT_EQ(gdx__NonUniformScaleArc(0, arc, scale, &conic), 0);
    const auto e = Read<gdx_conic>(conic);
    EXPECT_EQ(e.crvtyp, GDX_ELLIPSE);
    EXPECT_EQ(e.coeffs[0], 2.0);
    EXPECT_EQ(e.coeffs[1], 1.0);
    EXPECT_EQ(e.coeffs[4], 3.0);
    EXPECT_EQ(e.t0, 0.0);
    EXPECT_EQ(e.t1, std::numbers::pi);
    // The conic does carry a matrix, equal to the identity. This differs from an arc moved back by
    // gdx_TransformCurve, whose identity matrix is dropped.
    ASSERT_NE(e.matrix, nullptr);
    With<gdx_conic>(conic, [](gdx_conic* c) {
        EXPECT_TRUE(gdx_SameMatrix(0, c->matrix, gdx__IdentityMatrix));
    });
    EXPECT_EQ(Read<gdx_arc>(arc).radius, 1.0);  // the arc is left as it was
    // The ellipse passes through the images of the arc's points.
    for (double t : {0.0, 1.0, 2.0}) {
        double p[3], q[3];
        ASSERT_EQ(gdx_EvalCurveDerivs(0, arc, t, 0, p), 0);
        // The point is mapped in place, with the same array as input and output. At t = 0 it goes
        // from (1, 0, 1) to (2, 0, 3).
        gdx_ApplyMatrix3D(0, 1, scale, p, p);
        ASSERT_EQ(gdx_EvalCurveDerivs(0, conic, t, 0, q), 0);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], q[k], 1e-12) << t;
    }
}

// These two helpers work on a plain struct on the stack, so no model entity is involved and just
// the fields they need are filled in.
TEST_F(EntityTransformTest, UniformScaleAndTranslationOfANurbCurve) {
    gdx_nurb_curve c{};
    double pts[8] = {2, 2, 0, 2, 6, 2, 0, 2};  // (1, 1, 0) and (3, 1, 0), weight 2
    c.ctrl_pts = pts;
    c.num_of_ctrl_pts = 2;
    c.rational = 1;
    c.xy_planar = 1;
    const double center[3] = {1, 1, 7};
    // Factor 1 must change nothing. The centre's z of 7 is there to show that a curve marked
    // xy_planar is not pulled towards it.
    gdx__ScaleCurveUniform(0, &c, 1.0, center);
    EXPECT_EQ(pts[2], 0.0);
    EXPECT_EQ(pts[4], 6.0);
    // Factor 0 collapses the curve onto the centre, so both points become (1, 1). The weight must
    // stay out of the scaling, or the divisions below would have nothing to divide by.
    gdx__ScaleCurveUniform(0, &c, 0.0, center);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(pts[4 * i] / pts[4 * i + 3], 1.0);
        EXPECT_EQ(pts[4 * i + 1] / pts[4 * i + 3], 1.0);
        EXPECT_EQ(pts[4 * i + 2], 0.0);  // a curve in z = 0 keeps its z
    }
    const double d[3] = {1, -1, 2};
    // The offset is multiplied by the weight: the stored x goes from 2 to 2 + 1 * 2 = 4, which is
    // 4 / 2 = 2 in space. Here z moves as well, although xy_planar is set.
    gdx__TranslateNurbCurve(d, &c);
    EXPECT_EQ(pts[0] / pts[3], 2.0);
    EXPECT_EQ(pts[2] / pts[3], 2.0);
    EXPECT_EQ(pts[3], 2.0);
}

// The loop transforms by edge use and does not remember what it has moved. Both edges lead to the
// same edge curve, so its x goes 1, 2, 4, while the vertex, reached through e1 alone, goes from 1
// to 2.
TEST_F(EntityTransformTest, LoopMovesASharedEdgeCurveOncePerUse) {
    const MDA_PTR pl = Polyline({0, 0, 0, 1, 0, 0});
    const MDA_PTR ec =
        Entity<gdx_edge_curve>(GDX_EDGE_CURVE_TF, [&](gdx_edge_curve* e) { e->mod_curve = pl; });
    const MDA_PTR v = Entity<gdx_vertex>(GDX_VERTEX_TF, [](gdx_vertex* x) { x->xyz_loc[0] = 1; });
    const MDA_PTR e1 = Entity<gdx_edge>(GDX_EDGE_TF, [&](gdx_edge* e) {
        e->edge_curve = ec;
        e->start_vertex = v;
    });
    const MDA_PTR e2 = Entity<gdx_edge>(GDX_EDGE_TF, [&](gdx_edge* e) { e->edge_curve = ec; });
    const MDA_PTR loop = Entity<gdx_loop>(GDX_LOOP_TF, [&](gdx_loop* l) {
        l->num_of_edges = 2;
        // ASSERT_EQ returns from the enclosing function, so it can stand in a lambda that returns
        // void. A failure leaves this lambda but does not stop the test.
        ASSERT_EQ(mda_Malloc(0, l, 2 * sizeof(gdx_edge_use), &l->edges), 0);
        l->edges[0] = {1, e1};
        l->edges[1] = {0, e2};
    });
    ASSERT_EQ(gdx_TransformCurve(0, loop, kScale2), 0);
    With<gdx_polyline>(pl, [](gdx_polyline* p) { EXPECT_EQ(p->points[3], 4.0); });
    EXPECT_EQ(Read<gdx_vertex>(v).xyz_loc[0], 2.0);
}

// Positions go through the full matrix, while the surface parameters stored beside them must stay
// as they are, because they refer to the surface and not to space.
TEST_F(EntityTransformTest, PointSetsMoveAsPointsAndKeepTheirParameters) {
    const MDA_PTR shell = Entity<gdx_poly_shell>(GDX_POLY_SHELL_TF, [](gdx_poly_shell* p) {
        p->num_points = 2;
        ASSERT_EQ(mda_Malloc(0, p, 6 * sizeof(double), &p->points), 0);
        ASSERT_EQ(mda_Malloc(0, p, 4 * sizeof(double), &p->parms), 0);
        for (int k = 0; k < 6; ++k) p->points[k] = 1.0;
        for (int k = 0; k < 4; ++k) p->parms[k] = 0.5;
    });
    const MDA_PTR mesh = Entity<gdx_rect_mesh>(GDX_RECT_MESH_TF, [](gdx_rect_mesh* m) {
        m->num_u_points = 2;
        m->num_v_points = 3;
        // The mesh is indexed [u][v][k], with three coordinates per point here and two parameters
        // per point in the next array.
        ASSERT_EQ(mda_MallocArray(0, m, sizeof(double), &m->mesh_points, 3, 2, 3, 3), 0);
        ASSERT_EQ(mda_MallocArray(0, m, sizeof(double), &m->mesh_parms, 3, 2, 3, 2), 0);
        for (int u = 0; u < 2; ++u)
            for (int v = 0; v < 3; ++v) {
                m->mesh_points[u][v][0] = u;
                m->mesh_points[u][v][1] = v;
                m->mesh_parms[u][v][0] = 0.25;
            }
    });
    const MDA_PTR surf = Entity<gdx_nurb_surf>(GDX_NURB_SURF_TF, [](gdx_nurb_surf* n) {
        n->num_of_u_ctrl_pts = 2;
        n->num_of_v_ctrl_pts = 2;
        n->rational = 1;
        // One row per v, holding 2 points of 4 doubles, hence 8. The point (u, v) starts at
        // ctrl_pts[v][4 * u], so v comes first, unlike in the mesh.
        ASSERT_EQ(mda_MallocArray(0, n, sizeof(double), &n->ctrl_pts, 2, 2, 8), 0);
        for (int v = 0; v < 2; ++v)
            for (int u = 0; u < 2; ++u) {
                double* p = &n->ctrl_pts[v][4 * u];
                p[0] = 2.0 * u, p[1] = 2.0 * v, p[2] = 0.0, p[3] = 2.0;  // weight 2
            }
    });
    const MDA_PTR vertex =
        Entity<gdx_vertex>(GDX_VERTEX_TF, [](gdx_vertex* v) { v->xyz_loc[2] = 1; });
    ASSERT_EQ(gdx__TransformPolyShell(0, shell, kMove), 0);
    ASSERT_EQ(gdx__TransformRectMesh(0, mesh, kMove), 0);
    ASSERT_EQ(gdx_TransformSurface(0, surf, kMove), 0);
    ASSERT_EQ(gdx_TransformVertex(0, vertex, kMove), 0);
    With<gdx_poly_shell>(shell, [](gdx_poly_shell* p) {
        EXPECT_EQ(p->points[3], 2.0);  // (1, 1, 1) -> (-1 + 3, 1 + 4, 1 + 5)
        EXPECT_EQ(p->points[4], 5.0);
        EXPECT_EQ(p->parms[3], 0.5);
    });
    With<gdx_rect_mesh>(mesh, [](gdx_rect_mesh* m) {
        EXPECT_EQ(m->mesh_points[1][2][0], 1.0);  // (1, 2, 0) -> (-2 + 3, 1 + 4, 5)
        EXPECT_EQ(m->mesh_points[1][2][1], 5.0);
        EXPECT_EQ(m->mesh_parms[1][2][0], 0.25);
    });
    With<gdx_nurb_surf>(surf, [](gdx_nurb_surf* n) {
        // Row v = 1, point u = 1. kMove takes (1, 1, 0) to (2, 5, 5), so with weight 2 the stored
        // numbers become (4, 10, 10, 2).
        const double* p = &n->ctrl_pts[1][4];  // Cartesian (1, 1, 0), weight 2
        EXPECT_EQ(p[0] / p[3], 2.0);
        EXPECT_EQ(p[1] / p[3], 5.0);
        EXPECT_EQ(p[2] / p[3], 5.0);
        EXPECT_EQ(p[3], 2.0);
    });
    EXPECT_EQ(Read<gdx_vertex>(vertex).xyz_loc[2], 6.0);
}

}  // namespace
