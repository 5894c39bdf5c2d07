// The surface, mesh and topology constructors: checks, repairs, stored fields and ownership of
// the arrays handed over.
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "kxelib/gcr/tests/constructor_fixture.h"
#include "kxelib/gdx/gdx_surface.h"

namespace {

// Runs the constructors of surfaces, meshes, edge curves and curve-bounded surfaces, and checks
// the codes, the stored records, the repairs and who owns the arrays. The fixture builds nets,
// knots, base surfaces and edge curves, and a test passes them to a constructor and reads the
// result back with Read or With. Most blocks go over to the constructor for good, even when it
// refuses them, but gcr_CompEdgeCurve leaves refused entries with the caller, which must free
// them. Warnings are followed in two ways, on the error stack through Stacked or by differences of
// Counted, so tests that read the stack clear it first. Handles often start with a non-zero value
// to show whether a refused call clears them or leaves them alone.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class SurfaceConstructorTest : public ConstructorTest {
  protected:
    // Codes on the error stack, oldest first.
    static std::vector<KXX_CODE> Stacked() {
        std::vector<KXX_CODE> codes;
        // Positions on the list run from 1 to count, both included, and the result is read through
        // at once, so the loop must not go outside them.
        for (int k = 1; k <= mpm__ErrorStack->count; ++k)
            codes.push_back(
                static_cast<const MPM_ERROR_RECORD*>(olm_GetObject(0, mpm__ErrorStack, k))->code);
        return codes;
    }
    // A net block [nv][4 nu] from Cartesian (x, y, z, w) points, v index outer.
    static double** Net(int nu, int nv, const std::vector<double>& xyzw) {
        // Each coordinate is multiplied by its weight, as the constructor expects: (1, 0, 0) with
        // weight 2.5 becomes 2.5, 0, 0, 2.5. Tests can then write plain points whatever the
        // weights. The block is meant to be handed on; nothing here frees it.
        double** net = nullptr;
        EXPECT_EQ(mda_MallocArray(0, nullptr, sizeof(double), &net, 2, nv, 4 * nu), 0);
        for (int j = 0; j < nv; ++j)
            for (int i = 0; i < nu; ++i) {
                // The flat list runs through u first: with nu = 3, the point i = 2, j = 1 is
                // number 5 and starts at index 20.
                const double* c = &xyzw[4 * (j * nu + i)];
                for (int k = 0; k < 3; ++k) net[j][4 * i + k] = c[k] * c[3];
                net[j][4 * i + 3] = c[3];
            }
        return net;
    }
    // A flat grid z = 0 over [0, nu - 1] x [0, nv - 1] with weight w.
    static std::vector<double> Grid(int nu, int nv, double w = 1.0) {
        // Points come out in the order Net reads them, u inside v. The point (i, j) lies at x = i,
        // y = j, so a stored value shows where it came from.
        std::vector<double> pts;
        for (int j = 0; j < nv; ++j)
            for (int i = 0; i < nu; ++i) pts.insert(pts.end(), {double(i), double(j), 0.0, w});
        return pts;
    }
    // An empty knot list is passed as null, which asks the constructor to make the knots itself,
    // and is not the same as a block of no knots. The net and the knot blocks are given away on
    // every call, so a test that expects a refusal has nothing to free.
    KXX_CODE Nurb(int options, int p, int q, int nu, int nv, const std::vector<double>& pts,
                  const std::vector<double>& uk, const std::vector<double>& vk, MDA_PTR* out,
                  const double* ub = nullptr, const double* vb = nullptr, int form = 0) {
        return gcr_NurbSurf(options, 0, p, q, form, nu, nv, Net(nu, nv, pts),
                            uk.empty() ? nullptr : Block(uk), vk.empty() ? nullptr : Block(vk),
                            ub, vb, model_, out);
    }
    // A bilinear patch over the unit square, entered through the constructor.
    MDA_PTR UnitPatch() {
        MDA_PTR out = 0;
        // Failure is only noted here, because a function that returns a value cannot use gtest's
        // ASSERT macros; the caller would then go on with handle 0.
        EXPECT_EQ(Nurb(0, 1, 1, 2, 2, Grid(2, 2), {0, 0, 1, 1}, {0, 0, 1, 1}, &out), 0);
        return out;
    }
    MDA_PTR PlaneSurf() {
        // Fills the record directly instead of calling a constructor, so tests that need only some
        // surface to refer to do not depend on another one working.
        return Entity<gdx_plane>(GDX_PLANE_TF, [](gdx_plane* s) {
            s->axis_vec[2] = 1.0, s->ref_vec[0] = 1.0;
            s->u_parm = 10.0, s->v_parm = 10.0;
        });
    }
    MDA_PTR CylinderSurf() {
        // Closed round the axis and open along it, which gives the trim and bounded-surface tests
        // a base with one direction of each kind.
        return Entity<gdx_cylinder>(GDX_CYLINDER_TF, [](gdx_cylinder* s) {
            s->axis_vec[2] = 1.0, s->ref_vec[0] = 1.0;
            s->radius = 1.0, s->top_parm = 2.0;
        });
    }
    // An edge curve on its model-space line from a to b.
    MDA_PTR EdgeOnLine(const std::vector<double>& a, const std::vector<double>& b) {
        // The one face has a surface but no parameter curve, and the preference flag 1 selects the
        // model curve, so the edge's end points are those of the line from a to b. Each call makes
        // its own line and plane, so edges share no members.
        MDA_PTR out = 0;
        EXPECT_EQ(gcr_EdgeCurve(0, 0, Line(a.data(), b.data()), 1,
                                Block<gdx_edge_curve_face>({{PlaneSurf(), 0}}), 1, model_, &out),
                  0);
        return out;
    }
};

