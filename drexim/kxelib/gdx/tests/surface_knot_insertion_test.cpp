// Knot insertion into NURBS surfaces: the surface keeps its shape, the multiplicity is capped at
// the degree, values near a knot snap onto it, values outside the range are refused.
#include <limits>

#include "kxelib/gdx/tests/surface_fixture.h"

namespace {
using SurfaceKnotInsertionTest = SurfaceFixture;

// Samples S, Su and Sv on a fixed 6 x 6 grid and strings them together as 324 numbers (36 points,
// 3 components, 3 vectors), so two calls can be compared entry by entry. The derivatives are there
// so that a changed parametrisation shows up even where the points still lie on the same surface.
std::vector<double> Grid(MDA_PTR surf) {
    std::vector<double> pts;
    for (double a : {0.0, 0.1, 0.4, 0.55, 0.9, 1.0})
        for (double b : {1.0, 1.3, 2.0, 2.5, 2.9, 3.0}) {
            SurfDerivs d = NewSurfDerivs();
            EXPECT_EQ(gdx_EvalSurfaceDerivs(0, surf, a, b, 1, d.data()), 0);
            for (int k = 0; k < 3; ++k)
                pts.insert(pts.end(), {d[k], At(d, 1, 0)[k], At(d, 0, 1)[k]});
        }
    return pts;
}

// The u direction has degree 2 and the v direction degree 3, which sets the caps. For 2.5 in v the
// knot is there once, so a count of 3 can add only 3 - 1 = 2 copies. With the largest int as
// count, the present multiplicity plus the count no longer fits an int, yet one copy is still
// expected.
TEST_F(SurfaceKnotInsertionTest, ShapeKeptAndMultiplicityCapped) {
    const struct {
        const char* name;
        // Nonzero inserts in u, 0 in v; the checks below choose the knot vector the same way.
        int options;
        double value;
        int count;
        // The first is what the call reports through mult, the second how far the knot vector
        // grows.
        int multiplicity, added;
    } cases[] = {
        {"new u knot once", 8, 0.7, 1, 1, 1},
        {"new u knot to the degree", 8, 0.7, 5, 2, 2},
        {"count of every int", 8, 0.4, std::numeric_limits<int>::max(), 2, 1},
        {"existing u knot", 8, 0.4, 5, 2, 1},
        {"near an existing u knot", 8, 0.4 + 5e-11, 1, 2, 1},
        {"near the upper neighbour first", 8, 0.4 - 5e-11, 1, 2, 1},
        {"existing v knot", 0, 2.5, 3, 3, 2},
        {"new v knot", 0, 1.75, 2, 2, 2},
        // The upper end is taken after the last span: its copies are not counted.
        {"u end knot", 8, 1.0, 2, 2, 2},
        {"v start knot already full", 0, 1.0, 1, 3, 0},
    };
    for (const bool rational : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", rational " << rational);
            const MDA_PTR surf = Wavy(rational);
            const std::vector<double> before = Grid(surf);
            int mult = -1, knots = 0, pts = 0;
            {
                // The inner block ends this lock before Grid evaluates the surface through its
                // handle again.
                LockedSurf s(surf);
                knots = c.options ? s.surf()->num_of_u_knots : s.surf()->num_of_v_knots;
                pts = s.surf()->num_of_u_ctrl_pts * s.surf()->num_of_v_ctrl_pts;
                ASSERT_EQ(gdx_InsertKnotSurface(c.options, s.surf(), c.value, c.count, &mult), 0);
                const gdx_nurb_surf* r = s.surf();
                EXPECT_EQ(c.options ? r->num_of_u_knots : r->num_of_v_knots, knots + c.added);
                // A row of the net runs along u with four doubles per point, so the row length has
                // to follow every insertion in u.
                EXPECT_EQ(r->u_coords, 4 * r->num_of_u_ctrl_pts);
                EXPECT_EQ(r->num_of_u_ctrl_pts + r->u_degree + 1, r->num_of_u_knots);
                EXPECT_EQ(r->num_of_v_ctrl_pts + r->v_degree + 1, r->num_of_v_knots);
                const double* U = c.options ? r->u_knots : r->v_knots;
                const int nk = c.options ? r->num_of_u_knots : r->num_of_v_knots;
                for (int i = 1; i < nk; ++i) EXPECT_LE(U[i - 1], U[i]);
                if (c.added == 0) {
                    EXPECT_EQ(r->num_of_u_ctrl_pts * r->num_of_v_ctrl_pts, pts);
                }
            }
            EXPECT_EQ(mult, c.multiplicity);
            const std::vector<double> after = Grid(surf);
            // The bound is absolute near zero and relative for large values, since derivatives can
            // be much larger than points.
            for (std::size_t i = 0; i < before.size(); ++i)
                EXPECT_NEAR(after[i], before[i], 1e-13 * (1 + std::fabs(before[i]))) << i;
        }
    }
}

// Each value is legal in the other direction: 1.5 lies in the v range [1, 3] and 0.5 in the u
// range [0, 1]. Mixing up the directions would therefore let an insertion through.
TEST_F(SurfaceKnotInsertionTest, ValuesOutsideTheRangeAreRefused) {
    const MDA_PTR surf = Wavy(true);
    LockedSurf s(surf);
    int mult = -1;
    EXPECT_EQ(gdx_InsertKnotSurface(8, s.surf(), 1.5, 1, &mult), GDX_PARMOUTOFRANGE);
    EXPECT_EQ(gdx_InsertKnotSurface(0, s.surf(), 0.5, 1, &mult), GDX_PARMOUTOFRANGE);
    // The counts the surface started with: a refused call must not have grown either knot vector.
    EXPECT_EQ(s.surf()->num_of_u_knots, 7);
    EXPECT_EQ(s.surf()->num_of_v_knots, 9);
}
}  // namespace
