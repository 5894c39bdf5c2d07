// Iso-parameter curves of every surface kind lie on their surface: the curve at its normalised
// parameter t is the surface at the held value and the running parameter r0 + t (r1 - r0),
// densely sampled; collapsed circles are points; trimmed surfaces cut their base's curve.
#include <cmath>

#include "kxelib/gdx/tests/surface_fixture.h"
#include "kxelib/mth/mth.h"

namespace {
constexpr double kPiIsoCurvesOfEveryKind = M_PI;

class IsoCurvesOfEveryKind : public SurfaceFixture {
  protected:
    MDA_PTR Iso(MDA_PTR s, bool u_held, double iso, double tol = 0.0) {
        GDX_OUT out{};
        EXPECT_EQ(gdx_ExtractIsoCurve(GDX_CONVERT_ENTER | (u_held ? GDX_ISO_U_FIXED : 0), s,
                                      model_, iso, tol, 10, &out),
                  0);
        return out.db_ptr;
    }
    // The largest distance between the curve at t and the surface at (iso, r(t)) over n + 1
    // samples.
    double Deviation(MDA_PTR s, MDA_PTR curve, bool u_held, double iso, double r0, double r1,
                     int n = 200) {
        double worst = 0.0;
        for (int i = 0; i <= n; ++i) {
            const double t = double(i) / n, r = r0 + t * (r1 - r0);
            double c[3], p[3];
            EXPECT_EQ(gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, curve, t, 0, c), 0);
            EXPECT_EQ(gdx_EvalSurfacePnt(0, s, u_held ? iso : r, u_held ? r : iso, p), 0);
            worst = std::max(worst, mth_GetDistance(3, c, p));
        }
        return worst;
    }
    MDA_TF Kind(MDA_PTR p) {
        int type = 0, form = 0;
        mda_ReadTypeForm(p, &type, &form);
        return ddf_MakeTF(type, form);
    }
};