TEST_F(SurfaceConstructorTest, NurbChecksRefuseBadInputAndFreeTheArrays) {
    // A valid knot vector for degree 1 and two points, used in the direction that a row is not
    // testing.
    const std::vector<double> k4 = {0, 0, 1, 1};
    const double reversed[2] = {1.0, 0.0};
    std::vector<double> zero_weight = Grid(2, 2);
    // Index 7 is the weight of the second point, 4 * 1 + 3.
    zero_weight[7] = 0.0;
    // Each direction has its own code for degree and count, while knots, weights and bounds share
    // one. A net with weight -1 throughout has equal weights, but it must be refused and not
    // divided out to 1. Zero weights are refused even under GCR_NO_CHECKS. Falling bounds fail
    // both with given knots and with knots the constructor would make.
    const struct {
        int options, p, q, nu, nv;
        std::vector<double> pts, uk, vk;
        const double* ub;
        KXX_CODE expected;
    } cases[] = {
        {0, 0, 1, 2, 2, Grid(2, 2), {0, 1}, k4, nullptr, GCR_NURB_U_DEGREE},
        {0, 1, 0, 2, 2, Grid(2, 2), k4, {0, 1}, nullptr, GCR_NURB_V_DEGREE},
        {0, 1, 1, 1, 2, Grid(1, 2), {0, 0, 1}, k4, nullptr, GCR_NURB_U_CTRL_PNTS},
        {0, 1, 1, 2, 1, Grid(2, 1), k4, {0, 0, 1}, nullptr, GCR_NURB_V_CTRL_PNTS},
        {0, 1, 1, 2, 2, Grid(2, 2), {0, 1, 0.5, 1}, k4, nullptr, GCR_NURB_KNOTS},
        {0, 1, 1, 2, 2, Grid(2, 2), k4, {0, 0, kNaN, 1}, nullptr, GCR_NURB_KNOTS},
        {0, 1, 1, 2, 2, zero_weight, k4, k4, nullptr, GCR_NURB_WEIGHT_ZERO},
        {0, 1, 1, 2, 2, Grid(2, 2, -1.0), {}, {}, nullptr, GCR_NURB_WEIGHT_ZERO},
        {GCR_NO_CHECKS, 1, 1, 2, 2, zero_weight, k4, k4, nullptr, GCR_NURB_WEIGHT_ZERO},
        {0, 1, 1, 2, 2, Grid(2, 2), k4, k4, reversed, GCR_NURB_BOUNDS},
        {0, 1, 1, 2, 2, Grid(2, 2), {}, k4, reversed, GCR_NURB_BOUNDS},
        // Without checks, a record that leaves no knots to make is still refused.
        {GCR_NO_CHECKS, 0, 1, 2, 2, Grid(2, 2), {}, {}, nullptr, GCR_NURB_U_DEGREE},
    };
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const auto& c = cases[k];
        MDA_PTR out = 77;
        EXPECT_EQ(Nurb(c.options, c.p, c.q, c.nu, c.nv, c.pts, c.uk, c.vk, &out, c.ub), c.expected)
            << "case " << k;
        // The handle went in as 77, so 0 here shows that every refusal in the table clears it.
        EXPECT_EQ(out, 0u) << "case " << k;
    }
    MDA_PTR out = 0;
    // The net has no default, unlike the knots. The knot block is still handed over on this
    // refused call.
    EXPECT_EQ(gcr_NurbSurf(0, 0, 1, 1, 0, 2, 2, nullptr, Block(k4), nullptr, nullptr, nullptr,
                           model_, &out),
              GCR_NULL_MEMPTR);
    const int foreign = ForeignModel();
    EXPECT_EQ(gcr_NurbSurf(0, 0, 1, 1, 0, 2, 2, Net(2, 2, Grid(2, 2)), nullptr, nullptr, nullptr,
                           nullptr, foreign, &out),
              GCR_INVALID_MODEL);
    mda_FreeModel(0, foreign);
}

TEST_F(SurfaceConstructorTest, NurbStoresTheRecordAndDividesOutEqualWeights) {
    MDA_PTR out = 0;
    // Bounds are given for u only, so v must fall back to its whole knot range, 0 to 1.
    const double ub[2] = {0.25, 0.75};
    ASSERT_EQ(Nurb(0, 1, 2, 2, 3, Grid(2, 3, 2.5), {}, {}, &out, ub, nullptr, 7), 0);
    // The counts follow from degrees 1 and 2 and a net of 2 by 3: orders 2 and 3, knots 2 + 2 = 4
    // and 3 + 3 = 6, and rows of 4 * 2 = 8 doubles. The weight 2.5 was multiplied in by Net and is
    // divided out again, so the whole-number grid returns exactly.
    With<gdx_nurb_surf>(out, [&](gdx_nurb_surf* s) {
        EXPECT_EQ(s->type, 7);
        EXPECT_EQ(s->u_degree, 1);
        EXPECT_EQ(s->v_degree, 2);
        EXPECT_EQ(s->u_order, 2);
        EXPECT_EQ(s->v_order, 3);
        EXPECT_EQ(s->num_of_u_ctrl_pts, 2);
        EXPECT_EQ(s->num_of_v_ctrl_pts, 3);
        EXPECT_EQ(s->num_of_u_knots, 4);
        EXPECT_EQ(s->num_of_v_knots, 6);
        EXPECT_EQ(s->u_coords, 8);
        EXPECT_EQ(s->rational, 0);
        EXPECT_EQ(s->u_periodic, 0);
        EXPECT_EQ(s->v_periodic, 0);
        EXPECT_EQ(s->u_closed, 0);
        EXPECT_EQ(s->v_closed, 0);
        EXPECT_EQ(std::vector<double>(s->v_knots, s->v_knots + 6),
                  (std::vector<double>{0, 0, 0, 1, 1, 1}));
        EXPECT_EQ(s->u_bounds[0], 0.25);
        EXPECT_EQ(s->u_bounds[1], 0.75);
        EXPECT_EQ(s->v_bounds[0], 0.0);
        EXPECT_EQ(s->v_bounds[1], 1.0);
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 2; ++i) {
                const double* p = &s->ctrl_pts[j][4 * i];
                EXPECT_EQ(p[0], i);
                EXPECT_EQ(p[1], j);
                EXPECT_EQ(p[3], 1.0);
            }
    });
    // One weight a little off keeps the weights as they are.
    std::vector<double> pts = Grid(2, 2, 2.5);
    // A difference of 1e-12 already counts as unequal. Both weights are then stored as given, and
    // the surface is rational.
    pts[7] = 2.5 + 1e-12;
    ASSERT_EQ(Nurb(0, 1, 1, 2, 2, pts, {0, 0, 1, 1}, {0, 0, 1, 1}, &out), 0);
    With<gdx_nurb_surf>(out, [](gdx_nurb_surf* s) {
        EXPECT_EQ(s->rational, 1);
        EXPECT_EQ(s->ctrl_pts[0][3], 2.5);
        EXPECT_EQ(s->ctrl_pts[0][7], 2.5 + 1e-12);
    });
    // Form codes outside 0 to 12 are stored as 0; the original db_ptr is recorded.
    for (const int form : {12, 13, -1}) {
        ASSERT_EQ(gcr_NurbSurf(0, 0x04000009, 1, 1, form, 2, 2, Net(2, 2, Grid(2, 2)), nullptr,
                               nullptr, nullptr, nullptr, model_, &out),
                  0);
        EXPECT_EQ(Read<gdx_nurb_surf>(out).type, form == 12 ? 12 : 0);
        EXPECT_EQ(Read<gdx_nurb_surf>(out).hdr.orig_db_ptr, 0x04000009u);
    }
}

