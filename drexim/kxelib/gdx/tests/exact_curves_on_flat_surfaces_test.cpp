#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "kxelib/gdx/tests/parmspace_fixture.h"

namespace {
constexpr double kNaNExactCurvesOnFlatSurfaces = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Curves carried exactly between the parameter space and model space of flat surfaces.
class FlatSurfaceCurveTest : public ParmSpaceTest {
  protected:
    using Corners = std::array<double, 12>;  // P00, P10, P01, P11
    // A bilinear patch over [2, 5] x [-1, 3].
    MDA_PTR Patch(const Corners& c, bool rational = false) {
        std::vector<double> net;
        for (int i = 0; i < 4; ++i)
            net.insert(net.end(), {c[3 * i], c[3 * i + 1], c[3 * i + 2], rational ? 2.0 : 1.0});
        return NurbSurf(1, 1, {2, 2, 5, 5}, {-1, -1, 3, 3}, 2, 2, net, rational);
    }
    // A tilted parallelogram: du = (3, 0, 1), dv = (1, 2, 0).
    static constexpr Corners kTilted = {1, 1, 1, 4, 1, 2, 2, 3, 1, 5, 3, 2};
    // The patch point at (s, t) of the unit square.
    static std::array<double, 3> On(const Corners& c, double s, double t) {
        std::array<double, 3> p{};
        for (int k = 0; k < 3; ++k) p[k] = c[k] + s * (c[3 + k] - c[k]) + t * (c[6 + k] - c[k]);
        return p;
    }
    // A rational quadratic of form 2 through the patch points at the given (s, t), weights 1,
    // 0.7, 1.
    gdx_nurb_curve* CurveOn(const Corners& c, const std::array<double, 6>& st) {
        std::vector<double> net;
        const double w[3] = {1, 0.7, 1};
        for (int i = 0; i < 3; ++i) {
            const auto p = On(c, st[2 * i], st[2 * i + 1]);
            net.insert(net.end(), {p[0], p[1], p[2], w[i]});
        }
        gdx_nurb_curve* curve = Owned(2, {0, 0, 0, 1, 1, 1}, net);
        curve->type = GDX_NURB_CIRCLE;
        return curve;
    }
    KXX_CODE ToParm(const gdx_nurb_curve* c, MDA_PTR patch, gdx_nurb_curve** out) {
        LockedSurf s(patch);
        GDX_OUT o{};
        const KXX_CODE rc = gdx__ModNurbCurOnPlaneToParCur(0, model_, c, s.surf(), &o);
        *out = static_cast<gdx_nurb_curve*>(o.entity);
        return rc;
    }
    // Control point i of a curve in memory, Cartesian.
    static std::array<double, 3> Ctrl(const gdx_nurb_curve* c, int i) {
        const double* h = c->ctrl_pts + 4 * i;
        return {h[0] / h[3], h[1] / h[3], h[2] / h[3]};
    }
};

// The parameter curve's control points are the (u, v) of the model curve's, its knots, weights
// and bounds the same; a circle's form becomes an ellipse's. Carried back through the patch it is
// the model curve again.
TEST_F(FlatSurfaceCurveTest, ACurveOnAFlatPatchGoesAcrossExactlyAndBack) {
    const MDA_PTR patch = Patch(kTilted);
    const std::array<double, 6> st = {0.1, 0.2, 0.9, 0.3, 0.4, 0.8};
    gdx_nurb_curve* model_curve = CurveOn(kTilted, st);
    gdx_nurb_curve* parm = nullptr;
    ASSERT_EQ(ToParm(model_curve, patch, &parm), 0);
    ParmCurves hold;
    hold.curves.push_back(parm);
    EXPECT_EQ(parm->type, GDX_NURB_ELLIPSE);
    EXPECT_EQ(parm->xy_planar, 1);
    EXPECT_EQ(parm->plane_normal[2], 1.0);
    EXPECT_EQ(parm->num_of_knots, 6);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(parm->knots[k], model_curve->knots[k]);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(parm->ctrl_pts[4 * i + 3], model_curve->ctrl_pts[4 * i + 3]);
        const auto q = Ctrl(parm, i);
        EXPECT_NEAR(q[0], 2 + 3 * st[2 * i], 1e-14) << i;
        EXPECT_NEAR(q[1], -1 + 4 * st[2 * i + 1], 1e-14) << i;
        EXPECT_EQ(q[2], 0.0);
    }
    LockedSurf s(patch);
    GDX_OUT back{};
    ASSERT_EQ(gdx__ParNurbCurToModCurOnPlane(0, model_, parm, s.surf(), &back), 0);
    hold.curves.push_back(static_cast<gdx_nurb_curve*>(back.entity));
    const gdx_nurb_curve* b = hold.curves.back();
    EXPECT_EQ(b->xy_planar, 0);
    // du x dv = (-2, 1, 6), unit.
    const double n = std::sqrt(41.0);
    EXPECT_NEAR(b->plane_normal[0], -2 / n, 1e-15);
    EXPECT_NEAR(b->plane_normal[2], 6 / n, 1e-15);
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(Ctrl(b, i)[k], Ctrl(model_curve, i)[k], 1e-14) << i << " " << k;
}