TEST_F(IsoCurvesOfEveryKind, CurvesLieOnTheirSurfaces) {
    const MDA_PTR bent = Bent();  // parameter range [0, 2]
    const MDA_PTR rev = Rev(bent, {0, 0, -1}, {0, 0, 1}, 0.5, 2.5);
    const MDA_PTR ext = Ext(bent, {0, 0.5, 2}, 3);
    const MDA_PTR ruled = Ruled(Line({0, 0, 0}, {4, 0, 1}), bent, 1);
    const struct {
        const char* what;
        MDA_PTR s;
        bool u_held;
        double iso, r0, r1;
        MDA_TF kind;
    } cases[] = {
        {"plane, u held", Plane(3, 2), true, 1.5, 0, 2, GDX_POLYLINE_TF},
        {"plane, v held", Plane(3, 2), false, 0.5, 0, 3, GDX_POLYLINE_TF},
        {"cylinder ruling", Cylinder(1.5, 4), true, 1.0, 0, 4, GDX_POLYLINE_TF},
        {"cylinder circle", Cylinder(1.5, 4), false, 2.0, 0, 2 * kPiIsoCurvesOfEveryKind, GDX_ARC_TF},
        {"cone generator", Cone(1, 0.3, 4), true, 2.0, 0, 4, GDX_POLYLINE_TF},
        {"cone circle", Cone(1, 0.3, 4), false, 1.0, 0, 2 * kPiIsoCurvesOfEveryKind, GDX_ARC_TF},
        {"sphere meridian", Sphere(2), true, 1.0, -kPiIsoCurvesOfEveryKind / 2, kPiIsoCurvesOfEveryKind / 2, GDX_ARC_TF},
        {"sphere latitude", Sphere(2), false, 0.5, 0, 2 * kPiIsoCurvesOfEveryKind, GDX_ARC_TF},
        {"torus about the axis", Torus(5, 1), true, 0.7, 0, 2 * kPiIsoCurvesOfEveryKind, GDX_ARC_TF},
        {"torus tube", Torus(5, 1), false, 1.1, 0, 2 * kPiIsoCurvesOfEveryKind, GDX_ARC_TF},
        {"revolved circle", rev, true, 0.3, 0.5, 2.5, GDX_ARC_TF},
        {"revolved generatrix", rev, false, 1.7, 0, 2, GDX_NURB_CURVE_TF},
        {"extruded ruling", ext, true, 0.4, 0, 3, GDX_POLYLINE_TF},
        {"extruded generatrix", ext, false, 1.2, 0, 1, GDX_NURB_CURVE_TF},
        {"ruling", ruled, true, 0.3, 0, 1, GDX_POLYLINE_TF},
        {"first rail, reversed", ruled, false, 0.0, 0, 1, GDX_NURB_CURVE_TF},
        {"second rail", ruled, false, 1.0, 0, 1, GDX_NURB_CURVE_TF},
        {"NURBS in u", Wavy(true), false, 2.2, 0, 1, GDX_NURB_CURVE_TF},
        {"NURBS in v", Wavy(true), true, 0.3, 1, 3, GDX_NURB_CURVE_TF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MDA_PTR curve = Iso(c.s, c.u_held, c.iso);
        ASSERT_NE(curve, 0u);
        EXPECT_EQ(Kind(curve), c.kind);
        EXPECT_LT(Deviation(c.s, curve, c.u_held, c.iso, c.r0, c.r1), 2e-14);
    }
}

TEST_F(IsoCurvesOfEveryKind, FittedCurvesStayWithinTheirTolerance) {
    // A ruled surface between a line and a rational cubic: the interior curve is fitted and
    // reduced within ten times MODEL_SPACE_PNT_TOL, parametrised by the surface's u.
    const MDA_PTR ruled = Ruled(Line({0, 0, 0}, {4, 0, 1}), Bent(), 0);
    const MDA_PTR inner = Iso(ruled, false, 0.4);
    EXPECT_LT(Deviation(ruled, inner, false, 0.4, 0, 1), 10 * gdx_Tol(MODEL_SPACE_PNT_TOL));
    // Offset surfaces: a G1 cubic within the tolerance asked for, over the base's own range.
    const MDA_PTR off = OffsetSurf(Wavy(false), 0.1);
    const double tol = 1e-4;
    const MDA_PTR v_line = Iso(off, true, 0.3, tol);
    double range[2];
    ASSERT_EQ(gdx_GetCurvePBounds(0, v_line, range), 0);
    EXPECT_EQ(range[0], 1.0);
    EXPECT_EQ(range[1], 3.0);
    // Distance to the offset iso-line, sampled far more finely than the fit.
    double worst = 0.0;
    std::vector<std::array<double, 3>> line;
    for (int i = 0; i <= 4000; ++i) {
        std::array<double, 3> p{};
        ASSERT_EQ(gdx_EvalSurfacePnt(0, off, 0.3, 1 + 2.0 * i / 4000, p.data()), 0);
        line.push_back(p);
    }
    for (int i = 0; i <= 100; ++i) {
        double c[3];
        ASSERT_EQ(gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, v_line, i / 100.0, 0, c), 0);
        double best = 1e300;
        for (const auto& p : line) best = std::min(best, mth_GetDistance(3, c, p.data()));
        worst = std::max(worst, best);
    }
    EXPECT_LT(worst, tol);
}

TEST_F(IsoCurvesOfEveryKind, CirclesThatShrinkAwayArePoints) {
    const double a = 0.3;
    // An unbounded cone: the apex at height -1/tan a.
    const MDA_PTR cone = Cone(1, a, -1);
    const MDA_PTR on_axis = Rev(Line({0, 0, 0}, {1, 0, 1}), {0, 0, 0}, {0, 0, 1}, 0, 2 * kPiIsoCurvesOfEveryKind);
    const struct {
        const char* what;
        MDA_PTR s;
        bool u_held;
        double iso;
        std::array<double, 3> p;
    } cases[] = {
        {"sphere north pole", Sphere(2), false, kPiIsoCurvesOfEveryKind / 2, {1, 2, 5}},
        {"sphere south pole", Sphere(2), false, -kPiIsoCurvesOfEveryKind / 2, {1, 2, 1}},
        {"cone apex", cone, false, -1 / std::tan(a), {0, 0, -1 / std::tan(a)}},
        {"plane of no height", Plane(3, 0), true, 1.0, {2, 1, 1}},
        {"generatrix on the axis", on_axis, true, 0.0, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MDA_PTR curve = Iso(c.s, c.u_held, c.iso);
        ASSERT_EQ(Kind(curve), GDX_POLYLINE_TF);
        void* e = nullptr;
        ASSERT_EQ(mda_LockEntity(0, curve, &e), 0);
        const auto* pl = static_cast<gdx_polyline*>(e);
        EXPECT_EQ(pl->num_of_pnts, 1);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(pl->points[k], c.p[k], 1e-14);
        mda_UnlockEntity(0, curve);
    }
    // Beyond the apex the circle has its own radius and starts opposite S(0, v).
    const double v = -1 / std::tan(a) - 2;
    const MDA_PTR beyond = Iso(cone, false, v);
    double c0[3], s0[3];
    ASSERT_EQ(gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, beyond, 0.0, 0, c0), 0);
    ASSERT_EQ(gdx_EvalSurfacePnt(0, cone, 0.0, v, s0), 0);
    EXPECT_NEAR(c0[0], -s0[0], 1e-13);
    EXPECT_NEAR(c0[2], s0[2], 1e-13);
}

