// Offset surfaces through the conversion of any bounded surface to NURBS: the base, of any kind,
// becomes a NURBS form, is offset by the distance, and the result stands for the offset surface.
#include <cmath>

#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfconv.h"
#include "kxelib/gdx/tests/surface_fixture.h"
#include "kxelib/mth/mth.h"

namespace {

class OffsetSurfaceEntry : public SurfaceFixture {
  protected:
    // The surface in memory that a conversion without GDX_CONVERT_ENTER hands out.
    GdxSurfPtr Convert(int options, MDA_PTR s, int u_degree = 3, int v_degree = 3) {
        GDX_OUT out{};
        EXPECT_EQ(gdx_ConvertSurfaceToNurbSurf(options, s, model_, 1e-6, u_degree, v_degree, 10,
                                               &out),
                  0);
        return GdxSurfPtr(static_cast<gdx_nurb_surf*>(out.entity));
    }
    // The largest departure of a dense grid of the result's points from the distance `radius`
    // from the point c (axis == nullptr) or from the z axis.
    static double RadiusError(const gdx_nurb_surf* s, const double* c, double radius, bool axis) {
        double worst = 0;
        for (int i = 0; i <= 40; ++i)
            for (int j = 0; j <= 40; ++j) {
                double p[3];
                EXPECT_EQ(gdx_EvalNurbSurfPnt(GDX_EVAL_NORMALISED, s, i / 40.0, j / 40.0, p), 0);
                double d[3] = {p[0] - c[0], p[1] - c[1], axis ? 0.0 : p[2] - c[2]};
                worst = std::max(worst, std::fabs(mth_GetVectorMag(3, d) - radius));
            }
        return worst;
    }
};


TEST_F(OffsetSurfaceEntry, AnalyticBasesAreOffsetOnTheirNormalSide) {
    // The side of the normal is read from the offset surface's own evaluator.
    const MDA_PTR cylinder = Cylinder(10, 4), sphere = Sphere(3);
    struct Case {
        MDA_PTR base;
        double distance;
        bool axis;
        double centre[3];
        double base_radius;
    } cases[] = {{cylinder, 2, true, {0, 0, 0}, 10},
                 {cylinder, -1.5, true, {0, 0, 0}, 10},
                 {sphere, 0.75, false, {1, 2, 3}, 3}};
    for (const Case& c : cases) {
        const MDA_PTR offset = OffsetSurf(c.base, c.distance);
        double p[3];
        ASSERT_EQ(gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, offset, 0.3, 0.4, p), 0);
        double d[3] = {p[0] - c.centre[0], p[1] - c.centre[1], c.axis ? 0.0 : p[2] - c.centre[2]};
        const double expected = mth_GetVectorMag(3, d);
        ASSERT_NEAR(std::fabs(expected - c.base_radius), std::fabs(c.distance), 1e-12);
        const GdxSurfPtr r = Convert(0, offset);
        ASSERT_TRUE(r);
        EXPECT_LT(RadiusError(r.get(), c.centre, expected, c.axis), 1e-9) << c.distance;
    }
}

TEST_F(OffsetSurfaceEntry, OffsetOfAnOffsetAddsTheDistancesAndStandsForTheOuterSurface) {
    const MDA_PTR inner = OffsetSurf(Sphere(3), 1.0), outer = OffsetSurf(inner, 0.5);
    const double centre[3] = {1, 2, 3};
    double p[3];
    ASSERT_EQ(gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, outer, 0.5, 0.5, p), 0);
    const double expected = mth_GetDistance(3, p, centre);
    ASSERT_NEAR(std::fabs(expected - 3), 1.5, 1e-12);
    GDX_OUT out{};
    ASSERT_EQ(gdx_ConvertSurfaceToNurbSurf(GDX_CONVERT_ENTER, outer, model_, 1e-6, 3, 3, 10, &out), 0);
    MDA_PTR orig = 0;
    ASSERT_EQ(mda_ReadOrigDbptr(0, out.db_ptr, &orig), 0);
    EXPECT_EQ(orig, outer);
    {
        const LockedSurf r(out.db_ptr);
        EXPECT_LT(RadiusError(r.surf(), centre, expected, false), 1e-9);
    }
    EXPECT_EQ(gdx_DeleteEntity(0, out.db_ptr), 0);
}

TEST_F(OffsetSurfaceEntry, BaseDegreesOptionFitsAtTheDegreesOfTheBase) {
    // One smooth bicubic-by-quadratic span: its offset is fitted, not exact.
    std::vector<double> net;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 4; ++i)
            net.insert(net.end(), {double(i), double(j), 0.3 * std::sin(i + 0.7 * j), 1});
    const MDA_PTR base = NurbSurf(3, 2, {0, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 0, 1, 1, 1}, 4, 3, net,
                                  false);
    const MDA_PTR offset = OffsetSurf(base, 0.2);
    const GdxSurfPtr own = Convert(GDX_CONVERT_BASE_DEGREES, offset, 5, 5);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->u_degree, 3);
    EXPECT_EQ(own->v_degree, 2);
    const GdxSurfPtr asked = Convert(0, offset, 4, 4);
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->u_degree, 4);
    EXPECT_EQ(asked->v_degree, 4);
}

TEST_F(OffsetSurfaceEntry, TargetModelWithoutTheGeometryDictionaryIsRefused) {
    const MDA_PTR offset = OffsetSurf(Cylinder(10, 4), 1);
    GDX_OUT out{};
    EXPECT_EQ(gdx_ConvertSurfaceToNurbSurf(0, offset, 63, 1e-6, 3, 3, 10, &out), GDX_INVALIDMODEL);
}

}  // namespace
