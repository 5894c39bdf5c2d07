// NURBS surfaces refitted at the degrees asked: exact copies and elevations where the degrees
// allow, and for every other route (bilinear facets, extrusions, revolutions, the general
// least-squares fit) a surface that stays within the tolerance of the source both ways,
// measured on dense samples; failures leave the point tolerance as it was.
#include <algorithm>
#include <cmath>

#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfconv.h"
#include "kxelib/gdx/tests/surface_fixture.h"
#include "kxelib/mpm/mpm.h"
#include "kxelib/mth/mth.h"

namespace {
constexpr double kPiSurfaceApproximation = M_PI;
constexpr int kAllowRational = 0x8;

// The largest distance from dense samples of a to b, each projected from the same fractions
// of the bounds.
double OneWay(const gdx_nurb_surf* a, const gdx_nurb_surf* b) {
    const double bounds[4] = {b->u_bounds[0], b->u_bounds[1], b->v_bounds[0], b->v_bounds[1]};
    double worst = 0;
    for (int i = 0; i <= 40; ++i)
        for (int j = 0; j <= 40; ++j) {
            double P[3], Q[3], u = 0, v = 0;
            gdx_EvalNurbSurfPnt(1, a, i / 40.0, j / 40.0, P);
            gdx__ProjectPtSurfaceNewton(1, b, 0, 0, bounds, P, i / 40.0, j / 40.0, 40, 1e-15,
                                        1e-14, 0, &u, &v, Q);
            worst = std::max(worst, mth_GetDistance(3, P, Q));
        }
    return worst;
}
double Deviation(const gdx_nurb_surf* a, const gdx_nurb_surf* b) {
    return std::max(OneWay(a, b), OneWay(b, a));
}

class SurfaceApproximation : public SurfaceFixture {
  protected:
    KXX_CODE Approx(int options, const gdx_nurb_surf* s, double tol, int passes, int ud, int vd,
                    GdxSurfPtr* result) {
        GDX_OUT out{};
        const KXX_CODE rc =
            gdx__ApproxNurbSurfWithNurb(options, model_, s, tol, passes, ud, vd, &out);
        if (rc == 0) result->reset(static_cast<gdx_nurb_surf*>(out.entity));
        return rc;
    }
    GdxSurfPtr InMemory(MDA_PTR p) {
        const LockedSurf s(p);
        gdx_nurb_surf* copy = nullptr;
        EXPECT_EQ(gdx__CopyNurbSurf(0, model_, s.surf(), &copy), 0);
        return GdxSurfPtr(copy);
    }
};

TEST_F(SurfaceApproximation, SameDegreesGiveAnIdenticalCopy) {
    const GdxSurfPtr src = InMemory(Wavy(false));
    GdxSurfPtr r;
    ASSERT_EQ(Approx(0, src.get(), 1e-3, 1, 2, 3, &r), 0);
    ASSERT_NE(r.get(), src.get());
    ASSERT_EQ(r->num_of_u_knots, src->num_of_u_knots);
    EXPECT_TRUE(std::equal(src->u_knots, src->u_knots + src->num_of_u_knots, r->u_knots));
    EXPECT_TRUE(std::equal(src->v_knots, src->v_knots + src->num_of_v_knots, r->v_knots));
    for (int j = 0; j < src->num_of_v_ctrl_pts; ++j)
        EXPECT_TRUE(std::equal(src->ctrl_pts[j], src->ctrl_pts[j] + src->u_coords, r->ctrl_pts[j]));
}

TEST_F(SurfaceApproximation, RationalSourcesUnderTheRationalOption) {
    const GdxSurfPtr src = InMemory(Wavy(true));
    GdxSurfPtr r;
    ASSERT_EQ(Approx(kAllowRational, src.get(), 1e-3, 10, 4, 4, &r), 0);
    EXPECT_EQ(r->rational, 1);
    EXPECT_EQ(r->u_degree, 4);
    EXPECT_EQ(r->v_degree, 4);
    EXPECT_LT(Deviation(src.get(), r.get()), 1e-12);
    mpm__LastError = 0;
    EXPECT_EQ(Approx(kAllowRational, src.get(), 1e-3, 10, 1, 3, &r), GDX_NORAT);
    EXPECT_EQ(mpm__LastError, GDX_NORAT);
}

TEST_F(SurfaceApproximation, FittedRoutesStayWithinTheTolerance) {
    const double ref[3] = {1, 0, 0}, centre[3] = {0, 0, 0}, top[3] = {0, 0, 2};
    GDX_OUT out{};
    ASSERT_EQ(gdx__CylinderToNurbSurf(0, model_, ref, 1.5, centre, top, &out), 0);
    const GdxSurfPtr cylinder(static_cast<gdx_nurb_surf*>(out.entity));
    // A revolved form: a cubic generatrix turned 250 degrees about a slanted axis.
    gdx_nurb_curve* gen = NurbsInMemory(3, {0, 0, 0, 0, 1, 1, 1, 1},
                                        {2, 0, 0, 1, 3, 0, 1, 1, 2.5, 0, 2, 1, 3, 0, 3, 1});
    const double o[3] = {0, 0.5, 0}, z[3] = {0, 0.6, 0.8};
    ASSERT_EQ(gdx__RevSurfToNurbSurf(0, model_, o, z, gen, 0, 250 * kPiSurfaceApproximation / 180, &out), 0);
    const GdxSurfPtr revolved(static_cast<gdx_nurb_surf*>(out.entity));
    mda_FreeEntity(0, gen);
    // An extrusion of a rational arc, not marked as one.
    const double w = std::sqrt(0.5), vec[3] = {0.5, 0.5, 3};
    gdx_nurb_curve* arc = NurbsInMemory(2, {0, 0, 0, 1, 1, 1}, {1, 0, 0, 1, 1, 1, 0, w, 0, 1, 0, 1});
    ASSERT_EQ(gdx__TabcylToNurbSurf(GDX_TABCYL_CURVE_IN_V, model_, vec, arc, &out), 0);
    const GdxSurfPtr extruded(static_cast<gdx_nurb_surf*>(out.entity));
    extruded->type = 0;
    mda_FreeEntity(0, arc);
    const GdxSurfPtr wavy = InMemory(Wavy(true)), wavy_plain = InMemory(Wavy(false));
    // Bounds inside the knot range: the piece inside them is fitted.
    const GdxSurfPtr inner = InMemory(Wavy(false));
    inner->u_bounds[0] = 0.2, inner->v_bounds[1] = 2.7;
    struct Case {
        const char* name;
        const gdx_nurb_surf* s;
        int ud, vd;
        double tol;
    } cases[] = {
        {"bilinear facets of a cylinder", cylinder.get(), 1, 1, 1e-3},
        {"revolved form, cubic both ways", revolved.get(), 3, 3, 1e-4},
        // Circles are not fitted at degree 1: the general fit takes it.
        {"revolved form, linear across its circles", revolved.get(), 3, 1, 1e-2},
        {"extrusion of a rational arc", extruded.get(), 2, 3, 1e-5},
        {"rational surface, general fit", wavy.get(), 2, 3, 1e-4},
        {"lower degrees, general fit", wavy_plain.get(), 2, 2, 1e-5},
        {"piece inside the bounds", inner.get(), 2, 2, 1e-4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double point_tol = gdx_Tol(MODEL_SPACE_PNT_TOL);
        GdxSurfPtr r;
        ASSERT_EQ(Approx(0, c.s, c.tol, 10, c.ud, c.vd, &r), 0);
        EXPECT_EQ(gdx_Tol(MODEL_SPACE_PNT_TOL), point_tol);
        EXPECT_EQ(r->rational, 0);
        EXPECT_EQ(r->u_degree, c.ud);
        EXPECT_EQ(r->v_degree, c.vd);
        EXPECT_LE(Deviation(c.s, r.get()), c.tol);
    }
}

TEST_F(SurfaceApproximation, FitsThatDoNotConvergeReportItAndRestoreTheTolerance) {
    const GdxSurfPtr wavy = InMemory(Wavy(true));
    const double point_tol = gdx_Tol(MODEL_SPACE_PNT_TOL);
    for (const int passes : {1, 0}) {
        SCOPED_TRACE(passes);
        mpm__LastError = 0;
        GdxSurfPtr r;
        EXPECT_EQ(Approx(0, wavy.get(), 1e-9, passes, 2, 2, &r), GDX_NOCONVERGE);
        EXPECT_EQ(mpm__LastError, 0);  // not posted
        EXPECT_EQ(r.get(), nullptr);
        EXPECT_EQ(gdx_Tol(MODEL_SPACE_PNT_TOL), point_tol);
    }
}

TEST_F(SurfaceApproximation, ALinearDirectionWithoutRangeIsRefused) {
    // Linear in u with every u knot equal: no span to sample. The sample count of such a
    // direction never grew and the fit never started.
    std::vector<double> net;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 2; ++i)
            net.insert(net.end(), {double(i), double(j), std::sin(i + 2.0 * j) + 0.3 * j * j, 1});
    const GdxSurfPtr s =
        InMemory(NurbSurf(1, 3, {0, 0, 1, 1}, {0, 0, 0, 0, 1, 1, 1, 1}, 2, 4, net, false));
    std::fill_n(s->u_knots, s->num_of_u_knots, 0.0);
    s->u_bounds[0] = s->u_bounds[1] = 0.0;
    GdxSurfPtr r;
    mpm__LastError = 0;
    EXPECT_EQ(Approx(0, s.get(), 1e-3, 10, 2, 2, &r), GDX_BADDATA);
    EXPECT_EQ(mpm__LastError, GDX_BADDATA);
    EXPECT_EQ(r, nullptr);
}

TEST_F(SurfaceApproximation, RequestsWithoutADegreeOrAResolvableToleranceAreRefused) {
    const GdxSurfPtr wavy = InMemory(Wavy(false));
    struct Case {
        int ud, vd;
        double tol;
    } cases[] = {{0, 2, 1e-3},         {2, -1, 1e-3},  {2, 2, 0.0}, {2, 2, -1e-3},
                 {2, 2, std::nan("")},
                 // Finer than the doubles of the net resolve: the fit would refine without end.
                 {2, 2, 1e-15},        {2, 2, 1e-20}};
    for (const Case& c : cases) {
        GdxSurfPtr r;
        mpm__LastError = 0;
        EXPECT_EQ(Approx(0, wavy.get(), c.tol, 10, c.ud, c.vd, &r), GDX_BADDATA);
        EXPECT_EQ(mpm__LastError, GDX_BADDATA);
    }
}

// Just above the finest tolerance the net resolves, and on a net far from the origin, a fit
// still ends: with a fit or with NOCONVERGE, never refused as bad data.
TEST_F(SurfaceApproximation, FitsNearTheFinestResolvableToleranceEnd) {
    const GdxSurfPtr near_origin = InMemory(Wavy(false)), far_away = InMemory(Wavy(true));
    for (int j = 0; j < far_away->num_of_v_ctrl_pts; ++j)
        for (int i = 0; i < far_away->num_of_u_ctrl_pts; ++i)
            far_away->ctrl_pts[j][4 * i] += 1e6 * far_away->ctrl_pts[j][4 * i + 3];
    struct Case {
        const char* name;
        const gdx_nurb_surf* s;
        double tol;
    } cases[] = {{"just above the floor", near_origin.get(), 1e-13},
                 {"far from the origin", far_away.get(), 1e-7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GdxSurfPtr r;
        const KXX_CODE rc = Approx(0, c.s, c.tol, 10, 2, 2, &r);
        EXPECT_TRUE(rc == 0 || rc == GDX_NOCONVERGE) << std::hex << rc;
        if (rc == 0) {
            EXPECT_LE(Deviation(c.s, r.get()), c.tol);
        }
    }
}

}  // namespace
