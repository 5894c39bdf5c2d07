// NURBS surface records whose knot counts do not match their nets, and insertion values that are
// not numbers, are refused by the knot routines before any array is read; the pole test, the
// reversal and the reparametrisation leave such records alone.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "kxelib/gdx/tests/surface_fixture.h"

namespace {
using SurfaceMalformedNurbsTest = SurfaceFixture;

TEST_F(SurfaceMalformedNurbsTest, InsertionOfNonNumberRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const int options : {0, 8}) {
        SCOPED_TRACE(options);
        const MDA_PTR surf = Wavy(false);
        LockedSurf s(surf);
        const int nu = s.surf()->num_of_u_knots, nv = s.surf()->num_of_v_knots;
        int mult = -1;
        EXPECT_EQ(gdx_InsertKnotSurface(options, s.surf(), nan, 1, &mult), GDX_PARMOUTOFRANGE);
        EXPECT_EQ(s.surf()->num_of_u_knots, nu);
        EXPECT_EQ(s.surf()->num_of_v_knots, nv);
    }
}

// Records with one count disturbed.
const struct {
    const char* name;
    int du_knots, dv_knots, du_pts, dv_pts, du_deg;
} kDisturbed[] = {
    {"too few u knots", -2, 0, 0, 0, 0},
    {"too few v knots", 0, -3, 0, 0, 0},
    {"too many u points", 0, 0, 3, 0, 0},
    {"too many v points", 0, 0, 0, 4, 0},
    {"negative u degree", 0, 0, 0, 0, -3},
    {"u degree beyond the knots", 0, 0, 0, 0, 5},
    // Counts that agree but leave no span.
    {"fewer u points than the order", -2, 0, -2, 0, 0},
};

TEST_F(SurfaceMalformedNurbsTest, KnotCountsNotMatchingTheNetRefused) {
    // Each record is Wavy with one count disturbed.
    for (const auto& c : kDisturbed) {
        SCOPED_TRACE(c.name);
        for (int routine = 0; routine < 6; ++routine) {
            SCOPED_TRACE(routine);
            const MDA_PTR surf = Wavy(false);
            LockedSurf s(surf);
            gdx_nurb_surf* r = s.surf();
            const gdx_nurb_surf keep = *r;
            r->num_of_u_knots += c.du_knots, r->num_of_v_knots += c.dv_knots;
            r->num_of_u_ctrl_pts += c.du_pts, r->num_of_v_ctrl_pts += c.dv_pts;
            r->u_degree += c.du_deg, r->u_order += c.du_deg;
            int out = -1;
            KXX_CODE rc = 0;
            GDX_OUT got{};
            switch (routine) {
                case 0: rc = gdx_InsertKnotSurface(8, r, 0.7, 1, &out); break;
                case 1: rc = gdx_InsertKnotSurface(0, r, 1.7, 1, &out); break;
                case 2: rc = gdx_ForceCleanEndKnotsNurbSurf(0, r, &out); break;
                case 3: rc = gdx_RemoveMultKnotsSurface(0, r, &out); break;
                case 4: rc = gdx_ExtractNurbIsoCurve(GDX_ISO_U_FIXED, r, 0, 0.5, &got); break;
                case 5: rc = gdx_DiscontToContNurbSurf(0, r); break;
            }
            EXPECT_EQ(rc, GDX_BADDATA);
            // Restore so that the entity frees what it owns.
            r->num_of_u_knots = keep.num_of_u_knots, r->num_of_v_knots = keep.num_of_v_knots;
            r->num_of_u_ctrl_pts = keep.num_of_u_ctrl_pts, r->num_of_v_ctrl_pts = keep.num_of_v_ctrl_pts;
            r->u_degree = keep.u_degree, r->u_order = keep.u_order;
        }
    }
}

// Records whose counts disagree with their arrays: the pole test, the reversal and the
// reparametrisation touch nothing (a reversal turns lines round in place and would write past).
TEST_F(SurfaceMalformedNurbsTest, PolesReversalAndReparametrisationLeaveThemAlone) {
    // Rational, 4 x 5 points (x, y, z, w), the edge v = v0 collapsed to one point: a pole when
    // well formed.
    std::vector<double> net;
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 4; ++i) {
            const double w = 1.0 + 0.3 * ((i * 7 + j * 3) % 4);
            const double x = j == 0 ? 1.5 : i, y = j == 0 ? 0.0 : j + 0.2 * i;
            const double z = j == 0 ? 0.5 : std::sin(i + 2.0 * j);
            net.insert(net.end(), {x, y, z, w});
        }
    const std::vector<double> uk = {0, 0, 0, 0.4, 1, 1, 1}, vk = {1, 1, 1, 1, 2.5, 3, 3, 3, 3};
    for (const auto& c : kDisturbed)
        for (int routine = 0; routine < 4; ++routine) {
            SCOPED_TRACE(std::string(c.name) + ", routine " + std::to_string(routine));
            const MDA_PTR surf = NurbSurf(2, 3, uk, vk, 4, 5, net, true);
            LockedSurf s(surf);
            gdx_nurb_surf* r = s.surf();
            int flags = -1;
            ASSERT_EQ(gdx__GetSurfPoles(0, r, &flags), 0);
            ASSERT_EQ(flags, 1);
            const gdx_nurb_surf keep = *r;
            std::vector<double> rows;
            for (int j = 0; j < 5; ++j) rows.insert(rows.end(), r->ctrl_pts[j], r->ctrl_pts[j] + 16);
            r->num_of_u_knots += c.du_knots, r->num_of_v_knots += c.dv_knots;
            r->num_of_u_ctrl_pts += c.du_pts, r->num_of_v_ctrl_pts += c.dv_pts;
            r->u_degree += c.du_deg, r->u_order += c.du_deg;
            switch (routine) {
                case 0:
                    EXPECT_EQ(gdx__GetSurfPoles(0, r, &flags), 0);
                    EXPECT_EQ(flags, 0);
                    break;
                case 1: EXPECT_EQ(gdx__ReverseNurbSurf(GDX_REVERSE_U, r), GDX_BADDATA); break;
                case 2: EXPECT_EQ(gdx__ReverseNurbSurf(GDX_REVERSE_V, r), GDX_BADDATA); break;
                case 3: EXPECT_EQ(gdx_ReparmNurbSurf(0, r, 0, 1, 0, 1), GDX_BADDATA); break;
            }
            // Restore the counts so that the entity frees what it owns; nothing else changed.
            r->num_of_u_knots = keep.num_of_u_knots, r->num_of_v_knots = keep.num_of_v_knots;
            r->num_of_u_ctrl_pts = keep.num_of_u_ctrl_pts;
            r->num_of_v_ctrl_pts = keep.num_of_v_ctrl_pts;
            r->u_degree = keep.u_degree, r->u_order = keep.u_order;
            EXPECT_EQ(std::vector<double>(r->u_knots, r->u_knots + 7), uk);
            EXPECT_EQ(std::vector<double>(r->v_knots, r->v_knots + 9), vk);
            EXPECT_EQ(r->u_bounds[0], 0.0);
            EXPECT_EQ(r->v_bounds[1], 3.0);
            for (int j = 0; j < 5; ++j)
                EXPECT_EQ(std::vector<double>(r->ctrl_pts[j], r->ctrl_pts[j] + 16),
                          std::vector<double>(rows.begin() + 16 * j, rows.begin() + 16 * j + 16));
        }
}
}  // namespace
