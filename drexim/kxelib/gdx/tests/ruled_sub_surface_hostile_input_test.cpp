// Ruled sub-surfaces whose rails are fitted anew, from hostile input: rails with coordinates that
// are no number, a span across the seam that is empty, and the thinning of the fit, which may add
// at most its bound to what the fit itself misses.
#include <cmath>
#include <limits>

#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/tests/surface_fixture.h"
#include "kxelib/mda/mda_int.h"

namespace {
using RuledSubSurfaceHostileInputTest = SurfaceFixture;

void* Locked(MDA_PTR p) {
    void* e = nullptr;
    EXPECT_EQ(mda_LockEntity(0, p, &e), 0);
    mda_UnlockEntity(0, p);
    return e;
}
}  // namespace

// A surface with a coordinate that is no number is refused as bad data, and nothing is left
// behind; it gave rails of points that are none, with success.
TEST_F(RuledSubSurfaceHostileInputTest, RailsThatAreNoNumberAreBadData) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        MDA_PTR surface;
        double v0, v1;
    } cases[] = {
        {"polyline vertex", Ruled(Polyline({0, 0, 0, 1, nan, 0, 2, 1, 0}), Bent(), 0), 0, 1},
        {"second rail inside the height", Ruled(Bent(), Line({0, 3, 5}, {inf, 4, 6}), 0), 0.2,
         0.7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int32_t records = mda__Model[model_].entity_count;
        int reparm = -1;
        MDA_PTR piece = 7;
        EXPECT_EQ(gdx_ExtractSubSurface(0, c.surface, model_, 0.1, 0.9, c.v0, c.v1, 1e-3, &reparm,
                                        &piece),
                  GDX_BADDATA);
        EXPECT_EQ(piece, 0u);
        EXPECT_EQ(mda__Model[model_].entity_count, records);
    }
}

// From the end of the u range of a closed surface across the seam to its start is no span: the
// samples had no step between them (0 / 0 as their parameters) and the fit failed with whatever
// the tolerance led to.
TEST_F(RuledSubSurfaceHostileInputTest, AnEmptySpanAcrossTheSeamIsBadSubParameters) {
    const MDA_PTR closed = Ruled(Arc(0, 0, 0, 1, 0, 2 * M_PI), Arc(0, 0, 2, 1, 0, 2 * M_PI), 0);
    for (const double tol : {1e-3, 0.0, -1e-3}) {
        SCOPED_TRACE(tol);
        const std::int32_t records = mda__Model[model_].entity_count;
        int reparm = -1;
        MDA_PTR piece = 7;
        EXPECT_EQ(gdx_ExtractSubSurface(0, closed, model_, 1, 0, 0.2, 0.7, tol, &reparm, &piece),
                  GDX_BADSUBPARMS);
        EXPECT_EQ(piece, 0u);
        EXPECT_EQ(mda__Model[model_].entity_count, records);
    }
}

// The fit has a fixed size, so where it misses the line (a polyline's corners, a tight bend)
// the tolerance cannot be met; the thinning must add no more than its bound, 0.6 x tolerance,
// to what the whole fit misses, anywhere along the rail.
TEST_F(RuledSubSurfaceHostileInputTest, ThinningAddsAtMostItsBoundToTheFit) {
    const struct {
        const char* name;
        MDA_PTR surface;
    } cases[] = {
        {"polyline", Ruled(Polyline({0, 0, 0, 1, 0, 0, 2, 1, 0, 2, 2, 0.5}), Bent(), 0)},
        {"rational, end flag", Ruled(Bent(), Line({0, 3, 5}, {4, 4, 6}), 1)},
    };
    constexpr int kDense = 3000;
    const double v = 0.4;
    // Distances from the source along the new first rail.
    const auto misses = [&](MDA_PTR source, double tolerance) {
        int reparm = -1;
        MDA_PTR piece = 0;
        EXPECT_EQ(gdx_ExtractSubSurface(0, source, model_, 0, 1, v, 0.6, tolerance, &reparm,
                                        &piece),
                  0);
        std::vector<double> d(kDense + 1);
        for (int i = 0; i <= kDense; ++i) {
            double p[3], q[3];
            EXPECT_EQ(gdx_EvalSurfacePnt(0, piece, double(i) / kDense, 0, p), 0);
            EXPECT_EQ(gdx_EvalSurfacePnt(0, source, double(i) / kDense, v, q), 0);
            d[i] = mth_GetDistance(3, p, q);
        }
        const auto* s = static_cast<gdx_ruled_surf*>(Locked(piece));
        const int pts = static_cast<gdx_nurb_curve*>(Locked(s->first_curve))->num_of_ctrl_pts;
        EXPECT_EQ(gdx_DeleteEntity(0, piece), 0);
        return std::make_pair(d, pts);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [whole, all_pts] = misses(c.surface, 0.0);
        ASSERT_EQ(all_pts, 100);
        for (const double tol : {1e-6, 1e-4, 1e-3}) {
            SCOPED_TRACE(tol);
            const auto [thinned, pts] = misses(c.surface, tol);
            EXPECT_LT(pts, 100);
            double over = 0.0;
            for (int i = 0; i <= kDense; ++i) over = std::max(over, thinned[i] - whole[i]);
            EXPECT_LE(over, 0.6 * tol);
        }
    }
}