// The made vector has n + p + 1 knots: p + 1 zeros, inner whole numbers repeated p times, and p +
// 1 copies of the end value. For p = 3 and n = 7 that is 11 knots, with 1 three times between four
// 0s and four 2s. For n = 5 there are only 9, which leaves room for a single 1.
TEST_F(SurfaceConstructorTest, NurbWithoutKnotsGetsBezierChainsAndNoRepair) {
    const struct {
        int p, nu;
        std::vector<double> knots;
    } cases[] = {
        {3, 4, {0, 0, 0, 0, 1, 1, 1, 1}},
        {3, 7, {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2}},
        {2, 5, {0, 0, 0, 1, 1, 2, 2, 2}},
        {1, 3, {0, 0, 1, 2, 2}},
        // Counts the chain does not fill: the last inner value comes fewer times.
        {3, 5, {0, 0, 0, 0, 1, 2, 2, 2, 2}},
        {3, 6, {0, 0, 0, 0, 1, 1, 2, 2, 2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "p " << c.p << " n " << c.nu);
        mpm_ClearStack(0);
        // Taken before the call, because the made knots go through the same checks as given ones
        // and must come out with no repair reported.
        const int repairs = Counted(GCR_MODIFIED_KNOTS);
        MDA_PTR out = 0;
        ASSERT_EQ(Nurb(0, c.p, 1, c.nu, 2, Grid(c.nu, 2), {}, {}, &out), 0);
        EXPECT_EQ(Counted(GCR_MODIFIED_KNOTS), repairs);
        With<gdx_nurb_surf>(out, [&](gdx_nurb_surf* s) {
            // An assertion, since the lines after it build a vector from the record's own count.
            ASSERT_EQ(s->num_of_u_knots, static_cast<int>(c.knots.size()));
            EXPECT_EQ(std::vector<double>(s->u_knots, s->u_knots + s->num_of_u_knots), c.knots);
            EXPECT_EQ(std::vector<double>(s->v_knots, s->v_knots + 4),
                      (std::vector<double>{0, 0, 1, 1}));
            EXPECT_EQ(s->u_bounds[0], 0.0);
            // The end of the range is the last knot, so it grows with the number of spans and is
            // not scaled back to 1.
            EXPECT_EQ(s->u_bounds[1], c.knots.back());
            EXPECT_EQ(s->v_bounds[1], 1.0);
        });
    }
}

TEST_F(SurfaceConstructorTest, NurbKnotRepairsAreReportedAndTheSurfaceIsMade) {
    // A first knot 1e-11 below the given start bound is moved onto it.
    mpm_ClearStack(0);
    const double ub[2] = {0.0, 1.0};
    MDA_PTR out = 0;
    ASSERT_EQ(Nurb(0, 3, 1, 4, 2, Grid(4, 2), {-1e-11, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 1, 1}, &out,
                   ub),
              0);
    EXPECT_EQ(mpm__LastError, GCR_MODIFIED_KNOTS);
    // Knot 0 was -1e-11, close enough to the bound 0 to be moved and not refused. The call returns
    // 0, and the repair shows only in mpm__LastError.
    EXPECT_EQ(Read<gdx_nurb_surf>(out).u_knots[0], 0.0);
    // Unclamped knots: stored so without checks, cleaned with them.
    const std::vector<double> unclamped = {0, 1, 2, 3, 4, 5, 6, 7};
    ASSERT_EQ(Nurb(GCR_NO_CHECKS, 3, 1, 4, 2, Grid(4, 2), unclamped, {0, 0, 1, 1}, &out), 0);
    // For degree 3 and four points the range is knots[3] to knots[4], 3 to 4. The v knots are
    // clamped, so only the u flag is set.
    With<gdx_nurb_surf>(out, [&](gdx_nurb_surf* s) {
        EXPECT_EQ(s->u_periodic, 1);
        EXPECT_EQ(s->v_periodic, 0);
        EXPECT_EQ(std::vector<double>(s->u_knots, s->u_knots + 8), unclamped);
        EXPECT_EQ(s->u_bounds[0], 3.0);
        EXPECT_EQ(s->u_bounds[1], 4.0);
    });
    // With checks the end-knot cleaning looks at them; ends whose bounds are the natural range
    // are clean to it, so the vector and its flag stay.
    ASSERT_EQ(Nurb(0, 3, 1, 4, 2, Grid(4, 2), unclamped, {0, 0, 1, 1}, &out), 0);
    With<gdx_nurb_surf>(out, [&](gdx_nurb_surf* s) {
        EXPECT_EQ(std::vector<double>(s->u_knots, s->u_knots + s->num_of_u_knots), unclamped);
        EXPECT_EQ(s->u_periodic, 1);
    });
    // An end bound on an inner knot: the knots and control lines beyond it are cut away.
    mpm_ClearStack(0);
    // The counter is read before the call, and later only a rise is asked for, since the cut may
    // report more than one repair.
    const int repairs = Counted(GCR_MODIFIED_KNOTS);
    // The end bound 1.0 is also an inner knot of {0, 0, 1, 2, 2}, so everything past it can go.
    // The start bound 0.5 lies inside the first span and removes nothing, which is why the knots
    // still start at 0.
    const double inside[2] = {0.5, 1.0};
    ASSERT_EQ(Nurb(0, 1, 1, 3, 2, Grid(3, 2), {0, 0, 1, 2, 2}, {0, 0, 1, 1}, &out, inside), 0);
    EXPECT_GT(Counted(GCR_MODIFIED_KNOTS), repairs);
    With<gdx_nurb_surf>(out, [](gdx_nurb_surf* s) {
        EXPECT_EQ(std::vector<double>(s->u_knots, s->u_knots + s->num_of_u_knots),
                  (std::vector<double>{0, 0, 1, 1}));
        EXPECT_EQ(s->num_of_u_ctrl_pts, 2);
        EXPECT_EQ(s->u_coords, 8);
        // In row 1, index 4 is x of the second point. The value 1 shows that the first two columns
        // were kept and the third was cut, in every row and not only the first.
        EXPECT_EQ(s->ctrl_pts[1][4], 1.0);
    });
    // A bound far outside the knots: a failed step ends the call and nothing is left behind.
    const double far[2] = {-5.0, 2.0};
    out = 9;
    // Only failure is asked for, not a certain code, since the code comes from the step that
    // fails. The handle is set to 9 first to see it cleared.
    EXPECT_NE(Nurb(0, 1, 1, 3, 2, Grid(3, 2), {0, 0, 1, 2, 2}, {0, 0, 1, 1}, &out, far), 0);
    EXPECT_EQ(out, 0u);
}

TEST_F(SurfaceConstructorTest, NurbClosedFlagsComeFromTheBoundaries) {
    // Columns 0 and 2 coincide: closed in u, open in v.
    const std::vector<double> pts = {0, 0, 0, 1, 1, 0, 1, 1, 0, 0, 0, 1,
                                     0, 1, 0, 1, 1, 1, 1, 1, 0, 1, 0, 1};
    MDA_PTR out = 0;
    ASSERT_EQ(Nurb(0, 1, 1, 3, 2, pts, {0, 0, 1, 2, 2}, {0, 0, 1, 1}, &out), 0);
    // The comparison is between the first and last column, which hold the same two points; the
    // first and last row lie at y = 0 and y = 1, so v stays open.
    EXPECT_EQ(Read<gdx_nurb_surf>(out).u_closed, 1);
    EXPECT_EQ(Read<gdx_nurb_surf>(out).v_closed, 0);
}

TEST_F(SurfaceConstructorTest, SweptSurfacesStoreTheirValuesAndReferences) {
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    // The same segment in both directions, so that c1 and c2 are different entities and a swap in
    // the ruled surface would show in its fields.
    const MDA_PTR c1 = Line(a, b), c2 = Line(b, a);
    const double vec[3] = {0, 0, 5}, pnt[3] = {1, 2, 3};
    MDA_PTR ext = 0, rev = 0, ruled = 0;
    ASSERT_EQ(gcr_ExtSurf(0, 0x04000002, vec, c1, 2.5, model_, &ext), 0);
    const auto e = Read<gdx_ext_surf>(ext);
    EXPECT_EQ(e.extrude_vec[2], 5.0);  // not normalised
    EXPECT_EQ(e.gen_curve, c1);
    EXPECT_EQ(e.v_parm, 2.5);
    EXPECT_EQ(e.hdr.orig_db_ptr, 0x04000002u);
    ASSERT_EQ(gcr_RevSurf(0, 0, pnt, vec, 0.5, 2.0, c1, model_, &rev), 0);
    const auto r = Read<gdx_rev_surf>(rev);
    EXPECT_EQ(r.revolve_pnt[1], 2.0);
    EXPECT_EQ(r.revolve_vec[2], 5.0);
    EXPECT_EQ(r.start_angle, 0.5);
    EXPECT_EQ(r.end_angle, 2.0);
    EXPECT_EQ(r.gen_curve, c1);
    ASSERT_EQ(gcr_RuledSurf(0, 0, 0x1FF, c1, c2, model_, &ruled), 0);
    // The flag is kept in one byte, so 0x1FF loses its high bit and leaves 0xFF. The cast is
    // needed because a signed char would read as -1 and never equal 0xFF.
    const auto u = Read<gdx_ruled_surf>(ruled);
    EXPECT_EQ(static_cast<unsigned char>(u.end_flag), 0xFFu);
    EXPECT_EQ(u.first_curve, c1);
    EXPECT_EQ(u.second_curve, c2);
    // c1 is used by the extruded, the revolved and the ruled surface, c2 by the ruled one alone.
    EXPECT_EQ(Parents(c1), 3);  // back references recorded
    EXPECT_EQ(Parents(c2), 1);
    const int foreign = ForeignModel();
    // ext and ruled still hold handles from the calls that worked, so the zeros tested below come
    // from these refusals.
    EXPECT_EQ(gcr_ExtSurf(0, 0, vec, c1, 0.0, foreign, &ext), GCR_INVALID_MODEL);
    EXPECT_EQ(gcr_RuledSurf(0, 0, 0, c1, c2, foreign, &ruled), GCR_INVALID_MODEL);
    EXPECT_EQ(ext, 0u);
    EXPECT_EQ(ruled, 0u);
    mda_FreeModel(0, foreign);
}

TEST_F(SurfaceConstructorTest, RevolvedSurfaceAngleChecks) {
    const double vec[3] = {0, 0, 1};
    // The sweep is held to limits but the start is not. A sweep 1e-6 over a full turn passes and
    // one 1e-4 over fails; a sweep of 0.5e-5 counts as none, and so does one that is NaN. The
    // generating curve is 0 in every row, which the checks let through.
    const struct {
        int options;
        double start, end;
        KXX_CODE expected;
    } cases[] = {
        {0, 0.0, 2 * std::numbers::pi + 1e-6, 0},
        {0, 0.0, 2 * std::numbers::pi + 1e-4, GCR_REV_SURF_ANGLE_DIFF},
        {0, 1.0, 1.0, GCR_REV_SURF_END_ANGLE},
        {0, 1.0, 1.0 + 0.5e-5, GCR_REV_SURF_END_ANGLE},
        {0, -7.0, -6.0, 0},  // the start angle has no range
        {0, 0.0, kNaN, GCR_REV_SURF_END_ANGLE},
        {GCR_NO_CHECKS, 1.0, 1.0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.end);
        MDA_PTR out = 5;
        EXPECT_EQ(gcr_RevSurf(c.options, 0, nullptr, vec, c.start, c.end, 0, model_, &out),
                  c.expected);
        EXPECT_EQ(out != 0, c.expected == 0);
    }
}

TEST_F(SurfaceConstructorTest, OffsetSurfaceTestsTheBaseOnlyWhenAsked) {
    static const double kTol[4] = {1e-6, 1e-4, 1e-4, 1e-6};
    // A bilinear net folded along its middle column: not tangent-continuous in u.
    const std::vector<double> folded = {0, 0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 1,
                                        0, 1, 0, 1, 1, 1, 0, 1, 1, 2, 1, 1};
    MDA_PTR kinked = 0;
    ASSERT_EQ(Nurb(0, 1, 1, 3, 2, folded, {0, 0, 1, 2, 2}, {0, 0, 1, 1}, &kinked), 0);
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    // The tolerance pointer is what asks for the continuity test: the same kinked base is accepted
    // with null and refused with kTol. The test also has to know the base as a surface, so a line
    // is turned away by its type.
    const struct {
        MDA_PTR base;
        const double* tol;
        KXX_CODE expected;
    } cases[] = {
        {PlaneSurf(), kTol, 0},
        {UnitPatch(), kTol, 0},
        {kinked, nullptr, 0},
        {kinked, kTol, GCR_OFF_SURF_CONT},
        {Line(a, b), kTol, GDX_INVALIDENTITYTYPE},
    };
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const auto& c = cases[k];
        MDA_PTR out = 5;
        EXPECT_EQ(gcr_OffsetSurf(0, 0, c.tol, -0.5, c.base, model_, &out), c.expected)
            << "case " << k;
        EXPECT_EQ(out != 0, c.expected == 0) << "case " << k;
        if (out == 0) continue;
        EXPECT_EQ(Read<gdx_offset_surf>(out).off_distance, -0.5);
        EXPECT_EQ(Read<gdx_offset_surf>(out).surface, c.base);
    }
    MDA_PTR out = 0;
    // GCR_NO_CHECKS wins over a given tolerance, and the kinked base is accepted.
    EXPECT_EQ(gcr_OffsetSurf(GCR_NO_CHECKS, 0, kTol, 1.0, kinked, model_, &out), 0);
}

