// Parameter-space curves turned into model-space curves: the result follows the surface image of
// the parameter curve within the tolerance on closed and open surfaces, straight pieces of
// constant u or v become the surface's own iso-parameter curves, pieces are joined in order, a
// point gives a point curve, and a degree out of range is refused.
#include <cmath>
#include <numbers>

#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/gdx_parmspace.h"
#include "kxelib/gdx/tests/surface_fixture.h"
#include "kxelib/mth/mth.h"

namespace {
class ParmCurveToModelSpace : public SurfaceFixture {
  protected:
    MDA_PTR UVPoly(const std::vector<double>& uv) {
        std::vector<double> xyz;
        for (std::size_t i = 0; i < uv.size(); i += 2) xyz.insert(xyz.end(), {uv[i], uv[i + 1], 0});
        MDA_PTR p = 0;
        EXPECT_EQ(gcr_Polyline2(0, 0, int(xyz.size() / 3), xyz.data(), model_, &p), 0);
        return p;
    }
    MDA_PTR Convert(int options, MDA_PTR surf, MDA_PTR parm, double tol, int degree,
                    double* dev = nullptr) {
        GDX_OUT out{};
        double d = -1;
        EXPECT_EQ(gdx_ParmCurveToModelSpace(options | GDX_CONVERT_ENTER, surf, parm, tol, 10,
                                            degree, model_, &out, &d),
                  0);
        if (dev != nullptr) *dev = d;
        return out.db_ptr;
    }
    MDA_TF Kind(MDA_PTR p) {
        int type = 0, form = 0;
        mda_ReadTypeForm(p, &type, &form);
        return ddf_MakeTF(type, form);
    }
    double VertexDistance(MDA_PTR surf, MDA_PTR parm, MDA_PTR result) {
        void* e = nullptr;
        EXPECT_EQ(mda_LockEntity(0, parm, &e), 0);
        const auto* pl = static_cast<const gdx_polyline*>(e);
        const std::vector<double> uv(pl->points, pl->points + 3 * pl->num_of_pnts);
        mda_UnlockEntity(0, parm);
        double worst = 0, t = 0;
        for (std::size_t i = 0; i < uv.size(); i += 3) {
            double P[3], foot[3];
            EXPECT_EQ(gdx_EvalSurfacePnt(0, surf, uv[i], uv[i + 1], P), 0);
            gdx_ProjectPointCurve(GDX_PROJ_COARSE, result, P, t, 50, foot, &t);
            worst = std::max(worst, mth_GetDistance(3, P, foot));
        }
        return worst;
    }
    // The largest distance from the image of the parameter curve (m + 1 samples) to the result,
    // and from the result (m + 1 samples) to the surface.
    void Measure(MDA_PTR surf, MDA_PTR parm, MDA_PTR result, double* to_result,
                 double* to_surface) {
        const int m = 300;
        *to_result = *to_surface = 0;
        double range[2];
        ASSERT_EQ(gdx_GetCurvePBounds(0, parm, range), 0);
        double t = 0;
        for (int i = 0; i <= m; ++i) {
            double uv[3], P[3], foot[3];
            ASSERT_EQ(gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, parm, i / double(m), 0, uv), 0);
            ASSERT_EQ(gdx_EvalSurfacePnt(0, surf, uv[0], uv[1], P), 0);
            const KXX_CODE rc = gdx_ProjectPointCurve(int(GDX_EVAL_NORMALISED) | GDX_PROJ_COARSE,
                                                      result, P, t, 50, foot, &t);
            ASSERT_TRUE(rc == 0 || rc == GDX_NOCONVERGE);
            *to_result = std::max(*to_result, mth_GetDistance(3, P, foot));
            double C[3], S[3], u = 0, v = 0;
            ASSERT_EQ(gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, result, i / double(m), 0, C), 0);
            const KXX_CODE rs =
                gdx_ProjectPointSurface(GDX_SURF_PROJ_SEARCH, surf, C, uv[0], uv[1], 30, S, &u, &v);
            ASSERT_TRUE(rs == 0 || rs == GDX_NOCONVERGE);
            *to_surface = std::max(*to_surface, mth_GetDistance(3, C, S));
        }
    }
};

