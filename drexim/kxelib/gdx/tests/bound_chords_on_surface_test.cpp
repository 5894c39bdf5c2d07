// The bounds of a trimmed face, gathered into parameter loops for its facets, hold to the
// surface: each chord between two loop points lies within the chord tolerance of the surface
// curve the parameter chord between them maps to.
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "kxelib/gdx/gdx_cbs.h"
#include "kxelib/gdx/tests/parm_loop_fixture.h"

namespace {
using P3 = std::array<double, 3>;

class BoundChordsOnSurface : public CbsFixture {};

// A straight run may not merge a point that lies on the joined chord but away from the place its
// (u, v) takes there: the first chord after the rectangle's last corner did, and strayed from
// the surface by 4.5 times the tolerance at 0.01 and 13 times at 0.001.
TEST_F(BoundChordsOnSurface, RectangleAndCircleOnAWavySurface) {
    for (const double tol : {1e-2, 1e-3}) {
        SCOPED_TRACE(tol);
        Push(2, tol);
        const MDA_PTR s = Wavy(false);
        // Each edge by its parameter curve; its model curve, surface points along it, stands by.
        const auto parm_edge = [&](MDA_PTR parm) {
            std::vector<double> xyz;
            for (int i = 0; i <= 400; ++i) {
                const P3 uv = CurvePoint(parm, i / 400.0);
                double p[3];
                EXPECT_EQ(gdx_EvalSurfacePnt(0, s, uv[0], uv[1], p), 0);
                xyz.insert(xyz.end(), p, p + 3);
            }
            return Loop({{1, Edge(EdgeCurve(Poly(xyz), {s}, {parm}, 0), 1)}});
        };
        const MDA_PTR rect =
            Poly({0.1, 1.2, 0, 0.9, 1.2, 0, 0.9, 2.8, 0, 0.1, 2.8, 0, 0.1, 1.2, 0});
        const std::array<double, 12> f{1, 0, 0, 0.5, 0, -1, 0, 2.0, 0, 0, -1, 0};
        const MDA_PTR circle = PlacedArc(0.3, 0, 2 * std::numbers::pi, f.data());
        const MDA_PTR face = Face(s, 1, {{1, parm_edge(rect)}, {1, parm_edge(circle)}});
        MDA_PTR cbs = 0;
        ASSERT_EQ(gdx_FaceToCBS(0, face, 1, &cbs), 0);
        GdxParmLoopSet set;
        double deviation = 0.0;
        With<gdx_curve_bounded_surf>(
            cbs, [&](gdx_curve_bounded_surf* e) { ASSERT_EQ(set.build(e, &deviation), 0); });
        double worst = 0.0;
        for (int l = 0; l < set.num_loops; ++l)
            for (std::int64_t i = set.start(l); i + 1 < set.start(l) + set.counts[l]; ++i)
                for (const double t : {0.25, 0.5, 0.75}) {
                    const double* a = set.uv + 2 * i;
                    const double* A = set.xyz + 3 * i;
                    P3 p{}, c{};
                    ASSERT_EQ(gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, s, a[0] + t * (a[2] - a[0]),
                                                 a[1] + t * (a[3] - a[1]), p.data()),
                              0);
                    for (int k = 0; k < 3; ++k) c[k] = A[k] + t * (A[3 + k] - A[k]);
                    worst = std::max(worst, std::hypot(p[0] - c[0], p[1] - c[1], p[2] - c[2]));
                }
        EXPECT_LE(worst, tol);
        gdx__FreeApprox();
    }
}
}  // namespace