TEST_F(SurfaceConstructorTest, RectTrimSurfaceChecksRangesAndMendsOpenSenses) {
    const MDA_PTR open = UnitPatch();
    const MDA_PTR closed_u = CylinderSurf();  // u over [0, 2 pi], closed; v over [0, 2], open
    // In an open direction the sense must agree with the parameters: 1 when they rise, 0 when they
    // fall. One that disagrees is turned with one warning, so sense 0 with 0.2 to 0.8 becomes 1.
    // Equal ends agree with neither, and a given 0 becomes 1. In a closed direction both senses
    // are possible, so the cylinder's u sense is kept while its v sense is still mended.
    const struct {
        MDA_PTR base;
        int us, vs;
        double u0, u1, v0, v1;
        KXX_CODE expected;
        int us_out, vs_out, u_warnings, v_warnings;
    } cases[] = {
        {open, 0, 1, 0.2, 0.8, 0.0, 1.0, 0, 1, 1, 1, 0},
        {open, 1, 1, 0.8, 0.2, 0.0, 1.0, 0, 0, 1, 1, 0},
        {open, 0, 1, 0.5, 0.5, 0.0, 1.0, 0, 1, 1, 1, 0},
        {open, 1, 0, 0.2, 0.8, 0.9, 0.1, 0, 1, 0, 0, 0},
        {open, 1, 0, 0.2, 0.8, 0.1, 0.9, 0, 1, 1, 0, 1},
        {closed_u, 0, 1, 1.0, 2.0, 0.5, 1.5, 0, 0, 1, 0, 0},
        {closed_u, 0, 0, 1.0, 2.0, 0.5, 1.5, 0, 0, 1, 0, 1},
        {open, 1, 1, -0.1, 0.8, 0.0, 1.0, GCR_TRIM_SURF_U_PARMS, 0, 0, 0, 0},
        {open, 1, 1, 0.1, 1.2, 0.0, 1.0, GCR_TRIM_SURF_U_PARMS, 0, 0, 0, 0},
        {open, 1, 1, kNaN, 0.8, 0.0, 1.0, GCR_TRIM_SURF_U_PARMS, 0, 0, 0, 0},
        {open, 1, 1, 0.1, 0.8, 0.0, 1.5, GCR_TRIM_SURF_V_PARMS, 0, 0, 0, 0},
        // u1 below the start of the range is not looked at.
        {open, 0, 1, 0.5, -1.0, 0.0, 1.0, 0, 0, 1, 0, 0},
    };
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const auto& c = cases[k];
        mpm_ClearStack(0);
        // The warnings never reach the stack, so these running totals are the only way to see
        // them; each row looks at its own difference.
        const int u_before = Counted(GCR_TRIM_SURF_U_OPEN_SENSE);
        const int v_before = Counted(GCR_TRIM_SURF_V_OPEN_SENSE);
        MDA_PTR out = 5;
        EXPECT_EQ(gcr_RectTrimSurf(0, 0, c.us, c.vs, c.u0, c.u1, c.v0, c.v1, c.base, model_, &out),
                  c.expected)
            << "case " << k;
        if (c.expected != 0) {
            EXPECT_EQ(out, 5u) << "case " << k;  // left alone on failure
            continue;
        }
        EXPECT_EQ(Counted(GCR_TRIM_SURF_U_OPEN_SENSE) - u_before, c.u_warnings) << "case " << k;
        EXPECT_EQ(Counted(GCR_TRIM_SURF_V_OPEN_SENSE) - v_before, c.v_warnings) << "case " << k;
        EXPECT_TRUE(Stacked().empty()) << "case " << k;  // printed, not stacked
        const auto s = Read<gdx_rect_trim_surf>(out);
        EXPECT_EQ(s.u_sense, c.us_out) << "case " << k;
        EXPECT_EQ(s.v_sense, c.vs_out) << "case " << k;
        // Only the senses are mended. The parameters are stored exactly as given, including the u1
        // of -1.0 in the last row.
        EXPECT_EQ(s.u0, c.u0);
        EXPECT_EQ(s.u1, c.u1);
        EXPECT_EQ(s.v0, c.v0);
        EXPECT_EQ(s.v1, c.v1);
        EXPECT_EQ(s.surface, c.base);
    }
    // Without checks the values are stored as given.
    MDA_PTR out = 0;
    ASSERT_EQ(gcr_RectTrimSurf(GCR_NO_CHECKS, 0, 0, 0x100, 5.0, 6.0, 0, 0, open, model_, &out), 0);
    // Sense 0 with u rising from 5 to 6, outside the patch's [0, 1], would break two rules with
    // checks on. Here neither the range nor the sense is touched.
    EXPECT_EQ(Read<gdx_rect_trim_surf>(out).u_sense, 0);
    EXPECT_EQ(Read<gdx_rect_trim_surf>(out).u1, 6.0);
}

