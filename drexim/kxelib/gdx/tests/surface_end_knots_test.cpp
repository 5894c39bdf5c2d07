// End-knot cleaning of NURBS surfaces: clean surfaces stay, ends are clamped at their bounds with
// the surface unchanged between them, a bound too far out is refused.
#include "kxelib/gdx/tests/surface_fixture.h"

namespace {
using SurfaceEndKnotsTest = SurfaceFixture;

// The surface has degree 2 in u, so a clamped end has three equal knots. The v direction is clean
// in every case and must come through unchanged.
TEST_F(SurfaceEndKnotsTest, EndsClampedAtTheBounds) {
    const struct {
        const char* name;
        std::vector<double> uk;
        // The u bounds written into the surface before cleaning; they need not agree with the ends
        // of the knot domain.
        double t0, t1;
        int modified;
        // For the start bound 0.4 in {0, 0, 0, 0.4, 0.4, 1, 1, 1}, the knots below it go and a
        // third 0.4 is added. For the bound 0.25 before the domain start 0.5, a further -1 goes in
        // front instead, so the domain starts at the third knot, now 0, and covers the bound.
        std::vector<double> want;  // the u knots afterwards
    } cases[] = {
        {"clamped", {0, 0, 0, 0.4, 1, 1, 1}, 0, 1, 0, {0, 0, 0, 0.4, 1, 1, 1}},
        {"p copies after a first different knot", {-0.5, 0, 0, 0.4, 1, 1, 1}, 0, 1, 0,
         {-0.5, 0, 0, 0.4, 1, 1, 1}},
        {"p + 2 copies lose one", {0, 0, 0, 0, 0.4, 1, 1, 1}, 0, 1, 1, {0, 0, 0, 0.4, 1, 1, 1}},
        {"bound at an interior double knot", {0, 0, 0, 0.4, 0.4, 1, 1, 1}, 0.4, 1, 1,
         {0.4, 0.4, 0.4, 1, 1, 1}},
        {"bound at an interior double knot at the end", {0, 0, 0, 0.4, 0.7, 0.7, 1, 1, 1}, 0, 0.7,
         1, {0, 0, 0, 0.4, 0.7, 0.7, 0.7}},
        {"single bound knot raised while the other end is cleaned",
         {0, 0, 0, 0, 0.4, 0.7, 1, 1, 1}, 0, 0.7, 1, {0, 0, 0, 0.4, 0.7, 0.7, 0.7}},
        {"bound in the span before the domain", {-1, 0, 0.5, 1, 1, 1}, 0.25, 1, 1,
         {-1, -1, 0, 0.5, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Control points are knots less degree less one: the 7 knots of the first case give 4.
        const int nu = static_cast<int>(c.uk.size()) - 3;
        std::vector<double> net;
        // The weights take the values 1, 1.2 and 1.4, so a cleaning step that mishandled the
        // weights would move the sampled points.
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < nu; ++i)
                net.insert(net.end(), {double(i), 2.0 * j + 0.1 * i * i, std::cos(i + j), 1.0 + 0.2 * ((i + j) % 3)});
        const MDA_PTR surf = NurbSurf(2, 1, c.uk, {0, 0, 1, 1}, nu, 2, net, true);
        LockedSurf s(surf);
        s.surf()->u_bounds[0] = c.t0, s.surf()->u_bounds[1] = c.t1;
        // Points over the part of the bounds the old domain covers.
        const double a = std::max(c.t0, c.uk[2]), b = std::min(c.t1, c.uk[nu]);
        // Reads the surface afresh at each call but with a and b fixed from the old knots, so both
        // calls use the same parameters. In the last case a is 0.5, because the old domain does
        // not reach down to the bound 0.25.
        const auto sample = [&] {
            std::vector<double> pts;
            for (double f : {0.0, 0.3, 0.5, 0.8, 1.0})
                for (double v : {0.0, 0.6}) {
                    // Through the derivative core: the fast point takes corners from the net.
                    double p[3];
                    EXPECT_EQ(gdx__EvalNurbSurfDerivs(0, s.surf(), 0, a + f * (b - a), v, p), 0);
                    pts.insert(pts.end(), p, p + 3);
                }
            return pts;
        };
        // Must be taken before the cleaning, which changes the locked surface in place.
        const std::vector<double> before = sample();
        int modified = -1;
        ASSERT_EQ(gdx_ForceCleanEndKnotsNurbSurf(0, s.surf(), &modified), 0);
        EXPECT_EQ(modified, c.modified);
        const gdx_nurb_surf* r = s.surf();
        // Compared exactly: the expected knots are all values already present in the input knots.
        EXPECT_EQ(std::vector<double>(r->u_knots, r->u_knots + r->num_of_u_knots), c.want);
        EXPECT_EQ(r->num_of_u_ctrl_pts, r->num_of_u_knots - 3);
        // The row length counts four doubles per control point, so it has to follow the new number
        // of points.
        EXPECT_EQ(r->u_coords, 4 * r->num_of_u_ctrl_pts);
        EXPECT_EQ(r->num_of_v_knots, 4);
        const std::vector<double> after = sample();
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_NEAR(after[i], before[i], 1e-14 * (1 + std::fabs(before[i]))) << i;
    }
}

TEST_F(SurfaceEndKnotsTest, BoundTooFarOutIsRefused) {
    const MDA_PTR surf = Wavy(true);
    LockedSurf s(surf);
    s.surf()->v_bounds[0] = 0;  // below every v knot: more than one span out
    int modified = -1;
    EXPECT_EQ(gdx_ForceCleanEndKnotsNurbSurf(0, s.surf(), &modified), GDX_BADDATA);
    // The flag started at -1, so 0 shows that it is written even when the surface is refused.
    EXPECT_EQ(modified, 0);
    // The refusal leaves the number of knots as it was.
    EXPECT_EQ(s.surf()->num_of_v_knots, 9);
}
}  // namespace