TEST_F(ParmCurveToModelSpace, ResultFollowsTheImage) {
    const MDA_PTR cyl = Cylinder(1.5, 4);
    const MDA_PTR wavy = Wavy(false);
    const struct {
        const char* what;
        MDA_PTR surf, parm;
        double tol;
        int degree;
    } cases[] = {
        {"cylinder, curve", cyl,
         Nurbs(2, {0, 0, 0, 1, 1, 1}, {0.5, 0.5, 0, 1, 3, 3.8, 0, 1, 5.5, 0.4, 0, 1}), 1e-3, 3},
        {"wavy, curve", wavy,
         Nurbs(3, {0, 0, 0, 0, 1, 1, 1, 1},
               {0.1, 1.2, 0, 1, 0.8, 1.4, 0, 1, 0.2, 2.6, 0, 1, 0.9, 2.9, 0, 1}),
         1e-3, 3},
        {"wavy, curve, quadratic", wavy,
         Nurbs(3, {0, 0, 0, 0, 1, 1, 1, 1},
               {0.1, 1.2, 0, 1, 0.8, 1.4, 0, 1, 0.2, 2.6, 0, 1, 0.9, 2.9, 0, 1}),
         1e-2, 2},
        {"cylinder, many-sided polyline", cyl,
         UVPoly({0.5, 0.5, 1.0, 0.9, 1.5, 1.2, 2.0, 1.4, 2.5, 1.5, 3.0, 1.45, 3.5, 1.3, 4.0, 1.0}),
         1e-3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        double dev = -1;
        const MDA_PTR result = Convert(0, c.surf, c.parm, c.tol, c.degree, &dev);
        ASSERT_NE(result, 0u);
        double to_result = 0, to_surface = 0;
        Measure(c.surf, c.parm, result, &to_result, &to_surface);
        // A polyline's run is refitted smoothly through its vertices first: the result follows
        // that refit, through the images of the vertices.
        if (Kind(c.parm) == GDX_POLYLINE_TF) to_result = VertexDistance(c.surf, c.parm, result);
        EXPECT_LE(to_result, 1.05 * c.tol);
        EXPECT_LE(to_surface, 1.05 * c.tol);
        EXPECT_GE(dev, 0.0);
        EXPECT_LE(dev, c.tol);
        MDA_PTR orig = 0, surf_orig = 0;
        ASSERT_EQ(mda_ReadOrigDbptr(0, result, &orig), 0);
        ASSERT_EQ(mda_ReadOrigDbptr(0, c.surf, &surf_orig), 0);
        EXPECT_EQ(orig, surf_orig);
    }
}

// A line across the knot line u = 0.4 of the wavy surfaces, where the image's curvature jumps:
// fits that pass every sample swung away from the image between them (1e-5 off under a reported
// 6e-7 at 1e-6). The deviation given out is the image's distance from the result, also between the
// samples; and refitting with the image's middle points as samples keeps the result close.
TEST_F(ParmCurveToModelSpace, DeviationCountsTheImageBetweenTheSamples) {
    for (const bool rational : {false, true}) {
        const MDA_PTR surf = Wavy(rational);
        const MDA_PTR line = UVPoly({0.1, 1.2, 0.9, 2.8});
        for (const double tol : {1e-6, 1e-8}) {
            SCOPED_TRACE(testing::Message() << "rational " << rational << ", tol " << tol);
            double dev = -1;
            const MDA_PTR result = Convert(0, surf, line, tol, 3, &dev);
            ASSERT_NE(result, 0u);
            double to_result = 0, to_surface = 0;
            Measure(surf, line, result, &to_result, &to_surface);
            // Dense samples of the image find the largest distance between the middle points
            // measured; no more than a quarter above them.
            EXPECT_LE(to_result, 1.25 * std::max(dev, tol));
            EXPECT_LE(to_result, 3e-6);
        }
    }
}

// Straight pieces of constant u or v are the surface's iso-parameter curves: a ruling and an arc
// of the cylinder joined in order, or one NURBS curve on request.
TEST_F(ParmCurveToModelSpace, StraightPiecesAreIsoCurves) {
    const MDA_PTR cyl = Cylinder(1.5, 4);
    const MDA_PTR corner = UVPoly({1.0, 0.5, 1.0, 3.0, 4.0, 3.0});
    const MDA_PTR composite = Convert(0, cyl, corner, 1e-3, 3);
    ASSERT_EQ(Kind(composite), GDX_COMP_CURVE_TF);
    double to_result = 0, to_surface = 0;
    Measure(cyl, corner, composite, &to_result, &to_surface);
    EXPECT_LT(to_result, 1e-9);
    EXPECT_LT(to_surface, 1e-9);
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, composite, &e), 0);
    const auto* cc = static_cast<const gdx_comp_curve*>(e);
    ASSERT_EQ(cc->num_of_curves, 2);
    EXPECT_EQ(Kind(cc->curves[0]), GDX_POLYLINE_TF);
    EXPECT_EQ(Kind(cc->curves[1]), GDX_ARC_TF);
    mda_UnlockEntity(0, composite);

    const MDA_PTR joined = Convert(GDX_PARM_TO_MODEL_NURBS, cyl, corner, 1e-3, 3);
    ASSERT_EQ(Kind(joined), GDX_NURB_CURVE_TF);
    Measure(cyl, corner, joined, &to_result, &to_surface);
    EXPECT_LE(to_result, 1e-3);

    // One straight piece of an open curve alone: the curve itself, no composite.
    const MDA_PTR ruling = Convert(0, cyl, UVPoly({2.0, 0.5, 2.0, 3.5}), 1e-3, 3);
    EXPECT_EQ(Kind(ruling), GDX_POLYLINE_TF);
}