// The two blocks belong to the constructor from the call on, refused or not, so the loop makes new
// ones for each row and frees none.
TEST_F(SurfaceConstructorTest, RectMeshTakesItsBlocks) {
    const struct {
        int options, nu, nv;
        KXX_CODE expected;
    } cases[] = {
        {0, 0, 2, GCR_RECT_MESH_NUM_U_POINTS},
        {0, 2, 0, GCR_RECT_MESH_NUM_V_POINTS},
        {GCR_NO_CHECKS, 0, 0, 0},
        {0, 2, 3, 0},
    };
    for (const auto& c : cases) {
        double*** points = nullptr;
        double*** parms = nullptr;
        ASSERT_EQ(mda_MallocArray(0, nullptr, sizeof(double), &points, 3, 2, 3, 3), 0);
        ASSERT_EQ(mda_MallocArray(0, nullptr, sizeof(double), &parms, 3, 2, 3, 2), 0);
        // The marks go into the last point of blocks sized 2 by 3, so finding them again shows
        // that the nested arrays arrived whole. The row with counts 0 and 0 keeps the same blocks,
        // so the counts play no part in what is stored.
        points[1][2][0] = 4.5;
        parms[1][2][1] = 0.75;
        MDA_PTR out = 5;
        EXPECT_EQ(gcr_RectMesh(c.options, 0, c.nu, c.nv, points, parms, model_, &out), c.expected);
        if (c.expected != 0) {
            EXPECT_EQ(out, 0u);
            continue;
        }
        With<gdx_rect_mesh>(out, [&](gdx_rect_mesh* m) {
            EXPECT_EQ(m->num_u_points, c.nu);
            EXPECT_EQ(m->num_v_points, c.nv);
            EXPECT_EQ(m->mesh_points[1][2][0], 4.5);
            EXPECT_EQ(m->mesh_parms[1][2][1], 0.75);
        });
    }
    MDA_PTR out = 0;
    // Null blocks pass even with checks on and counts of 1: the counts are checked, the arrays are
    // not asked for.
    ASSERT_EQ(gcr_RectMesh(0, 0, 1, 1, nullptr, nullptr, model_, &out), 0);
    EXPECT_EQ(Read<gdx_rect_mesh>(out).mesh_points, nullptr);
}