// Patches that are not flat bilinear parallelograms are refused without a message; a diagonal
// off the plane on the side opposite to du x dv passes; unequal opposite edges are refused only
// on the way into parameter space.
TEST_F(FlatSurfaceCurveTest, OnlyFlatPatchesAreMappedExactly) {
    struct Case {
        const char* name;
        MDA_PTR patch;
        KXX_CODE to_parm, to_model;
    };
    const Case cases[] = {
        {"rational", Patch(kTilted, true), GDX_NOPLANE, GDX_NOPLANE},
        {"degree two", NurbSurf(2, 1, {0, 0, 0, 1, 1, 1}, {0, 0, 1, 1}, 3, 2,
                                {0, 0, 0, 1, 1, 0, 0, 1, 2, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1, 2, 1, 0, 1},
                                false),
         GDX_NOPLANE, GDX_NOPLANE},
        // du x dv = (0, 0, 1): P11 raised leaves towards it, lowered away from it.
        {"diagonal up", Patch({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0.01}), GDX_NOPLANE, GDX_NOPLANE},
        {"diagonal down", Patch({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, -0.01}), GDX_NOPLANE, 0},
        {"trapezium", Patch({0, 0, 0, 2, 0, 0, 0, 1, 0, 1, 1, 0}), GDX_NOPLANE, 0},
        {"parallelogram", Patch({0, 0, 0, 2, 0, 0, 1, 1, 0, 3, 1, 0}), 0, 0},
    };
    gdx_nurb_curve* parm_curve = Owned(1, {0, 0, 1, 1}, {2.5, 0, 0, 1, 4, 2, 0, 1});
    for (const Case& c : cases) {
        LockedSurf s(c.patch);
        gdx_nurb_curve* model_curve =
            Owned(1, {0, 0, 1, 1}, {s.surf()->ctrl_pts[0][0], s.surf()->ctrl_pts[0][1], 0, 1,
                                    s.surf()->ctrl_pts[0][4], s.surf()->ctrl_pts[0][5], 0, 1});
        const int posted = Posted();
        ParmCurves hold;
        GDX_OUT o{};
        EXPECT_EQ(gdx__ModNurbCurOnPlaneToParCur(0, model_, model_curve, s.surf(), &o), c.to_parm)
            << c.name;
        if (o.entity != nullptr) hold.curves.push_back(static_cast<gdx_nurb_curve*>(o.entity));
        GDX_OUT m{};
        EXPECT_EQ(gdx__ParNurbCurToModCurOnPlane(0, model_, parm_curve, s.surf(), &m), c.to_model)
            << c.name;
        if (m.entity != nullptr) hold.curves.push_back(static_cast<gdx_nurb_curve*>(m.entity));
        EXPECT_EQ(Posted(), posted) << c.name;
    }
}

// A control point within MODEL_SPACE_PNT_TOL outside the box goes onto its side; one farther out
// stays where it is.
TEST_F(FlatSurfaceCurveTest, PointsJustOutsideTheBoxArePutOnIt) {
    const Corners square = {0, 0, 0, 3, 0, 0, 0, 4, 0, 3, 4, 0};  // one model unit a parameter
    const MDA_PTR patch = Patch(square);
    const double mspt = gdx_Tol(MODEL_SPACE_PNT_TOL);
    gdx_nurb_curve* c =
        Owned(1, {0, 0, 1, 1}, {-0.5 * mspt, 1, 0, 1, 3 + 2 * mspt, 4 + 0.5 * mspt, 0, 1});
    gdx_nurb_curve* parm = nullptr;
    ASSERT_EQ(ToParm(c, patch, &parm), 0);
    ParmCurves hold;
    hold.curves.push_back(parm);
    EXPECT_EQ(Ctrl(parm, 0)[0], 2.0);
    EXPECT_NEAR(Ctrl(parm, 1)[0], 5 + 2 * mspt, 1e-12);
    EXPECT_EQ(Ctrl(parm, 1)[1], 3.0);
}