TEST_F(IsoCurvesOfEveryKind, RecordsAndTheirPlaceInTheModel) {
    // A cylinder on the world axes: its circle at v = 0 needs no matrix.
    const MDA_PTR cyl = Cylinder(1, 2);
    GDX_OUT out{};
    ASSERT_EQ(gdx_ExtractIsoCurve(0, cyl, model_, 0.0, 0.0, 10, &out), 0);
    const auto* arc = static_cast<gdx_arc*>(out.entity);
    EXPECT_EQ(arc->hdr.TF, GDX_ARC_TF);
    EXPECT_EQ(arc->matrix, nullptr);
    EXPECT_EQ(arc->radius, 1.0);
    gdx_FreeEntity(0, out.entity);
    // Lines of a plane in z = 0 are flagged planar in xy; one end at 5e-9 is not.
    auto* p = Analytic<gdx_plane>(GDX_PLANE_TF, {0, 0, 0}, {0, 0, 1}, {1, 0, 0});
    p->u_parm = p->v_parm = 2;
    ASSERT_EQ(gdx_ExtractIsoCurve(0, Enter(p), model_, 1.0, 0.0, 10, &out), 0);
    EXPECT_EQ(static_cast<gdx_polyline*>(out.entity)->xy_planar, 1);
    gdx_FreeEntity(0, out.entity);
    auto* tilted = Analytic<gdx_plane>(GDX_PLANE_TF, {0, 0, 0}, {0, -5e-9, 1}, {1, 0, 0});
    tilted->u_parm = tilted->v_parm = 2;
    ASSERT_EQ(gdx_ExtractIsoCurve(GDX_ISO_U_FIXED, Enter(tilted), model_, 1.0, 0.0, 10, &out), 0);
    EXPECT_EQ(static_cast<gdx_polyline*>(out.entity)->xy_planar, 0);
    gdx_FreeEntity(0, out.entity);
    // An unbounded plane: the line between the points at the largest doubles.
    ASSERT_EQ(gdx_ExtractIsoCurve(GDX_ISO_U_FIXED, Plane(5, -1), model_, 1.0, 0.0, 10, &out), 0);
    const auto* open = static_cast<gdx_polyline*>(out.entity);
    EXPECT_EQ(open->num_of_pnts, 2);
    EXPECT_EQ(open->points[1], -kGdxUnbounded);
    EXPECT_EQ(open->points[4], kGdxUnbounded);
    gdx_FreeEntity(0, out.entity);
    // Not a surface.
    EXPECT_EQ(gdx_ExtractIsoCurve(0, Bent(), model_, 0.0, 0.0, 10, &out), GDX_INVALIDENTITYTYPE);
}

TEST_F(IsoCurvesOfEveryKind, TrimmedSurfacesCutTheirBasesCurve) {
    const MDA_PTR cyl = Cylinder(1.5, 4);
    const MDA_PTR trim = RectTrim(cyl, 1, 3, 1, 1, 3, 1);
    // The held value is a base parameter; the curve runs over the stored range.
    const struct {
        bool u_held;
        double iso, r0, r1;
    } cases[] = {{true, 2.0, 1, 3}, {false, 2.0, 1, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.u_held);
        const MDA_PTR curve = Iso(trim, c.u_held, c.iso);
        EXPECT_LT(Deviation(cyl, curve, c.u_held, c.iso, c.r0, c.r1), 2e-14);
    }
    const MDA_PTR plane_trim = RectTrim(Plane(3, 2), 0.5, 2.5, 1, 0.5, 1.5, 1);
    const MDA_PTR line = Iso(plane_trim, false, 1.0);
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, line, &e), 0);
    const auto* pl = static_cast<gdx_polyline*>(e);
    ASSERT_EQ(pl->num_of_pnts, 2);
    EXPECT_EQ(pl->points[0], 1.5);  // the plane's centre (1, 1, 1) + 0.5 along x
    EXPECT_EQ(pl->points[3], 3.5);
    mda_UnlockEntity(0, line);
}

}  // namespace