TEST_F(SurfaceConstructorTest, PolyShellTakesItsPolygonsAndTheirIndices) {
    // Builds a fan around point 0, polygon k having the corners 0, k + 1 and k + 2, so two
    // polygons use the four points 0 to 3. Each polygon owns a block of indices inside the outer
    // block, so the constructor takes over two levels of memory.
    const auto polygons = [&](int count) {
        std::vector<gdx_polygon> list;
        for (int k = 0; k < count; ++k)
            list.push_back({3, Block<std::int32_t>({0, k + 1, k + 2})});
        return Block(list);
    };
    const struct {
        int options, num_points, num_polygons;
        KXX_CODE expected;
    } cases[] = {
        {0, 0, 1, GCR_POLY_SHELL_NUM_POINTS},
        {0, 4, 0, GCR_POLY_SHELL_NUM_POLYGONS},
        {0, 4, 2, 0},
        {GCR_NO_CHECKS, 0, 0, 0},
    };
    for (const auto& c : cases) {
        MDA_PTR out = 5;
        gdx_polygon* list = c.num_polygons > 0 ? polygons(c.num_polygons) : nullptr;
        // 12 doubles are four points and 8 are four parameter pairs, whatever count the row
        // claims; the reads of points[11] and parms[7] below test their last entries.
        EXPECT_EQ(gcr_PolyShell(c.options, 0, c.num_points,
                                Block<double>(std::vector<double>(12, 1.0)),
                                Block<double>(std::vector<double>(8, 0.5)), c.num_polygons, list,
                                model_, &out),
                  c.expected);
        if (c.expected != 0) {
            EXPECT_EQ(out, 0u);
            continue;
        }
        With<gdx_poly_shell>(out, [&](gdx_poly_shell* s) {
            EXPECT_EQ(s->num_points, c.num_points);
            EXPECT_EQ(s->num_polygons, c.num_polygons);
            EXPECT_EQ(s->points[11], 1.0);
            EXPECT_EQ(s->parms[7], 0.5);
            for (int k = 0; k < c.num_polygons; ++k) {
                EXPECT_EQ(s->polygons[k].num_polygon_pnts, 3);
                EXPECT_EQ(s->polygons[k].polygon_pnts[2], k + 2);
            }
        });
    }
    MDA_PTR out = 0;
    ASSERT_EQ(gcr_PolyShell(0, 0, 1, nullptr, nullptr, 1, nullptr, model_, &out), 0);
    EXPECT_EQ(Read<gdx_poly_shell>(out).polygons, nullptr);
}

TEST_F(SurfaceConstructorTest, EdgeCurveNeedsItsModelCurveOrEveryParameterCurve) {
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    // parm is a line of its own, so a face's parameter curve cannot be mistaken for the model
    // curve.
    const MDA_PTR line = Line(a, b), surf = PlaneSurf(), parm = Line(a, b);
    const struct {
        int options;
        MDA_PTR model_curve;
        std::vector<gdx_edge_curve_face> faces;
        int pref;
        // With a model curve the faces need no parameter curves. Without one every face must have
        // its own, and a single 0 among them is refused. The preference must be 0 or 1 here, as 2
        // is refused, and an empty face list fails even with a model curve. The last row breaks
        // two of these rules and is still stored without checks.
        KXX_CODE expected;
    } cases[] = {
        {0, line, {{surf, 0}}, 1, 0},
        {0, 0, {{surf, parm}, {surf, parm}}, 0, 0},
        {0, 0, {{surf, parm}, {surf, 0}}, 0, GCR_EDGE_CURVE_NEED_PARMS},
        {0, line, {{surf, 0}}, 2, GCR_EDGE_CURVE_MOD_PREF},
        {0, line, {}, 1, GCR_EDGE_CURVE_SURF_PTRS},
        {GCR_NO_CHECKS, 0, {{surf, 0}}, 2, 0},
    };
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const auto& c = cases[k];
        const int n = static_cast<int>(c.faces.size());
        gdx_edge_curve_face* faces = n > 0 ? Block(c.faces) : nullptr;
        MDA_PTR out = 5;
        EXPECT_EQ(gcr_EdgeCurve(c.options, 0, c.model_curve, n, faces, c.pref, model_, &out),
                  c.expected)
            << "case " << k;
        if (c.expected != 0) {
            EXPECT_EQ(out, 0u);
            continue;
        }
        With<gdx_edge_curve>(out, [&](gdx_edge_curve* e) {
            EXPECT_EQ(e->mod_curve, c.model_curve);
            EXPECT_EQ(e->num_faces, n);
            EXPECT_EQ(e->mod_pref_flag, static_cast<char>(c.pref));
            EXPECT_EQ(e->approx_curv, 0u);
            // The last face is looked at, which exists because every accepted row has at least
            // one.
            EXPECT_EQ(e->faces[n - 1].surf, surf);
            EXPECT_EQ(e->faces[n - 1].parm, c.faces[n - 1].parm);
        });
    }
    // Three rows name this line but two of them are refused, and a refused call must leave no back
    // reference.
    EXPECT_EQ(Parents(line), 1);  // the one edge curve made on it
}

