// NURBS surface records whose knot counts do not match their nets, and insertion values that are
// not numbers, are refused by the knot routines before any array is read.
#include <cmath>
#include <limits>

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

TEST_F(SurfaceMalformedNurbsTest, KnotCountsNotMatchingTheNetRefused) {
    // Each record is Wavy with one count disturbed.
    const struct {
        const char* name;
        int du_knots, dv_knots, du_pts, dv_pts, du_deg;
    } cases[] = {
        {"too few u knots", -2, 0, 0, 0, 0},
        {"too few v knots", 0, -3, 0, 0, 0},
        {"too many u points", 0, 0, 3, 0, 0},
        {"too many v points", 0, 0, 0, 4, 0},
        {"negative u degree", 0, 0, 0, 0, -3},
        {"u degree beyond the knots", 0, 0, 0, 0, 5},
        // Counts that agree but leave no span.
        {"fewer u points than the order", -2, 0, -2, 0, 0},
    };
    for (const auto& c : cases) {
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
}  // namespace

