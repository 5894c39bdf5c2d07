// The linear approximation entry given a chord tolerance it refuses: the workspace keeps its
// default and the model's point tolerance is neither lowered below zero nor left changed.
#include <cstdlib>
#include <functional>
#include <string>

#include "kxelib/gdx/tests/tessellation_fixture.h"

namespace {
class ApproxEntityBadParams : public TessellationTest {
  protected:
    // The points of the curve's polyline under the tolerance, or empty on failure.
    std::vector<double> Polyline(MDA_PTR curve, double tolerance, KXX_CODE* rc) {
        gdx_approx_params p{};
        EXPECT_EQ(gdx_InitApproxParams(0, &p), 0);
        p.tolerance = tolerance;
        int count = 0;
        GDX_OUT* list = nullptr;
        *rc = gdx_LinearApproxEntity(0, &p, curve, model_, &count, &list);
        std::vector<double> pts;
        if (*rc == 0 && count == 1) {
            const auto* line = static_cast<const gdx_polyline*>(list[0].entity);
            EXPECT_EQ(line->hdr.TF, GDX_POLYLINE_TF);
            pts.assign(line->points, line->points + 3 * line->num_of_pnts);
            gdx_FreeEntity(0, list[0].entity);
        }
        std::free(list);
        return pts;
    }
};

// A negative tolerance is refused like 0 and gives the default's polyline: the gap between the
// spline's pieces, ten times the point tolerance, is still bridged.
TEST_F(ApproxEntityBadParams, NegativeToleranceActsAsTheDefault) {
    const double point_tol = gdx_Tol(MODEL_SPACE_PNT_TOL);
    const MDA_PTR gapped = Spline(1, {0, 1, 2}, {{0, 1, 0, 0, 0, 0}, {1, 1, 0.01, 0, 0, 0}});
    KXX_CODE rc_default = -1, rc_negative = -1;
    const std::vector<double> want = Polyline(gapped, 0.0, &rc_default);
    ASSERT_EQ(rc_default, 0);
    ASSERT_EQ(want.size(), 3u * 4);  // both ends of each piece
    for (const double tolerance : {-1e-3, -50.0}) {
        SCOPED_TRACE(tolerance);
        EXPECT_EQ(Polyline(gapped, tolerance, &rc_negative), want);
        EXPECT_EQ(rc_negative, 0);
        EXPECT_EQ(gdx_Tol(MODEL_SPACE_PNT_TOL), point_tol);
    }
}
}  // namespace

namespace {
// NURBS records whose counts disagree are refused before their arrays are read, for every method
// and both surface layouts; the caller's workspace is current again.
TEST_F(ApproxEntityBadParams, NurbsWhoseCountsDisagreeAreRefused) {
    const struct {
        const char* what;
        std::function<MDA_PTR()> make;
    } cases[] = {
        {"curve with more poles than its knots allow",
         [&] {
             const MDA_PTR c = Nurbs(2, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 1, 1, 0, 1, 2, 0, 0, 1});
             With<gdx_nurb_curve>(c, [](gdx_nurb_curve* r) { r->num_of_ctrl_pts = 60; });
             return c;
         }},
        {"curve with a degree beyond its knots",
         [&] {
             const MDA_PTR c = Nurbs(2, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 1, 1, 0, 1, 2, 0, 0, 1});
             With<gdx_nurb_curve>(c, [](gdx_nurb_curve* r) { r->degree = 9, r->order = 10; });
             return c;
         }},
        {"surface with more rows than its knots allow",
         [&] {
             const MDA_PTR s = Wavy(false);
             With<gdx_nurb_surf>(s, [](gdx_nurb_surf* r) { r->num_of_v_ctrl_pts = 50; });
             return s;
         }},
    };
    gdx_approx_data* caller = Push(GDX_APPROX_CHORD, 1e-3);
    for (const auto& c : cases)
        for (const int method : {0, 2, 3})
            for (const int facets : {0, 1}) {
                SCOPED_TRACE(std::string(c.what) + " method " + std::to_string(method) +
                             (facets ? " facets" : ""));
                gdx_approx_params p{};
                ASSERT_EQ(gdx_InitApproxParams(0, &p), 0);
                p.method = method, p.facets = facets;
                int count = -1;
                GDX_OUT* list = nullptr;
                EXPECT_EQ(gdx_LinearApproxEntity(0, &p, c.make(), model_, &count, &list),
                          GDX_BADDATA);
                EXPECT_EQ(count, 0);
                EXPECT_EQ(list, nullptr);
                EXPECT_EQ(gdx__ApproxData, caller);
            }
}
}  // namespace