TEST_F(SurfaceConstructorTest, EdgeCurveFromParallelArrays) {
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    const MDA_PTR line = Line(a, b), s1 = PlaneSurf(), s2 = PlaneSurf();
    const MDA_PTR p1 = Line(a, b), p2 = Line(b, a);
    const MDA_PTR surfs[2] = {s1, s2}, parms[2] = {p1, p2};
    MDA_PTR out = 0;
    // A count of 0 parameter curves is allowed and gives every face the handle 0.
    ASSERT_EQ(gcr_EdgeCurve2(0, 0, line, 2, surfs, 0, nullptr, 1, model_, &out), 0);
    With<gdx_edge_curve>(out, [&](gdx_edge_curve* e) {
        EXPECT_EQ(e->faces[0].surf, s1);
        EXPECT_EQ(e->faces[1].surf, s2);
        EXPECT_EQ(e->faces[0].parm, 0u);
        EXPECT_EQ(e->faces[1].parm, 0u);
    });
    ASSERT_EQ(gcr_EdgeCurve2(0, 0, 0, 2, surfs, 2, parms, 0, model_, &out), 0);
    EXPECT_EQ(Read<gdx_edge_curve>(out).faces[1].parm, p2);
    // The number of parameter curves must be 0 or the number of faces; 1 against 2 leaves one face
    // in doubt and is refused.
    EXPECT_EQ(gcr_EdgeCurve2(0, 0, line, 2, surfs, 1, parms, 1, model_, &out),
              GCR_EDGE_CURVE_SURF_PTRS);
    EXPECT_EQ(gcr_EdgeCurve2(0, 0, line, 0, surfs, 0, parms, 1, model_, &out),
              GCR_EDGE_CURVE_SURF_PTRS);
    EXPECT_EQ(gcr_EdgeCurve2(0, 0, line, 1, surfs, 0, parms, -1, model_, &out),
              GCR_EDGE_CURVE_MOD_PREF);
    // The face array it builds is freed when the edge curve refuses it.
    EXPECT_EQ(gcr_EdgeCurve2(0, 0, 0, 2, surfs, 0, nullptr, 0, model_, &out),
              GCR_EDGE_CURVE_NEED_PARMS);
    EXPECT_EQ(out, 0u);
}

// A chain is closed when the end of its last use comes back to the start of its first, the sense
// deciding which end of an edge is which. The gap allowed lies between 0.0005, which closes, and
// 0.002, which does not.
TEST_F(SurfaceConstructorTest, CompositeEdgeCurveIsClosedWhenItsChainMeets) {
    const MDA_PTR ab = EdgeOnLine({0, 0, 0}, {1, 0, 0});
    const MDA_PTR bc = EdgeOnLine({1, 0, 0}, {1, 1, 0});
    const MDA_PTR ca = EdgeOnLine({1, 1, 0}, {0, 0, 0});
    const MDA_PTR c_near = EdgeOnLine({1, 1, 0}, {0.0005, 0, 0});
    const MDA_PTR c_far = EdgeOnLine({1, 1, 0}, {0.002, 0, 0});
    // Drawn from (1, 0, 0) to the origin. Used with sense 0 it starts at the origin and stands in
    // for ab; with sense 1 the chain starts at (1, 0, 0) while ca ends at the origin, so it is
    // open.
    const MDA_PTR ba = EdgeOnLine({1, 0, 0}, {0, 0, 0});
    MDA_PTR square = 0;
    {
        // One edge on a closed polyline starts and ends at the same point, so it makes a closed
        // chain by itself in either sense.
        MDA_PTR closed_curve = Polyline({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0});
        ASSERT_EQ(gcr_EdgeCurve(0, 0, closed_curve, 1, Block<gdx_edge_curve_face>({{PlaneSurf(), 0}}),
                                1, model_, &square),
                  0);
    }
    const struct {
        std::vector<gdx_surf_curve_use> entries;
        int closed;
    } cases[] = {
        {{{1, ab}, {1, bc}, {1, ca}}, 1},
        {{{1, ab}, {1, bc}, {1, c_near}}, 1},
        {{{1, ab}, {1, bc}, {1, c_far}}, 0},
        {{{0, ba}, {1, bc}, {1, ca}}, 1},  // the first use runs against its curve
        {{{1, ba}, {1, bc}, {1, ca}}, 0},
        {{{0, square}}, 1},
        {{{1, ab}}, 0},
    };
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const auto& c = cases[k];
        MDA_PTR out = 0;
        ASSERT_EQ(gcr_CompEdgeCurve(0, 0x04000004, static_cast<int>(c.entries.size()),
                                    Block(c.entries), model_, &out),
                  0)
            << "case " << k;
        With<gdx_comp_edge_curve>(out, [&](gdx_comp_edge_curve* e) {
            EXPECT_EQ(e->closed, c.closed) << "case " << k;
            EXPECT_EQ(e->num_of_edge_curves, static_cast<int>(c.entries.size()));
            EXPECT_EQ(e->surf_curves[0].edge_curve, c.entries[0].edge_curve);
            EXPECT_EQ(e->surf_curves[0].sense, c.entries[0].sense);
            EXPECT_EQ(e->hdr.orig_db_ptr, 0x04000004u);
        });
    }
    // bc is used in the first five rows, and each composite counts once as its parent.
    EXPECT_EQ(Parents(bc), 5);
}