TEST_F(ParmCurveToModelSpace, PointAndBadDegrees) {
    const MDA_PTR wavy = Wavy(false);
    const MDA_PTR dot = Nurbs(1, {0, 0, 1, 1}, {0.3, 2.0, 0, 1, 0.3, 2.0, 0, 1});
    double dev = -1;
    const MDA_PTR point = Convert(0, wavy, dot, 1e-3, 3, &dev);
    EXPECT_EQ(dev, 0.0);
    double want[3], got[3];
    ASSERT_EQ(gdx_EvalSurfacePnt(0, wavy, 0.3, 2.0, want), 0);
    ASSERT_EQ(gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, point, 0.5, 0, got), 0);
    EXPECT_LT(mth_GetDistance(3, got, want), 1e-12);

    for (const int degree : {0, 31, -2}) {
        GDX_OUT out{};
        double d = 7;
        EXPECT_EQ(gdx_ParmCurveToModelSpace(0, wavy, dot, 1e-3, 10, degree, model_, &out, &d),
                  GDX_BAD_FIT_DEGREE);
        EXPECT_EQ(d, 7);
    }
    // In memory without GDX_CONVERT_ENTER, carrying the surface's original handle.
    GDX_OUT out{};
    ASSERT_EQ(gdx_ParmCurveToModelSpace(0, wavy, UVPoly({0.2, 1.5, 0.2, 2.5}), 1e-3, 10, 1, model_,
                                        &out, &dev),
              0);
    MDA_PTR surf_orig = 0;
    ASSERT_EQ(mda_ReadOrigDbptr(0, wavy, &surf_orig), 0);
    EXPECT_EQ(static_cast<MDA_ENTITY_HEADER*>(out.entity)->orig_db_ptr, surf_orig);
    mda_FreeEntity(0, out.entity);
}
TEST_F(ParmCurveToModelSpace, OnPlanesTheImageIsExactAndStandsForTheSurface) {
    const MDA_PTR plane = Plane(4, 6);
    const MDA_PTR trim = RectTrim(plane, 0.5, 3.5, 1, 1, 5, 1);
    for (const MDA_PTR surf : {plane, trim}) {
        double b[4];
        ASSERT_EQ(gdx_GetSurfPBounds(0, surf, b), 0);
        const auto at = [&](double s, double t) {
            return std::vector<double>{b[0] + s * (b[1] - b[0]), b[2] + t * (b[3] - b[2])};
        };
        std::vector<double> uv;
        for (const auto& st : {at(0.1, 0.2), at(0.7, 0.3), at(0.4, 0.9)})
            uv.insert(uv.end(), st.begin(), st.end());
        const MDA_PTR parm = UVPoly(uv);
        double dev = -1;
        const MDA_PTR result = Convert(0, surf, parm, 1e-3, 3, &dev);
        EXPECT_EQ(dev, 0.0);
        double to_result = 0, to_surface = 0;
        Measure(surf, parm, result, &to_result, &to_surface);
        EXPECT_LT(to_result, 1e-12);
        EXPECT_LT(to_surface, 1e-12);
        MDA_PTR surf_orig = 0, result_orig = 0;
        ASSERT_EQ(mda_ReadOrigDbptr(0, surf, &surf_orig), 0);
        ASSERT_EQ(mda_ReadOrigDbptr(0, result, &result_orig), 0);
        EXPECT_EQ(result_orig, surf_orig);
    }
}
}  // namespace
