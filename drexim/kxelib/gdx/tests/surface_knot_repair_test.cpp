// Knot repair of NURBS surfaces: surplus copies go with their control lines, breaks are joined at
// the average of the two lines that meet there.
#include "kxelib/gdx/tests/surface_fixture.h"

namespace {
using SurfaceKnotRepairTest = SurfaceFixture;

TEST_F(SurfaceKnotRepairTest, SurplusCopiesAndBreaks) {
    const struct {
        const char* name;
        // Degree in the direction under repair; the other direction is linear with two control
        // lines.
        int p;
        std::vector<double> uk;
        bool in_v;  // the knots are the v knots (u then linear)
        int modified;
        std::vector<double> want;
        int shape;  // 0 unchanged, 1 through the joined point, 2 not checked
    } cases[] = {
        {"legal", 2, {0, 0, 0, 0.5, 1, 1, 1}, false, 0, {0, 0, 0, 0.5, 1, 1, 1}, 0},
        {"start with o + 1 copies", 2, {0, 0, 0, 0, 0.5, 1, 1, 1}, false, 1,
         {0, 0, 0, 0.5, 1, 1, 1}, 0},
        {"end with o + 1 copies", 2, {0, 0, 0, 0.5, 1, 1, 1, 1}, false, 1,
         {0, 0, 0, 0.5, 1, 1, 1}, 0},
        {"start with o + 1 copies in v", 2, {0, 0, 0, 0, 0.5, 1, 1, 1}, true, 1,
         {0, 0, 0, 0.5, 1, 1, 1}, 0},
        {"a group within the knot tolerance", 2, {0, 0, 0, 0.5, 0.5, 0.5, 0.5 + 5e-11, 1, 1, 1},
         false, 1, {0, 0, 0, 0.5, 0.5, 0.5 + 5e-11, 1, 1, 1}, 2},
        {"cubic break of multiplicity 4", 3, {0, 0, 0, 0, 0.5, 0.5, 0.5, 0.5, 1, 1, 1, 1}, false, 1,
         {0, 0, 0, 0, 0.5, 0.5, 0.5, 1, 1, 1, 1}, 1},
        {"interior knot with o + 2 copies", 2, {0, 0, 0, 0.5, 0.5, 0.5, 0.5, 0.5, 1, 1, 1}, false,
         1, {0, 0, 0, 0.5, 0.5, 1, 1, 1}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Control points follow from knots = points + degree + 1: 11 knots of degree 2 give 8
        // lines.
        const int n = static_cast<int>(c.uk.size()) - c.p - 1;
        const int nu = c.in_v ? 2 : n, nv = c.in_v ? n : 2;
        std::vector<double> net;
        for (int j = 0; j < nv; ++j)
            for (int i = 0; i < nu; ++i)
                net.insert(net.end(), {double(i), double(j) + 0.3 * std::sin(i + j), 0.1 * i * j,
                                       1.0 + 0.25 * ((i + 2 * j) % 3)});
        const MDA_PTR surf = c.in_v ? NurbSurf(1, c.p, {0, 0, 1, 1}, c.uk, nu, nv, net, true)
                                    : NurbSurf(c.p, 1, c.uk, {0, 0, 1, 1}, nu, nv, net, true);
        LockedSurf s(surf);
        // Evaluates through the locked pointer, so it can run before and after the repair under
        // one lock. Both parameters cover [0, 1], which suits the cases in u and in v alike. Order
        // 0 writes just the point, so three doubles are enough.
        const auto sample = [&] {
            std::vector<double> pts;
            for (double a : {0.0, 0.2, 0.45, 0.5, 0.7, 1.0})
                for (double b : {0.0, 0.4, 1.0}) {
                    double p[3];
                    EXPECT_EQ(gdx__EvalNurbSurfDerivs(0, s.surf(), 0, a, b, p), 0);
                    pts.insert(pts.end(), p, p + 3);
                }
            return pts;
        };
        const std::vector<double> before = sample();
        // The lines that meet at 0.5 of a break, as Cartesian points of row 0.
        double meet[3] = {};
        if (c.shape == 1) {
            const int a = c.p == 3 ? 3 : 2;  // after the surplus copies are gone
            // The average is taken over weighted coordinates and divided by the average weight. In
            // the cubic case x is 3 with weight 1 and 4 with weight 1.25, giving (3 + 5) / 2.25 =
            // 3.556, not 3.5.
            for (int k = 0; k < 3; ++k)
                meet[k] = 0.5 * (net[4 * a + k] * net[4 * a + 3] + net[4 * (a + 1) + k] * net[4 * (a + 1) + 3]) /
                          (0.5 * (net[4 * a + 3] + net[4 * (a + 1) + 3]));
            if (c.p == 2)  // two surplus lines go first: lines 3 and 4
                for (int k = 0; k < 3; ++k)
                    meet[k] = 0.5 * (net[4 * 2 + k] * net[4 * 2 + 3] + net[4 * 5 + k] * net[4 * 5 + 3]) /
                              (0.5 * (net[4 * 2 + 3] + net[4 * 5 + 3]));
        }
        int modified = -1;
        ASSERT_EQ(gdx_RemoveMultKnotsSurface(0, s.surf(), &modified), 0);
        // A flag, not a count: the case that loses three knots also reports 1.
        EXPECT_EQ(modified, c.modified);
        const gdx_nurb_surf* r = s.surf();
        const double* K = c.in_v ? r->v_knots : r->u_knots;
        const int nk = c.in_v ? r->num_of_v_knots : r->num_of_u_knots;
        // Compared exactly, because the knots that stay must keep their values bit for bit.
        EXPECT_EQ(std::vector<double>(K, K + nk), c.want);
        EXPECT_EQ(c.in_v ? r->num_of_v_ctrl_pts : r->num_of_u_ctrl_pts, nk - c.p - 1);
        EXPECT_EQ(r->u_coords, 4 * r->num_of_u_ctrl_pts);
        const std::vector<double> after = sample();
        // Dropping a surplus end copy cannot move the surface: with four zeros at degree 2, the
        // first line's basis function spans the knots 0, 0, 0, 0 and contributes nothing.
        if (c.shape == 0) {
            for (std::size_t i = 0; i < before.size(); ++i)
                EXPECT_NEAR(after[i], before[i], 1e-14 * (1 + std::fabs(before[i]))) << i;
        } else if (c.shape == 1) {
            double p[3];
            // At v = 0 the surface is the curve of row 0, and a knot whose multiplicity equals the
            // degree makes that curve pass through the joined control point.
            ASSERT_EQ(gdx__EvalNurbSurfDerivs(0, r, 0, 0.5, 0.0, p), 0);
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], meet[k], 1e-14) << "the joined point";
        }
    }
}
}  // namespace