TEST_F(SurfaceConstructorTest, CompositeEdgeCurveRefusalsAndOwnership) {
    const MDA_PTR ab = EdgeOnLine({0, 0, 0}, {1, 0, 0});
    MDA_PTR no_point = 0;  // neither a preferred model curve nor a parameter curve
    // Needs GCR_NO_CHECKS, since the checks refuse an edge with no model curve and a face without
    // a parameter curve. It is made to fail later, when its end point is asked for.
    ASSERT_EQ(gcr_EdgeCurve(GCR_NO_CHECKS, 0, 0, 1, Block<gdx_edge_curve_face>({{PlaneSurf(), 0}}),
                            0, model_, &no_point),
              0);
    MDA_PTR out = 5;
    // Refused before the entries are taken: they stay the caller's.
    std::vector<std::vector<gdx_surf_curve_use>> refused = {{{1, ab}, {1, 0}}, {}};
    for (const auto& entries : refused) {
        gdx_surf_curve_use* block = entries.empty() ? nullptr : Block(entries);
        EXPECT_EQ(gcr_CompEdgeCurve(0, 0, static_cast<int>(entries.size()), block, model_, &out),
                  GCR_EDGE_CURVE_SURF_PTRS);
        EXPECT_EQ(out, 0u);
        if (block != nullptr) mda_Free(0, nullptr, block);
    }
    gdx_surf_curve_use* block = Block<gdx_surf_curve_use>({{1, no_point}});
    EXPECT_EQ(gcr_CompEdgeCurve(0, 0, 1, block, model_, &out), GDX_EC_MISSING_PARM);
    // The failure came from working out the end points, before the entries were taken over, so
    // this block too is still the caller's to free.
    mda_Free(0, nullptr, block);
    // Without checks an empty chain is made, open.
    ASSERT_EQ(gcr_CompEdgeCurve(GCR_NO_CHECKS, 0, 0, nullptr, model_, &out), 0);
    EXPECT_EQ(Read<gdx_comp_edge_curve>(out).closed, 0);
    // The two-array front keeps the low byte of each sense and frees its own array on failure.
    const std::int32_t senses[2] = {0x100, 0x101};
    const MDA_PTR ba = EdgeOnLine({1, 0, 0}, {0, 0, 0});
    const MDA_PTR chain[2] = {ba, ba};  // back along ba, then forward along it
    ASSERT_EQ(gcr_CompEdgeCurve2(0, 0, 2, senses, chain, model_, &out), 0);
    With<gdx_comp_edge_curve>(out, [&](gdx_comp_edge_curve* e) {
        EXPECT_EQ(e->surf_curves[0].sense, 0);
        EXPECT_EQ(e->surf_curves[1].sense, 1);
        EXPECT_EQ(e->surf_curves[1].edge_curve, ba);
        // Along ba backwards runs from the origin to (1, 0, 0), and forwards leads back, so the
        // chain meets. It can do so only if 0x100 was cut to sense 0.
        EXPECT_EQ(e->closed, 1);
    });
    const MDA_PTR broken[2] = {ab, 0};
    EXPECT_EQ(gcr_CompEdgeCurve2(0, 0, 2, senses, broken, model_, &out), GCR_EDGE_CURVE_SURF_PTRS);
    const MDA_PTR unevaluable[1] = {no_point};
    // The edge is a valid handle and passes the first test, but no point can be found on it, so
    // the code comes from the evaluation.
    EXPECT_EQ(gcr_CompEdgeCurve2(0, 0, 1, senses, unevaluable, model_, &out),
              GDX_EC_MISSING_PARM);
    EXPECT_EQ(out, 0u);
}

// An open bound is only warned about, once for each, and the surface is still made. The warnings
// come even under GCR_NO_CHECKS, which every row uses.
TEST_F(SurfaceConstructorTest, CurveBoundedSurfaceAcceptsOpenBoundsWithAWarning) {
    const MDA_PTR ab = EdgeOnLine({0, 0, 0}, {1, 0, 0});
    const MDA_PTR ba = EdgeOnLine({1, 0, 0}, {0, 0, 0});
    MDA_PTR loop = 0, open = 0;
    // Out along ab and back along ba gives a closed chain of two edges; ab alone, below, gives an
    // open one.
    ASSERT_EQ(gcr_CompEdgeCurve(0, 0, 2, Block<gdx_surf_curve_use>({{1, ab}, {1, ba}}), model_,
                                &loop),
              0);
    ASSERT_EQ(gcr_CompEdgeCurve(0, 0, 1, Block<gdx_surf_curve_use>({{1, ab}}), model_, &open), 0);
    const MDA_PTR plane = PlaneSurf(), cylinder = CylinderSurf();
    const struct {
        MDA_PTR surf;
        std::vector<MDA_PTR> bounds;
        // 1 for a surface open in both directions, as the plane and the patch are, and 0 for the
        // cylinder, which closes round its axis.
        int open_surf;
        std::size_t warnings;
    } cases[] = {
        {plane, {loop}, 1, 0},
        {plane, {loop, open}, 1, 1},
        {cylinder, {loop}, 0, 0},
        {UnitPatch(), {open, open}, 1, 2},
    };
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const auto& c = cases[k];
        // Each row expects an exact list of warnings, so those of the row before must go first.
        mpm_ClearStack(0);
        MDA_PTR out = 0;
        ASSERT_EQ(gcr_CurveBoundedSurf(GCR_NO_CHECKS, 0x04000006, c.surf, 0x101, 0x200,
                                       static_cast<int>(c.bounds.size()), Block(c.bounds), model_,
                                       &out),
                  0)
            << "case " << k;
        EXPECT_EQ(Stacked(), std::vector<KXX_CODE>(c.warnings, GCR_CBS_OPEN_CEC)) << "case " << k;
        With<gdx_curve_bounded_surf>(out, [&](gdx_curve_bounded_surf* s) {
            EXPECT_EQ(s->surf, c.surf);
            EXPECT_EQ(s->open_surf, c.open_surf) << "case " << k;
            // The flags are kept as one byte: 0x101 leaves 1, while 0x200 leaves 0 although the
            // value passed was not zero.
            EXPECT_EQ(s->implicit_outer, 1);
            EXPECT_EQ(s->first_is_outer, 0);
            EXPECT_EQ(s->num_of_bounds, static_cast<int>(c.bounds.size()));
            EXPECT_EQ(s->comp_edge_curve[c.bounds.size() - 1], c.bounds.back());
            EXPECT_EQ(s->hdr.orig_db_ptr, 0x04000006u);
        });
    }
    const std::vector<MDA_PTR> caller = {loop, open};
    MDA_PTR out = 0;
    // This form gets the vector's own storage, which the store could not take over or free, so the
    // record needs a block of its own.
    ASSERT_EQ(gcr_CurveBoundedSurf2(0, 0, plane, 0, 1, 2, caller.data(), model_, &out), 0);
    EXPECT_EQ(Read<gdx_curve_bounded_surf>(out).comp_edge_curve[1], open);
    EXPECT_EQ(Read<gdx_curve_bounded_surf>(out).first_is_outer, 1);
    // A bound that cannot be read ends the call with the store's code; the block is freed.
    mpm_ClearStack(0);
    // The second bound is handle 0. The surface needs to read each bound to see whether it is
    // closed, so the call must end there, with any non-zero code.
    EXPECT_NE(gcr_CurveBoundedSurf(0, 0, plane, 0, 0, 2, Block<MDA_PTR>({loop, 0}), model_, &out),
              0);
    EXPECT_EQ(out, 0u);
    // The model test runs even under the no-check option.
    const int foreign = ForeignModel();
    EXPECT_EQ(gcr_CurveBoundedSurf(GCR_NO_CHECKS, 0, plane, 0, 0, 1, Block<MDA_PTR>({loop}),
                                   foreign, &out),
              GCR_INVALID_MODEL);
    // caller keeps its storage on this refused call, while the block given to gcr_CurveBoundedSurf
    // above is not freed here.
    EXPECT_EQ(gcr_CurveBoundedSurf2(GCR_NO_CHECKS, 0, plane, 0, 0, 1, caller.data(), foreign, &out),
              GCR_INVALID_MODEL);
    mda_FreeModel(0, foreign);
}

}  // namespace
