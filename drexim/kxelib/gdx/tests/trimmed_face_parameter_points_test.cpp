// The parameter points a trimmed face gives back belong to the face's own surface: the surface,
// evaluated at each of them, gives the model point stored beside it, though the face is
// tessellated on a copy of the surface bounded to its loops.
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "kxelib/gdx/gdx_cbs.h"
#include "kxelib/gdx/gdx_surfconv.h"
#include "kxelib/gdx/tests/cbs_fixture.h"

namespace {
using P3 = std::array<double, 3>;

class TrimmedFaceParameterPoints : public CbsFixture, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        CbsFixture::SetUp();
        Push(2, 0.001);
        ASSERT_EQ(gdx_SetLinearApproxFacets(GetParam()), 0);
        if (GetParam() == 0) {
            ASSERT_EQ(gdx_SetLinearApproxMesh(5, 5), 0);
        }
        ASSERT_EQ(gdx_SetLinearApproxWarnings(0), 0);
    }
    MDA_PTR LoopOf(MDA_PTR surf, const std::vector<MDA_PTR>& curves) {
        std::vector<gdx_edge_use> uses;
        for (const MDA_PTR c : curves) uses.push_back({1, Edge(EdgeCurve(c, {surf}, {0}), 1)});
        return Loop(uses);
    }
    static KXX_CODE Tessellate(MDA_PTR face) {
        gdx_ResetApprox();
        gdx_SetLinearApproxPointType(GDX_APPROX_POINTS_PARMS);
        return gdx_ApproxSurface(0, face);
    }
    // Largest distance between a stored point and the surface at its parameter point: a fraction
    // of the surface's range, or its own parameter where it has no bounds.
    static double WorstOffSurface(MDA_PTR surf) {
        const gdx_approx_data* ws = gdx__ApproxData;
        EXPECT_TRUE(ws->parm_points.present());
        EXPECT_GE(ws->num_of_pnts, 4);
        double b[4];
        EXPECT_EQ(gdx_GetSurfPBounds(0, surf, b), 0);
        double worst = 0.0;
        for (int i = 0; i < ws->num_of_pnts; ++i) {
            P3 s{};
            double uv[2] = {ws->parm(i)[0], ws->parm(i)[1]};
            for (int k = 0; k < 2; ++k) {
                const double lo = b[2 * k], hi = b[2 * k + 1];
                if (!std::isfinite(hi - lo)) continue;
                // Given back wrapped into the surface's period, as the results are.
                double& t = uv[k];
                t = t < 0.0 ? t + 1.0 : t > 1.0 ? t - 1.0 : t;
                t = lo + t * (hi - lo);
            }
            EXPECT_EQ(gdx_EvalSurfacePnt(0, surf, uv[0], uv[1], s.data()), 0);
            const double* p = ws->point(i);
            worst = std::max(worst, std::hypot(s[0] - p[0], s[1] - p[1], s[2] - p[2]));
        }
        return worst;
    }
};

TEST_P(TrimmedFaceParameterPoints, PlaneFaceInsideItsRectangle) {
    const MDA_PTR plane = Plane(10, 10);
    const MDA_PTR outer = LoopOf(plane, {Poly({2, 3, 1, 6, 3, 1, 6, 5, 1, 2, 5, 1, 2, 3, 1})});
    const MDA_PTR face = Face(plane, 1, {{1, outer}});
    ASSERT_EQ(Tessellate(face), 0);
    EXPECT_LT(WorstOffSurface(plane), 1e-9);
}

TEST_P(TrimmedFaceParameterPoints, CylinderBandBetweenTwoCircles) {
    // The band from height 0.5 to 2.5 of a cylinder 3 high.
    const MDA_PTR cyl = Cylinder(2.0, 3.0);
    const auto ring = [&](double z, double zdir) {
        const std::array<double, 12> f{1, 0, 0, 0, 0, zdir, 0, 0, 0, 0, zdir, z};
        return LoopOf(cyl, {PlacedArc(2.0, 0, 2 * std::numbers::pi, f.data())});
    };
    const MDA_PTR face = Face(cyl, 1, {{1, ring(0.5, 1.0)}, {1, ring(2.5, -1.0)}});
    ASSERT_EQ(Tessellate(face), 0);
    EXPECT_LT(WorstOffSurface(cyl), 1e-9);
}