// On a bounded plane, or a rectangular trim of any plane, the image of a parameter curve of any
// kind is the surface at its (u, v); it carries the plane's original db_ptr, and a circle keeps
// its form only on a square box.
TEST_F(FlatSurfaceCurveTest, OnAPlaneTheImageIsTheSurfaceAtTheCurve) {
    const MDA_PTR bounded = PlaneAt({1, 2, 3}, {0, 0.6, 0.8}, {1, 0, 0}, 4, 2);
    const MDA_PTR square = PlaneAt({0, 0, 0}, {0, 0, -1}, {1, 0, 0}, 3, 3);
    const MDA_PTR unbounded = PlaneAt({1, 2, 3}, {0, 0.6, 0.8}, {1, 0, 0}, -1, -1);
    const MDA_PTR trimmed = RectTrim(unbounded, 0.5, 1.5, 1, -1, 0.5, 1);
    const MDA_PTR arc = ArcNurbs({1, 1, 0}, {1, 0, 0}, {0, 1, 0}, 0.5, 0.2, 2.0);
    {
        void* e = nullptr;
        ASSERT_EQ(mda_LockEntity(0, arc, &e), 0);
        static_cast<gdx_nurb_curve*>(e)->type = GDX_NURB_CIRCLE;
        mda_UnlockEntity(0, arc);
    }
    const MDA_PTR line = Line({0.6, -0.5, 0}, {1.4, 0.3, 0});
    struct Case {
        const char* name;
        MDA_PTR surface, curve;
        char form;
        char xy;
    };
    const Case cases[] = {
        {"arc on a bounded plane", bounded, arc, GDX_NURB_ELLIPSE, 0},
        {"arc on a square plane facing down", square, arc, GDX_NURB_CIRCLE, 1},
        {"line on a trimmed unbounded plane", trimmed, line, GDX_NURB_LINE, 0},
    };
    for (const Case& c : cases) {
        GDX_OUT o{};
        ASSERT_EQ(gdx__ParCurToModCurOnPlane(0, c.curve, model_, c.surface, &o), 0) << c.name;
        ParmCurves hold;
        hold.curves.push_back(static_cast<gdx_nurb_curve*>(o.entity));
        const gdx_nurb_curve* r = hold.curves.back();
        if (c.curve == arc) {
            EXPECT_EQ(r->type, c.form) << c.name;
        }
        EXPECT_EQ(r->xy_planar, c.xy) << c.name;
        if (c.xy) {
            EXPECT_EQ(r->plane_normal[2], 1.0) << c.name;
        }
        for (int i = 0; i <= 20; ++i) {
            const double t = r->bounds[0] + (r->bounds[1] - r->bounds[0]) * i / 20;
            double uv[3], P[3];
            ASSERT_EQ(gdx_EvalCurveDerivs(0, c.curve, t, 0, uv), 0);
            ASSERT_EQ(gdx__EvalNurbCurveDerivs(0, r, t, 0, P), 0);
            const auto S = At(c.surface, uv[0], uv[1]);
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(P[k], S[k], 1e-12) << c.name << " " << t;
        }
        const MDA_PTR plane = c.surface == trimmed ? unbounded : c.surface;
        void* e = nullptr;
        ASSERT_EQ(mda_LockEntity(0, plane, &e), 0);
        const MDA_PTR orig = static_cast<gdx_plane*>(e)->hdr.orig_db_ptr;
        mda_UnlockEntity(0, plane);
        EXPECT_EQ(r->hdr.orig_db_ptr, orig) << c.name;
    }
    // A curve of another kind goes across as its NURBS form: its ends land on the surface at the
    // arc's ends.
    const MDA_PTR circle_arc = Arc(1.5, 1, 0, 0.4, 0.3, 2.5);
    GDX_OUT o{};
    ASSERT_EQ(gdx__ParCurToModCurOnPlane(0, circle_arc, model_, bounded, &o), 0);
    ParmCurves hold;
    hold.curves.push_back(static_cast<gdx_nurb_curve*>(o.entity));
    for (const int end : {0, 1}) {
        const gdx_nurb_curve* r = hold.curves.back();
        double P[3];
        ASSERT_EQ(gdx__EvalNurbCurveDerivs(0, r, r->bounds[end], 0, P), 0);
        const double a = end == 0 ? 0.3 : 2.5;
        const auto S = At(bounded, 1.5 + 0.4 * std::cos(a), 1 + 0.4 * std::sin(a));
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(P[k], S[k], 1e-12) << end;
    }
    // An unbounded plane, a surface of another kind and a curve other than a NURBS curve on a
    // patch: NOPLANE.
    const MDA_PTR patch = Patch(kTilted);
    for (const auto& [surface, curve] : {std::pair{unbounded, arc}, std::pair{Cylinder(1, 2), arc},
                                         std::pair{patch, circle_arc}}) {
        GDX_OUT o{};
        EXPECT_EQ(gdx__ParCurToModCurOnPlane(0, curve, model_, surface, &o), GDX_NOPLANE);
        EXPECT_EQ(o.entity, nullptr);
    }
}

