// Allocation failures in the second half of the geometry routines, the entity store, the
// constructors and the other modules, and failed store calls in routines that replace the arrays
// of a surface.
#include <vector>

#include "kxelib/gdx/gdx_messages.h"
#include "kxelib/gdx/gdx_surface.h"
#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/mda/mda_dbg.h"
#include "kxelib/tests/allocation_failure.h"

namespace {

// Everything a knot routine may change, to compare before and after.
struct SurfaceState {
    std::vector<int> counts;
    std::vector<double> values;
    explicit SurfaceState(const gdx_nurb_surf* s)
        : counts{s->num_of_u_knots, s->num_of_v_knots, s->num_of_u_ctrl_pts, s->num_of_v_ctrl_pts,
                 s->u_coords},
          values(s->u_knots, s->u_knots + s->num_of_u_knots) {
        values.insert(values.end(), s->v_knots, s->v_knots + s->num_of_v_knots);
        for (int j = 0; j < s->num_of_v_ctrl_pts; ++j)
            values.insert(values.end(), s->ctrl_pts[j], s->ctrl_pts[j] + s->u_coords);
    }
    bool operator==(const SurfaceState&) const = default;
};

// A routine that replaces the knots and net of a surface takes its new blocks before it changes
// anything: a store call refused at either leaves the surface exactly as it was.
TEST_F(AllocationFailure, ARefusedStoreCallLeavesTheSurfaceAsItWas) {
    struct StoreCase {
        const char* name;
        gdx_nurb_surf* (*make)(AllocationFailure& t);
        KXX_CODE (*call)(gdx_nurb_surf* s);
        int removed_knots;  // u and v knots fewer once it succeeds
    };
    const StoreCase cases[] = {
        {"gdx_RemoveOneKnotSurface",
         [](AllocationFailure& t) {
             gdx_nurb_surf* s = t.Surface(6, 5);
             int mult = 0;
             EXPECT_EQ(gdx_InsertKnotSurface(GDX_INSERT_IN_U, s, 0.4, 1, &mult), 0);
             return s;
         },
         [](gdx_nurb_surf* s) {
             int removed = -1;
             return gdx_RemoveOneKnotSurface(GDX_SURF_IN_U, s, 0.4, 1, 1e-9, &removed);
         },
         1},
        {"gdx_RemoveOneKnotSurface in v",
         [](AllocationFailure& t) {
             gdx_nurb_surf* s = t.Surface(5, 6);
             int mult = 0;
             EXPECT_EQ(gdx_InsertKnotSurface(0, s, 0.6, 1, &mult), 0);
             return s;
         },
         [](gdx_nurb_surf* s) {
             int removed = -1;
             return gdx_RemoveOneKnotSurface(0, s, 0.6, 1, 1e-9, &removed);
         },
         1},
        {"gdx_RemoveMultKnotsSurface",
         [](AllocationFailure& t) {
             // v knot 0.5 five times in a cubic: one copy and its line are surplus; the four
             // left are a break the routine joins afterwards with blocks of its own.
             gdx_nurb_surf* s = t.Surface(6, 9);
             const double V[] = {0, 0, 0, 0, 0.5, 0.5, 0.5, 0.5, 0.5, 1, 1, 1, 1};
             std::copy(std::begin(V), std::end(V), s->v_knots);
             return s;
         },
         [](gdx_nurb_surf* s) {
             int modified = -1;
             return gdx_RemoveMultKnotsSurface(0, s, &modified);
         },
         2},
    };
    for (const StoreCase& c : cases) {
        // The routine's own blocks: the knots, then the net.
        for (long n = 1; n <= 2; ++n) {
            const GdxSurfPtr s(c.make(*this));
            const SurfaceState before(s.get());
            mpm_ClearStack(0);
            mda__DbgFailBlock = n;
            const KXX_CODE rc = c.call(s.get());
            EXPECT_EQ(mda__DbgFailBlock, 0) << c.name << " block " << n;
            mda__DbgFailBlock = 0;
            EXPECT_EQ(rc, MDA_MALLOC_ERR) << c.name << " block " << n;
            EXPECT_TRUE(SurfaceState(s.get()) == before) << c.name << " block " << n;
        }
        const GdxSurfPtr s(c.make(*this));
        const int knots = s->num_of_u_knots + s->num_of_v_knots;
        EXPECT_EQ(c.call(s.get()), 0) << c.name;
        EXPECT_EQ(s->num_of_u_knots + s->num_of_v_knots, knots - c.removed_knots) << c.name;
        EXPECT_EQ(s->num_of_u_ctrl_pts, s->num_of_u_knots - 4) << c.name;
        EXPECT_EQ(s->num_of_v_ctrl_pts, s->num_of_v_knots - 4) << c.name;
        EXPECT_EQ(s->u_coords, 4 * s->num_of_u_ctrl_pts) << c.name;
    }
    mpm_ClearStack(0);
}

}  // namespace