TEST_P(TrimmedFaceParameterPoints, SphereCapAcrossTheSeam) {
    // A cap about a point of the seam: the copy's sphere is turned to take the seam off it. The
    // sphere's exact NURBS form is turned as well, its parameters moved unevenly: its points are
    // found on the surface by a projection, to its convergence.
    const double R = 2.0, al = 25 * std::numbers::pi / 180;
    const MDA_PTR analytic = Sphere(R);  // centre (1, 2, 3), seam towards +x
    GDX_OUT nurbs{};
    ASSERT_EQ(
        gdx_ConvertSurfaceToNurbSurf(GDX_CONVERT_ENTER, analytic, model_, 1e-7, 0, 0, 10, &nurbs),
        0);
    const struct {
        MDA_PTR sphere;
        double tol;
    } cases[] = {{analytic, 1e-9}, {nurbs.db_ptr, 1e-7}};
    for (const auto& k : cases)
        for (const double at : {0.0, 10 * std::numbers::pi / 180}) {
            const double h = R * std::cos(al), c = std::cos(at), s = std::sin(at);
            // The circle about the direction at angle at from +x, counter-clockwise seen from
            // outside.
            const std::array<double, 12> f{0, s, c, 1 + h * c, 0, -c, s, 2 + h * s, 1, 0, 0, 3};
            const MDA_PTR loop =
                LoopOf(k.sphere, {PlacedArc(R * std::sin(al), 0, 2 * std::numbers::pi, f.data())});
            ASSERT_EQ(Tessellate(Face(k.sphere, 1, {{1, loop}})), 0);
            EXPECT_LT(WorstOffSurface(k.sphere), k.tol) << at;
        }
}

// A surface without bounds is tessellated on a copy bounded to the loops; its unbounded
// directions have no fractions, and give the points in the surface's own parameters.
TEST_P(TrimmedFaceParameterPoints, SurfacesWithoutBounds) {
    const MDA_PTR plane = Plane(-1, -1);
    const MDA_PTR outer = LoopOf(plane, {Poly({2, 3, 1, 6, 3, 1, 6, 5, 1, 2, 5, 1, 2, 3, 1})});
    ASSERT_EQ(Tessellate(Face(plane, 1, {{1, outer}})), 0);
    EXPECT_LT(WorstOffSurface(plane), 1e-9);
    const MDA_PTR cyl = Cylinder(2.0, -1.0);
    const auto ring = [&](double z, double zdir) {
        const std::array<double, 12> f{1, 0, 0, 0, 0, zdir, 0, 0, 0, 0, zdir, z};
        return LoopOf(cyl, {PlacedArc(2.0, 0, 2 * std::numbers::pi, f.data())});
    };
    ASSERT_EQ(Tessellate(Face(cyl, 1, {{1, ring(0.5, 1.0)}, {1, ring(2.5, -1.0)}})), 0);
    EXPECT_LT(WorstOffSurface(cyl), 1e-9);
}

// Given back in the surface's own range, the unbounded directions keep their own parameters.
TEST_P(TrimmedFaceParameterPoints, ResultOfAPlaneWithoutBounds) {
    const MDA_PTR plane = Plane(-1, -1);
    const MDA_PTR outer = LoopOf(plane, {Poly({2, 3, 1, 6, 3, 1, 6, 5, 1, 2, 5, 1, 2, 3, 1})});
    gdx_approx_params p{};
    p.parm_flag = 1, p.facets = GetParam(), p.warnings = 0;
    MDA_PTR cbs = 0;
    ASSERT_EQ(gdx_FaceToCBS(0, Face(plane, 1, {{1, outer}}), 1, &cbs), 0);
    int count = 0;
    GDX_OUT* list = nullptr;
    ASSERT_EQ(gdx_LinearApproxEntity(GDX_LINAPPROX_ENTER, &p, cbs, model_, &count, &list), 0);
    ASSERT_EQ(count, 1);
    const MDA_PTR result = list[0].db_ptr;
    std::free(list);
    // Each (u, v) with its model point; the surface evaluated at one gives the other.
    std::vector<std::array<double, 5>> pts;
    if (GetParam() == 1) {
        With<gdx_facet_shell>(result, [&](gdx_facet_shell* fs) {
            ASSERT_NE(fs->facet_parms, nullptr);
            for (int i = 0; i < fs->num_facet_points; ++i) {
                const double* x = fs->facet_points + 3 * i;
                const double* uv = fs->facet_parms + 2 * i;
                pts.push_back({uv[0], uv[1], x[0], x[1], x[2]});
            }
        });
    } else {
        With<gdx_curve_mesh>(result, [&](gdx_curve_mesh* m) {
            ASSERT_NE(m->parm_curves, nullptr);
            for (int c = 0; c < m->num_surf_curves; ++c)
                With<gdx_polyline>(m->curves[c], [&](gdx_polyline* pl) {
                    With<gdx_polyline>(m->parm_curves[c], [&](gdx_polyline* uv) {
                        ASSERT_EQ(uv->num_of_pnts, pl->num_of_pnts);
                        for (int i = 0; i < pl->num_of_pnts; ++i)
                            pts.push_back({uv->points[3 * i], uv->points[3 * i + 1],
                                           pl->points[3 * i], pl->points[3 * i + 1],
                                           pl->points[3 * i + 2]});
                    });
                });
        });
    }
    ASSERT_GE(pts.size(), 4u);
    double worst = 0.0;
    for (const auto& q : pts) {
        P3 s{};
        ASSERT_EQ(gdx_EvalSurfacePnt(0, plane, q[0], q[1], s.data()), 0);
        worst = std::max(worst, std::hypot(s[0] - q[2], s[1] - q[3], s[2] - q[4]));
    }
    EXPECT_LT(worst, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(MeshAndFacets, TrimmedFaceParameterPoints, ::testing::Values(0, 1));
}  // namespace
