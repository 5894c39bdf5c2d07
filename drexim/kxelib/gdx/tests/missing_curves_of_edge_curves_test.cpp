// Edge curves given the curve they lack: parameter curves made from model curves, running the
// way their loop traverses them and moved across the seam where the loop needs them; model
// curves made from parameter curves. Curves are compared by dense sampling on the surface.
#include <cmath>
#include <numbers>

#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_cbs.h"
#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/gdx_messages.h"
#include "kxelib/gdx/gdx_parmspace.h"
#include "kxelib/gdx/tests/cbs_fixture.h"
#include "kxelib/mth/mth.h"

namespace {
constexpr double kTwoPiMissingCurvesOfEdgeCurves = 2 * std::numbers::pi;

class MissingCurvesOfEdgeCurves : public CbsFixture {
  protected:
    // The largest distance of dense samples of the surface image of parm from the model curve,
    // with the image's ends held against the curve's ends (swapped when reversed).
    double ImageDistance(MDA_PTR surf, MDA_PTR parm, MDA_PTR model_curve, bool reversed) {
        double worst = 0.0;
        for (int i = 0; i <= 400; ++i) {
            const double t = i / 400.0;
            const auto uv = CurvePoint(parm, t);
            double on_surf[3], foot[3], at = 0.0;
            EXPECT_EQ(gdx_EvalSurfacePnt(0, surf, uv[0], uv[1], on_surf), 0);
            if (i == 0 || i == 400) {
                const auto end = CurvePoint(model_curve, (i == 0) != reversed ? 0.0 : 1.0);
                std::copy(end.begin(), end.end(), foot);
            } else {
                const KXX_CODE rc = gdx_ProjectPointCurve(0x41, model_curve, on_surf, 0.0, 50, foot, &at);
                EXPECT_TRUE(rc == 0 || rc == GDX_NOCONVERGE) << rc;
            }
            worst = std::max(worst, mth_GetDistance(3, on_surf, foot));
        }
        return worst;
    }
    // An edge curve missing curves the constructor would ask for, as the store may hold one
    // whose curves were deleted.
    MDA_PTR BareEdgeCurve(MDA_PTR mod_curve, const std::vector<MDA_PTR>& surfs,
                          const std::vector<MDA_PTR>& parms) {
        MDA_PTR p = 0;
        EXPECT_EQ(gcr_EdgeCurve2(GCR_NO_CHECKS, 0, mod_curve, int(surfs.size()), surfs.data(),
                                 int(parms.size()), parms.data(), 0, model_, &p),
                  0);
        return p;
    }
    // An arc of radius 2 about the axis at height 1.5 from angle a0 to a1 (a0 may be negative).
    MDA_PTR ArcAt(double a0, double a1, double height = 1.5) {
        const double c = std::cos(a0), s = std::sin(a0);
        const double m[12] = {c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, height};
        return PlacedArc(2, 0.0, a1 - a0, m);
    }
    MDA_PTR FaceParm(MDA_PTR ec, int face) {
        MDA_PTR parm = 0;
        EXPECT_EQ(gdx__WithEdgeCurve(ec, [&](const gdx_edge_curve* e) { parm = e->faces[face].parm; }), 0);
        return parm;
    }
    MDA_PTR ModelCurve(MDA_PTR ec) {
        MDA_PTR m = 0;
        EXPECT_EQ(gdx__WithEdgeCurve(ec, [&](const gdx_edge_curve* e) { m = e->mod_curve; }), 0);
        return m;
    }
    int ModPref(MDA_PTR ec) {
        int f = -1;
        EXPECT_EQ(gdx__WithEdgeCurve(ec, [&](const gdx_edge_curve* e) { f = e->mod_pref_flag; }), 0);
        return f;
    }
    template <class F>
    static KXX_CODE gdx__WithEdgeCurve(MDA_PTR ec, F f) {
        void* e = nullptr;
        if (const KXX_CODE rc = mda_LockEntity(0, ec, &e)) return rc;
        f(static_cast<const gdx_edge_curve*>(e));
        return mda_UnlockEntity(0, ec);
    }
    std::vector<MDA_PTR> Members(MDA_PTR comp) {
        void* e = nullptr;
        EXPECT_EQ(mda_LockEntity(0, comp, &e), 0);
        const auto* c = static_cast<const gdx_comp_curve*>(e);
        std::vector<MDA_PTR> m(c->curves, c->curves + c->num_of_curves);
        EXPECT_EQ(mda_UnlockEntity(0, comp), 0);
        return m;
    }
};

TEST_F(MissingCurvesOfEdgeCurves, StraightSeamCurvesMoveToTheSideTheirLoopNeeds) {
    const MDA_PTR cyl = Cylinder(2, 3);
    const MDA_PTR torus = Torus(3, 1);
    const MDA_PTR plane = Plane(4, 4);
    const struct {
        const char* what;
        MDA_PTR surf;
        std::vector<double> pts;
        int sense;
        double du, dv;
    } cases[] = {
        {"u min, up, forward", cyl, {0, 0, 0, 0, 3, 0}, 1, kTwoPiMissingCurvesOfEdgeCurves, 0},
        {"u min, up, used backward", cyl, {0, 0, 0, 0, 3, 0}, 0, 0, 0},
        {"u min, down, used backward", cyl, {0, 2, 0, 0, 1, 0}, 0, kTwoPiMissingCurvesOfEdgeCurves, 0},
        {"u min, down", cyl, {0, 2, 0, 0, 1, 0}, 1, 0, 0},
        {"u max, down, part of the side", cyl, {kTwoPiMissingCurvesOfEdgeCurves, 2, 0, kTwoPiMissingCurvesOfEdgeCurves, 1, 0}, 1, -kTwoPiMissingCurvesOfEdgeCurves, 0},
        {"u max, up", cyl, {kTwoPiMissingCurvesOfEdgeCurves, 1, 0, kTwoPiMissingCurvesOfEdgeCurves, 2, 0}, 1, 0, 0},
        {"bent along u min", cyl, {0, 0, 0, 0.5, 1, 0, 0, 2, 0}, 1, 0, 0},
        {"v min of a torus, leftward", torus, {4, 0, 0, 1, 0, 0}, 1, 0, kTwoPiMissingCurvesOfEdgeCurves},
        {"v max of a torus, rightward", torus, {1, kTwoPiMissingCurvesOfEdgeCurves, 0, 4, kTwoPiMissingCurvesOfEdgeCurves, 0}, 1, 0, -kTwoPiMissingCurvesOfEdgeCurves},
        {"u min of a torus, up", torus, {0, 1, 0, 0, 4, 0}, 1, kTwoPiMissingCurvesOfEdgeCurves, 0},
        {"v min of a torus, rightward", torus, {1, 0, 0, 4, 0, 0}, 1, 0, 0},
        {"side of a plane", plane, {0, 0, 0, 0, 4, 0}, 1, 0, 0},
        {"inside the cylinder", cyl, {1, 0, 0, 1, 3, 0}, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MDA_PTR parm = Poly(c.pts);
        int moved = -1;
        ASSERT_EQ(gdx__ParmCurveCorrectSeam(0, parm, c.surf, c.sense, &moved), 0);
        EXPECT_EQ(moved, c.du != 0 || c.dv != 0 ? 1 : 0);
        const std::size_t n = c.pts.size() / 3;
        for (std::size_t i = 0; i < n; ++i) {
            const auto p = CurvePoint(parm, double(i) / double(n - 1));
            EXPECT_NEAR(p[0], c.pts[3 * i] + c.du, 1e-12) << i;
            EXPECT_NEAR(p[1], c.pts[3 * i + 1] + c.dv, 1e-12) << i;
        }
    }
}

// An arc of the cylinder across its seam converts into two pieces joined in one composite; used
// backwards it comes out turned round, members and order.
TEST_F(MissingCurvesOfEdgeCurves, ParameterCurveOfAnArcAcrossTheSeam) {
    const MDA_PTR cyl = Cylinder(2, 3);
    for (const int sense : {1, 0}) {
        SCOPED_TRACE(sense);
        const MDA_PTR arc = ArcAt(-1.0, 1.2);
        const MDA_PTR ec = EdgeCurve(arc, {cyl}, {0});
        const MDA_PTR cec = Cec({std::int32_t(sense)}, {ec});
        int generated = -1;
        ASSERT_EQ(gdx__CECGenerateParmCurves(0, cyl, 1e-5, 10, 3, cec, &generated), 0);
        EXPECT_EQ(generated, 1);
        const MDA_PTR parm = FaceParm(ec, 0);
        ASSERT_NE(parm, 0u);
        EXPECT_EQ(Members(parm).size(), 2u);
        EXPECT_LT(ImageDistance(cyl, parm, arc, sense == 0), 1e-5);
        // The first member starts where the use starts.
        const auto first = CurvePoint(Members(parm)[0], 0.0);
        EXPECT_NEAR(first[0], sense == 1 ? kTwoPiMissingCurvesOfEdgeCurves - 1.0 : 1.2, 1e-6);
        EXPECT_EQ(ModPref(ec), 1);
    }
}

// A great circle through both poles of a sphere comes back in three pieces, one composite.
TEST_F(MissingCurvesOfEdgeCurves, ParameterCurveOfAGreatCircleThroughThePoles) {
    const MDA_PTR sphere = Sphere(3);
    const double c1 = std::cos(1.0), s1 = std::sin(1.0);
    // Rows of the placement: columns x = (c1, s1, 0), y = (0, 0, 1), z = x * y; centre (1, 2, 3).
    const double m[12] = {c1, 0, s1, 1, s1, 0, -c1, 2, 0, 1, 0, 3};
    for (const int sense : {1, 0}) {
        SCOPED_TRACE(sense);
        const MDA_PTR circle = PlacedArc(3, 0.0, kTwoPiMissingCurvesOfEdgeCurves, m);
        const MDA_PTR ec = EdgeCurve(circle, {sphere}, {0});
        int generated = -1, status = -1;
        ASSERT_EQ(gdx__ECGenerateParmCurve(0, sphere, sense, 1, 1e-5, 10, 3, ec, &generated,
                                           &status),
                  0);
        EXPECT_EQ(status, 2);
        const MDA_PTR parm = FaceParm(ec, 0);
        ASSERT_NE(parm, 0u);
        EXPECT_EQ(Members(parm).size(), 3u);
        EXPECT_LT(ImageDistance(sphere, parm, circle, sense == 0), 1e-5);
    }
}

TEST_F(MissingCurvesOfEdgeCurves, ParameterCurveStatusAndOptions) {
    const MDA_PTR cyl = Cylinder(2, 3);
    const MDA_PTR plane = Plane(4, 4);
    {
        SCOPED_TRACE("a face that has its curve");
        const MDA_PTR have = Poly({1, 1, 0, 2, 1, 0});
        const MDA_PTR ec = BareEdgeCurve(ArcAt(1.0, 2.0), {plane, cyl}, {0, have});
        int generated = -1, status = -1;
        ASSERT_EQ(gdx__ECGenerateParmCurve(0, cyl, 1, 1, 1e-5, 10, 3, ec, &generated, &status), 0);
        EXPECT_EQ(generated, 0);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(FaceParm(ec, 1), have);
        EXPECT_EQ(FaceParm(ec, 0), 0u);
    }
    {
        SCOPED_TRACE("converted, model preference cleared");
        const MDA_PTR arc = ArcAt(1.0, 2.0);
        const MDA_PTR ec = EdgeCurve(arc, {plane, cyl}, {0, 0});
        int generated = -1, status = -1;
        ASSERT_EQ(gdx__ECGenerateParmCurve(GDX_CLEAR_MOD_PREF, cyl, 1, 1, 1e-6, 10, 3, ec,
                                           &generated, &status),
                  0);
        EXPECT_EQ(generated, 1);
        EXPECT_EQ(status, 2);
        EXPECT_EQ(FaceParm(ec, 0), 0u);
        EXPECT_LT(ImageDistance(cyl, FaceParm(ec, 1), arc, false), 1e-6);
        EXPECT_EQ(ModPref(ec), 0);
    }
    {
        SCOPED_TRACE("no model curve");
        const MDA_PTR ec = BareEdgeCurve(0, {cyl}, {0});
        int generated = -1, status = -1;
        EXPECT_EQ(gdx__ECGenerateParmCurve(0, cyl, 1, 1, 1e-5, 10, 3, ec, &generated, &status),
                  GDX_EC_NEED_MODEL_TO_GEN_PARM);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(FaceParm(ec, 0), 0u);
    }
    {
        SCOPED_TRACE("no face on the surface");
        const MDA_PTR ec = EdgeCurve(ArcAt(1.0, 2.0), {plane}, {0});
        int generated = -1, status = -1;
        EXPECT_EQ(gdx__ECGenerateParmCurve(0, cyl, 1, 1, 1e-5, 10, 3, ec, &generated, &status),
                  GDX_EC_SURF_NOT_FOUND_GEN_PARM);
        EXPECT_EQ(generated, 0);
    }
}

// A line along the seam of the cylinder used upward by its loop is not left on u min, where a
// counter-clockwise loop runs down; used downward it is not left on u max.
TEST_F(MissingCurvesOfEdgeCurves, ParameterCurveOnTheSeamEndsOnTheSideItsLoopNeeds) {
    const MDA_PTR cyl = Cylinder(2, 3);
    for (const int sense : {1, 0}) {
        SCOPED_TRACE(sense);
        const MDA_PTR line = Poly({2, 0, 0.5, 2, 0, 2.5});
        const MDA_PTR ec = EdgeCurve(line, {cyl}, {0});
        int generated = -1, status = -1;
        ASSERT_EQ(gdx__ECGenerateParmCurve(0, cyl, sense, 1, 1e-6, 10, 3, ec, &generated, &status),
                  0);
        ASSERT_EQ(generated, 1);
        const MDA_PTR parm = FaceParm(ec, 0);
        const auto a = CurvePoint(parm, 0.0), b = CurvePoint(parm, 1.0);
        EXPECT_NEAR(a[0], sense == 1 ? kTwoPiMissingCurvesOfEdgeCurves : 0.0, 1e-9);
        EXPECT_NEAR(b[0], a[0], 1e-9);
        EXPECT_NEAR(a[1], sense == 1 ? 0.5 : 2.5, 1e-6);
        EXPECT_NEAR(b[1], sense == 1 ? 2.5 : 0.5, 1e-6);
    }
}

// Model curves of a loop of parameter polylines on a cylinder: each lies on the surface image of
// its parameter curve, turned round for a use of sense 0.
TEST_F(MissingCurvesOfEdgeCurves, ModelCurvesOfALoopFollowTheirParameterCurves) {
    const MDA_PTR cyl = Cylinder(2, 3);
    const MDA_PTR a = Poly({1, 1, 0, 3, 1, 0});
    const MDA_PTR b = Poly({3, 2, 0, 3, 1, 0});  // used backward: runs up in the loop
    const MDA_PTR c = Poly({3, 2, 0, 1.5, 2.2, 0, 1, 1, 0});
    const MDA_PTR ea = EdgeCurve(0, {cyl}, {a}, 0), eb = EdgeCurve(0, {cyl}, {b}, 0),
                  ec = EdgeCurve(0, {cyl}, {c}, 0);
    const MDA_PTR cbs = Cbs(cyl, {Cec({1, 0, 1}, {ea, eb, ec})});
    ASSERT_EQ(gdx_CBSGenerateModelCurves(0, 1e-6, 10, 3, cbs), 0);
    EXPECT_LT(ImageDistance(cyl, a, ModelCurve(ea), false), 1e-6);
    EXPECT_LT(ImageDistance(cyl, b, ModelCurve(eb), true), 1e-6);
    EXPECT_LT(ImageDistance(cyl, c, ModelCurve(ec), false), 1e-6);
    std::int32_t parents = 0;
    ASSERT_EQ(mda_GetParentCount(0, ModelCurve(eb), &parents), 0);
    EXPECT_EQ(parents, 1);
}

TEST_F(MissingCurvesOfEdgeCurves, ModelCurveKeptOrMadeAgain) {
    const MDA_PTR cyl = Cylinder(2, 3);
    const MDA_PTR parm = Poly({1, 1, 0, 1, 2, 0});
    const MDA_PTR old_curve = Line({5, 5, 5}, {6, 6, 6});
    ASSERT_EQ(mda_WriteOrigDbptr(0, old_curve, cyl), 0);
    const MDA_PTR ec = EdgeCurve(old_curve, {cyl}, {parm});
    int has_prev = 0;
    double prev[3] = {-1, -1, -1};
    ASSERT_EQ(gdx__ECGenerateModelCurve(0, cyl, 1, 1e-6, 10, 3, &has_prev, prev, ec), 0);
    EXPECT_EQ(ModelCurve(ec), old_curve);
    EXPECT_EQ(has_prev, 1);
    EXPECT_EQ(prev[1], 2.0);

    ASSERT_EQ(gdx__ECGenerateModelCurve(GDX_REGEN_MODEL, cyl, 1, 1e-6, 10, 3, &has_prev, prev, ec),
              0);
    const MDA_PTR made = ModelCurve(ec);
    ASSERT_NE(made, old_curve);
    EXPECT_NE(mda_IsDeleted(old_curve), 0);
    MDA_PTR orig = 0;
    ASSERT_EQ(mda_ReadOrigDbptr(0, made, &orig), 0);
    EXPECT_EQ(orig, cyl);
    EXPECT_LT(ImageDistance(cyl, parm, made, false), 1e-6);
}

// A seam edge curve (two faces on the one cylinder) takes the side whose parameter curve starts
// where its loop has got to; met first in its loop it is left until a previous end is known.
TEST_F(MissingCurvesOfEdgeCurves, SeamEdgeCurveTakesTheSideItsLoopArrivesAt) {
    const MDA_PTR cyl = Cylinder(2, 3);
    const MDA_PTR at_max = Poly({kTwoPiMissingCurvesOfEdgeCurves, 0, 0, kTwoPiMissingCurvesOfEdgeCurves, 3, 0});
    const MDA_PTR at_min = Poly({0, 3, 0, 0, 0, 0});
    const auto seam_edge = [&] { return EdgeCurve(0, {cyl, cyl}, {at_min, at_max}, 0); };
    {
        SCOPED_TRACE("first in its loop");
        const MDA_PTR ec = seam_edge();
        int has_prev = 0;
        double prev[3] = {0, 0, 0};
        ASSERT_EQ(gdx__ECGenerateModelCurve(0, cyl, 1, 1e-6, 10, 3, &has_prev, prev, ec), 0);
        EXPECT_EQ(ModelCurve(ec), 0u);
        EXPECT_EQ(has_prev, 0);
        ASSERT_EQ(gdx__ECGenerateModelCurve(GDX_CLEAR_MOD_PREF, cyl, 1, 1e-6, 10, 3, &has_prev,
                                            prev, ec),
                  0);
        ASSERT_NE(ModelCurve(ec), 0u);
        EXPECT_LT(ImageDistance(cyl, at_min, ModelCurve(ec), false), 1e-6);
        EXPECT_EQ(prev[0], 0.0);
        EXPECT_EQ(prev[1], 0.0);
    }
    {
        SCOPED_TRACE("arriving at u max");
        const MDA_PTR ec = seam_edge();
        int has_prev = 1;
        double prev[3] = {kTwoPiMissingCurvesOfEdgeCurves - 1e-3, 0, 0};
        ASSERT_EQ(gdx__ECGenerateModelCurve(0, cyl, 1, 1e-6, 10, 3, &has_prev, prev, ec), 0);
        EXPECT_LT(ImageDistance(cyl, at_max, ModelCurve(ec), false), 1e-6);
        EXPECT_EQ(prev[1], 3.0);
    }
}

TEST_F(MissingCurvesOfEdgeCurves, ModelCurveErrors) {
    const MDA_PTR cyl = Cylinder(2, 3);
    const MDA_PTR plane = Plane(4, 4);
    int has_prev = 0;
    double prev[3] = {0, 0, 0};
    {
        SCOPED_TRACE("two faces, neither on the surface");
        const MDA_PTR ec = BareEdgeCurve(0, {plane, plane}, {Poly({0, 0, 0, 1, 0, 0}), 0});
        EXPECT_EQ(gdx__ECGenerateModelCurve(0, cyl, 1, 1e-6, 10, 3, &has_prev, prev, ec),
                  GDX_EC_SURF_NOT_FOUND_DEL_PARM);
        EXPECT_EQ(ModelCurve(ec), 0u);
    }
    {
        SCOPED_TRACE("the face has no parameter curve");
        const MDA_PTR ec = BareEdgeCurve(0, {plane, cyl}, {Poly({0, 0, 0, 1, 0, 0}), 0});
        EXPECT_EQ(gdx__ECGenerateModelCurve(0, cyl, 1, 1e-6, 10, 3, &has_prev, prev, ec),
                  GDX_EC_NEED_PARM_TO_GEN_MODEL);
        EXPECT_EQ(ModelCurve(ec), 0u);
    }
}
}  // namespace
