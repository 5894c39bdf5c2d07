// Parameter loops of tube faces whose hole crosses or touches the seam, as the trimmed-face
// tessellation prepares them: every loop point lies on the surface at its parameter point and
// every step follows the model curve, none jumping a turn round the tube.
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "kxelib/gdx/gdx_cbs.h"
#include "kxelib/gdx/tests/parm_loop_fixture.h"

namespace {
using P3 = std::array<double, 3>;
constexpr double kTolLoopsOfHolesAcrossTheSeam = 0.001;
constexpr double kR = 2.0, kHLoopsOfHolesAcrossTheSeam = 3.0;

class LoopsOfHolesAcrossTheSeam : public CbsFixture {
  protected:
    void SetUp() override {
        CbsFixture::SetUp();
        Push(2, kTolLoopsOfHolesAcrossTheSeam);
    }
    MDA_PTR ModelEdge(MDA_PTR curve) { return EdgeCurve(curve, {cyl_}, {0}); }
    MDA_PTR LoopOf(const std::vector<MDA_PTR>& edge_curves) {
        std::vector<gdx_edge_use> uses;
        for (const MDA_PTR ec : edge_curves) uses.push_back({1, Edge(ec, 1)});
        return Loop(uses);
    }
    // An arc of the tube at height z from angle t on, counter-clockwise seen from above or not.
    MDA_PTR ArcEdge(double z, double t, double sweep, bool ccw) {
        const double zx = ccw ? 1.0 : -1.0, c = std::cos(t), s = std::sin(t);
        double y[3];
        const double x[3] = {c, s, 0}, zz[3] = {0, 0, zx};
        mth_CrossVector(zz, x, y);
        const double frame[12] = {c, y[0], 0, 0, s, y[1], 0, 0, 0, y[2], zx, z};
        return ModelEdge(PlacedArc(kR, 0, sweep, frame));
    }
    // The tube between its end circles with the hole of angles a0 to a1 and heights z0 to z1,
    // clockwise seen from outside.
    MDA_PTR Tube(double a0, double a1, double z0, double z1) {
        cyl_ = Cylinder(kR, kHLoopsOfHolesAcrossTheSeam);
        const auto at = [](double t, double z) { return P3{kR * std::cos(t), kR * std::sin(t), z}; };
        const auto line = [&](P3 p, P3 q) {
            return ModelEdge(Poly({p[0], p[1], p[2], q[0], q[1], q[2]}));
        };
        return Face(cyl_, 1, {{1, LoopOf({ArcEdge(0, 0, 2 * std::numbers::pi, true)})},
                              {1, LoopOf({ArcEdge(kHLoopsOfHolesAcrossTheSeam, 0, 2 * std::numbers::pi, false)})},
                              {1, LoopOf({line(at(a0, z0), at(a0, z1)), ArcEdge(z1, a0, a1 - a0, true),
                                          line(at(a1, z1), at(a1, z0)),
                                          ArcEdge(z0, a1, a1 - a0, false)})}});
    }
    // The curve-bounded surfaces the tessellation of a face works on: its own, bounded, with its
    // parameter curves, or the surfaces its loops are closed into along the seam.
    std::vector<MDA_PTR> Prepared(MDA_PTR face) {
        MDA_PTR cbs = 0;
        EXPECT_EQ(gdx_FaceToCBS(0, face, 1, &cbs), 0);
        int status = 0;
        EXPECT_EQ(gdx_CBSBoundSurf(0, cbs, &status), 0);
        EXPECT_EQ(gdx_CBSGenerateParmCurves(GDX_CLEAR_MOD_PREF, kTolLoopsOfHolesAcrossTheSeam, 10, 3, cbs), 0);
        int closed = 1;
        EXPECT_EQ(gdx_CBSImproveModelCECCont(1, &cbs, &closed), 0);
        EXPECT_EQ(closed, 1);
        MDA_PTR* pieces = nullptr;
        std::int32_t count = 0;
        EXPECT_EQ(gdx_CBSRemoveSeamCrossing(0, cbs, kTolLoopsOfHolesAcrossTheSeam, 10, 3, &status, &pieces, &count), 0);
        std::vector<MDA_PTR> out(pieces, pieces + count);
        std::free(pieces);
        if (out.empty()) out.push_back(cbs);
        for (const MDA_PTR e : out) EXPECT_EQ(gdx__CBSChangeModPrefFlag(0, 0, e), 0);
        return out;
    }
    static double Base(double t) { return t > 1.0 ? t - 1.0 : t; }
    MDA_PTR cyl_ = 0;
};

TEST_F(LoopsOfHolesAcrossTheSeam, EveryStepFollowsTheModelCurve) {
    const struct {
        const char* what;
        double a0, a1, z0, z1;
    } cases[] = {
        {"across the seam, evenly", -std::numbers::pi / 6, std::numbers::pi / 6, 1, 2},
        {"across the seam, its left side at 0.92 of a turn", -0.503, 0.3, 1, 2},
        {"across the seam, tall", -0.503, 0.2, 0.5, 2.5},
        {"across the seam, given a turn on", 2 * std::numbers::pi - 0.3, 2 * std::numbers::pi + 0.9, 1, 2},
        {"touching the seam from after it", 0, 0.8, 1, 2},
        {"touching the seam from before it", -0.8, 0, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int points = 0;
        for (const MDA_PTR e : Prepared(Tube(c.a0, c.a1, c.z0, c.z1))) {
            GdxLock lock;
            ASSERT_EQ(lock.lock(0, e), 0);
            const auto* cbs = lock.as<const gdx_curve_bounded_surf>();
            GdxParmLoopSet set;
            double deviation = 0.0;
            ASSERT_EQ(set.build(cbs, &deviation), 0);
            for (int l = 0; l < set.num_loops; ++l) {
                const int b = int(set.start(l)), n = set.counts[l];
                for (int i = b; i < b + n; ++i) {
                    const double* uv = set.uv + 2 * i;
                    const double* p = set.xyz + 3 * i;
                    double q[3];
                    ASSERT_EQ(gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, cbs->surf, Base(uv[0]),
                                                 Base(uv[1]), q),
                              0);
                    EXPECT_LE(mth_GetDistance(3, q, p), 1e-9) << "loop " << l << " point " << i - b;
                    if (i + 1 == b + n) continue;
                    // The surface at the middle of the parameter step lies on the chord within
                    // the chord tolerance: a step that jumps a turn lands across the tube.
                    double m[3];
                    ASSERT_EQ(gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, cbs->surf,
                                                 Base(0.5 * (uv[0] + uv[2])),
                                                 Base(0.5 * (uv[1] + uv[3])), m),
                              0);
                    EXPECT_LE(SegmentDistance(p, p + 3, m), kTolLoopsOfHolesAcrossTheSeam)
                        << "loop " << l << " step " << i - b << ": (" << uv[0] << ", " << uv[1]
                        << ") to (" << uv[2] << ", " << uv[3] << ")";
                }
                points += n;
            }
        }
        EXPECT_GT(points, 200);
    }
}
}  // namespace