// A plane whose box has no width or no finite size, and a patch whose edges are parallel, map no
// parameter: refused as bad data and nothing handed back, where a plane of no finite size used to
// give a curve of points that are not numbers.
TEST_F(FlatSurfaceCurveTest, ASurfaceSpanningNoFiniteAreaIsRefused) {
    const MDA_PTR line = Line({0.6, -0.5, 0}, {1.4, 0.3, 0});
    for (const auto& [up, vp] : {std::pair{0.0, 2.0}, std::pair{kNaNExactCurvesOnFlatSurfaces, 2.0}, std::pair{kInf, 2.0},
                                 std::pair{3.0, 0.0}, std::pair{3.0, kNaNExactCurvesOnFlatSurfaces}, std::pair{3.0, kInf}}) {
        const MDA_PTR plane = PlaneAt({1, 2, 3}, {0, 0.6, 0.8}, {1, 0, 0}, up, vp);
        GDX_OUT o{};
        EXPECT_EQ(gdx__ParCurToModCurOnPlane(0, line, model_, plane, &o), GDX_BADDATA)
            << up << " " << vp;
        EXPECT_EQ(o.entity, nullptr);
    }
    const MDA_PTR parallel = Patch({0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0});
    gdx_nurb_curve* c = Owned(1, {0, 0, 1, 1}, {0.5, 0, 0, 1, 2, 0, 0, 1});
    gdx_nurb_curve* parm = nullptr;
    EXPECT_EQ(ToParm(c, parallel, &parm), GDX_BADDATA);
    EXPECT_EQ(parm, nullptr);
}

// A flat patch whose bounds lie inside its knot domain: the parameter curve is in the knots'
// terms, so that the patch at its (u, v) is the model curve, sampled densely, and carried back
// it is the model curve again. The bounds only place the box that points are put on.
TEST_F(FlatSurfaceCurveTest, OnAPatchBoundedInsideItsKnotsTheCurveStaysUnderTheModelCurve) {
    // du = (3, 0, 1), dv = (1, 2, 0) over knots [0, 4] x [-1, 1].
    const MDA_PTR patch = NurbSurf(1, 1, {0, 0, 4, 4}, {-1, -1, 1, 1}, 2, 2,
                                   {1, 1, 1, 1, 4, 1, 2, 1, 2, 3, 1, 1, 5, 3, 2, 1}, false);
    LockedSurf lock(patch);
    gdx_nurb_surf* s = lock.surf();
    s->u_bounds[0] = 1, s->u_bounds[1] = 3, s->v_bounds[0] = -0.5, s->v_bounds[1] = 0.5;
    // The patch at (u, v).
    const auto on = [](double u, double v) {
        const double a = u / 4, b = (v + 1) / 2;
        return std::array<double, 3>{1 + 3 * a + b, 1 + 2 * b, 1 + a};
    };
    const double uv[3][2] = {{1.5, -0.4}, {2.8, 0.1}, {1.2, 0.45}};
    std::vector<double> net;
    const double w[3] = {1, 0.6, 1};
    for (int i = 0; i < 3; ++i) {
        const auto p = on(uv[i][0], uv[i][1]);
        net.insert(net.end(), {p[0], p[1], p[2], w[i]});
    }
    gdx_nurb_curve* model_curve = Owned(2, {0, 0, 0, 1, 1, 1}, net);
    GDX_OUT o{};
    ASSERT_EQ(gdx__ModNurbCurOnPlaneToParCur(0, model_, model_curve, s, &o), 0);
    ParmCurves hold;
    hold.curves.push_back(static_cast<gdx_nurb_curve*>(o.entity));
    const gdx_nurb_curve* parm = hold.curves.back();
    for (int i = 0; i <= 200; ++i) {
        const double t = i / 200.0;
        double M[3];
        ASSERT_EQ(gdx__EvalNurbCurveDerivs(0, model_curve, t, 0, M), 0);
        const auto q = Uv(parm, t);
        const auto S = At(patch, q[0], q[1]);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(S[k], M[k], 1e-13) << t << " " << k;
    }
    GDX_OUT back{};
    ASSERT_EQ(gdx__ParNurbCurToModCurOnPlane(0, model_, parm, s, &back), 0);
    hold.curves.push_back(static_cast<gdx_nurb_curve*>(back.entity));
    const gdx_nurb_curve* b = hold.curves.back();
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(b->ctrl_pts[i], model_curve->ctrl_pts[i], 1e-13) << i;
}
}  // namespace
