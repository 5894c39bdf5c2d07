// What the surface fits rely on: patches reparametrised by the length of their control
// polygons with the shape unchanged, extrusions found in the control net with their vector,
// bilinear surfaces through a facet grid within the chord tolerance, and the knots of one fit
// direction refined from an iso-curve until the fit stays within its tolerance.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "kxelib/gdx/gdx_approx.h"
#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfconv.h"
#include "kxelib/gdx/tests/surface_fixture.h"
#include "kxelib/mth/mth.h"

namespace {

class SurfaceFitPreparation : public SurfaceFixture {
  protected:
    // Degree 2 in u with a C0 joint at u = 1 between patches whose polygons have lengths 1
    // and 3; degree 1 in v over two rows (a v knot vector given to test clamping).
    gdx_nurb_surf* TwoPatches(std::vector<double> vk = {0, 0, 1, 1}, int nv = 2) {
        std::vector<double> net;
        const double xs[5] = {0, 0.5, 1, 2.5, 4};
        for (int j = 0; j < nv; ++j)
            for (const double x : xs) net.insert(net.end(), {x, double(j), 0.5 * j, 1});
        const MDA_PTR p = NurbSurf(2, 1, {0, 0, 0, 1, 1, 2, 2, 2}, vk, 5, nv, net, false);
        void* e = nullptr;
        EXPECT_EQ(mda_LockEntity(0, p, &e), 0);
        gdx_nurb_surf* copy = nullptr;
        EXPECT_EQ(gdx__CopyNurbSurf(0, model_, static_cast<gdx_nurb_surf*>(e), &copy), 0);
        mda_UnlockEntity(0, p);
        return copy;
    }
    gdx_nurb_surf* Sweep(const gdx_nurb_curve* c, const double* vec, bool curve_in_v) {
        GDX_OUT out{};
        EXPECT_EQ(gdx__TabcylToNurbSurf(curve_in_v ? GDX_TABCYL_CURVE_IN_V : 0, model_, vec, c,
                                        &out),
                  0);
        return static_cast<gdx_nurb_surf*>(out.entity);
    }
};

std::vector<double> KnotsSurfaceFitPreparation(const gdx_nurb_surf* s, bool u) {
    const double* k = u ? s->u_knots : s->v_knots;
    return std::vector<double>(k, k + (u ? s->num_of_u_knots : s->num_of_v_knots));
}

TEST_F(SurfaceFitPreparation, PatchesGetParameterLengthsOfTheirPolygons) {
    gdx_nurb_surf* s = TwoPatches();
    s->u_bounds[0] = 0.5, s->u_bounds[1] = 1.5;  // inside the first and the second patch
    gdx_nurb_surf* before = nullptr;
    ASSERT_EQ(gdx__CopyNurbSurf(0, model_, s, &before), 0);
    int report = -1;
    ASSERT_EQ(gdx__ImproveNurbSurfParameters(0, s, &report), 0);
    EXPECT_EQ(report, 1);
    // Shares 1 : 3 of the range 2; v has one patch and stays.
    EXPECT_EQ(KnotsSurfaceFitPreparation(s, true), (std::vector<double>{0, 0, 0, 0.5, 0.5, 2, 2, 2}));
    EXPECT_EQ(KnotsSurfaceFitPreparation(s, false), KnotsSurfaceFitPreparation(before, false));
    EXPECT_DOUBLE_EQ(s->u_bounds[0], 0.25);
    EXPECT_DOUBLE_EQ(s->u_bounds[1], 1.25);
    // The shape is unchanged: old u in the first patch maps by u / 2, in the second by
    // 0.5 + 1.5 (u - 1).
    for (int i = 0; i <= 8; ++i)
        for (const double v : {0.0, 0.3, 1.0}) {
            const double u = i / 4.0, w = u <= 1 ? u / 2 : 0.5 + 1.5 * (u - 1);
            double p[3], q[3];
            gdx_EvalNurbSurfPnt(0, before, u, v, p);
            gdx_EvalNurbSurfPnt(0, s, w, v, q);
            EXPECT_LT(mth_GetDistance(3, p, q), 1e-14) << u << ", " << v;
        }
    mda_FreeEntity(0, before);
    mda_FreeEntity(0, s);
}

TEST_F(SurfaceFitPreparation, BoundsMoveOnceWhenAPatchGrowsOverItsNeighbour) {
    // Polygons 3 : 1, so the first patch grows from [0, 1] to [0, 1.5] and a moved bound
    // lands inside the old range of the second patch: it must not be mapped again.
    gdx_nurb_surf* s = TwoPatches();
    const double xs[5] = {0, 1.5, 3, 3.5, 4};
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 5; ++i) s->ctrl_pts[j][4 * i] = xs[i];
    struct Case {
        double lo, hi, new_lo, new_hi;
    } cases[] = {{0.8, 1.0, 1.2, 1.5}, {1.0, 1.5, 1.5, 1.75}, {0.4, 1.2, 0.6, 1.6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lo);
        gdx_nurb_surf* t = nullptr;
        ASSERT_EQ(gdx__CopyNurbSurf(0, model_, s, &t), 0);
        t->u_bounds[0] = c.lo, t->u_bounds[1] = c.hi;
        int report = -1;
        ASSERT_EQ(gdx__ImproveNurbSurfParameters(0, t, &report), 0);
        EXPECT_EQ(report, 1);
        EXPECT_EQ(KnotsSurfaceFitPreparation(t, true), (std::vector<double>{0, 0, 0, 1.5, 1.5, 2, 2, 2}));
        EXPECT_NEAR(t->u_bounds[0], c.new_lo, 1e-15);
        EXPECT_NEAR(t->u_bounds[1], c.new_hi, 1e-15);
        // The bounds still cut the same points off the surface.
        for (int q = 0; q < 2; ++q) {
            double p0[3], p1[3];
            gdx_EvalNurbSurfPnt(0, s, q ? c.hi : c.lo, 0.5, p0);
            gdx_EvalNurbSurfPnt(0, t, t->u_bounds[q], 0.5, p1);
            EXPECT_LT(mth_GetDistance(3, p0, p1), 1e-14);
        }
        mda_FreeEntity(0, t);
    }
    mda_FreeEntity(0, s);
}

TEST_F(SurfaceFitPreparation, DirectionsThatCannotBeReparametrisedStay) {
    struct Case {
        const char* name;
        std::vector<double> vk;
        int nv, report;
    } cases[] = {
        {"v with a joint too", {0, 0, 1, 2, 2}, 3, 3},
        {"v not clamped", {0, 0.5, 1, 2}, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gdx_nurb_surf* s = TwoPatches(c.vk, c.nv);
        int report = -1;
        ASSERT_EQ(gdx__ImproveNurbSurfParameters(0, s, &report), 0);
        EXPECT_EQ(report, c.report);
        if (c.report == 1) {
            EXPECT_EQ(KnotsSurfaceFitPreparation(s, false), c.vk);
        }
        mda_FreeEntity(0, s);
    }
    // A patch whose polygon has no length would take no share: u stays as it was.
    gdx_nurb_surf* s = TwoPatches();
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 3; ++k) s->ctrl_pts[j][4 * i + k] = s->ctrl_pts[j][k];
    const std::vector<double> uk = KnotsSurfaceFitPreparation(s, true);
    int report = -1;
    ASSERT_EQ(gdx__ImproveNurbSurfParameters(0, s, &report), 0);
    EXPECT_EQ(report, 0);
    EXPECT_EQ(KnotsSurfaceFitPreparation(s, true), uk);
    mda_FreeEntity(0, s);
}

TEST_F(SurfaceFitPreparation, ExtrusionsAreFoundInTheControlNet) {
    // A planar cubic in z = 0 and a rational arc in x = 0.
    gdx_nurb_curve* cubic =
        NurbsInMemory(3, {0, 0, 0, 0, 1, 2, 2, 2, 2},
                      {0, 0, 0, 1, 1, 2, 0, 1, 2, -1, 0, 1, 3, 0, 0, 1, 4, 1, 0, 1});
    const double w = std::sqrt(0.5);
    gdx_nurb_curve* arc = NurbsInMemory(2, {0, 0, 0, 1, 1, 1}, {0, 1, 0, 1, 0, 1, 1, w, 0, 0, 1, 1});
    const double up[3] = {0, 0, 2.5}, slant[3] = {1, 1, 1}, along_x[3] = {3, 0, 0};
    struct Case {
        const char* name;
        gdx_nurb_surf* surface;
        int direction, perpendicular;
        const double* vec;
        const gdx_nurb_curve* curve;
    } cases[] = {
        {"cubic swept square, in u", Sweep(cubic, up, false), 1, 1, up, cubic},
        {"cubic swept slanting, in v", Sweep(cubic, slant, true), 0, 0, slant, cubic},
        {"rational arc swept square", Sweep(arc, along_x, false), 1, 1, along_x, arc},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char form : {0, 7}) {
            c.surface->type = form;
            int extruded = -1, direction = -1, perpendicular = -1;
            gdx_nurb_curve* gen = nullptr;
            double vec[3];
            ASSERT_EQ(gdx__ExtrudeParametersFromNurb(0, model_, c.surface, &extruded, &gen,
                                                     &direction, vec, &perpendicular),
                      0);
            ASSERT_EQ(extruded, 1);
            EXPECT_EQ(direction, c.direction);
            EXPECT_EQ(perpendicular, c.perpendicular);
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(vec[k], c.vec[k], 1e-14);
            // The generating curve is the swept curve.
            for (int i = 0; i <= 10; ++i) {
                double p[3], q[3];
                gdx__EvalNurbCurveDerivs(1, gen, i / 10.0, 0, p);
                gdx__EvalNurbCurveDerivs(1, c.curve, i / 10.0, 0, q);
                EXPECT_LT(mth_GetDistance(3, p, q), 1e-14);
            }
            mda_FreeEntity(0, gen);
        }
    }
    // Not extrusions: a surface of no straight lines, a sweep whose bounds lie inside its
    // knot range, and one whose first line's weights vary along it.
    gdx_nurb_surf* inside = Sweep(cubic, up, false);
    inside->u_bounds[0] = 0.5;
    gdx_nurb_surf* weights = Sweep(cubic, up, true);
    weights->ctrl_pts[0][3] = 2.0;
    for (int k = 0; k < 3; ++k) weights->ctrl_pts[0][k] *= 2.0;
    weights->rational = 1;
    const LockedSurf wavy(Wavy(false));
    for (const gdx_nurb_surf* s : std::vector<const gdx_nurb_surf*>{wavy.surf(), inside, weights}) {
        int extruded = -1, direction = -1, perpendicular = -1;
        gdx_nurb_curve* gen = nullptr;
        double vec[3];
        ASSERT_EQ(gdx__ExtrudeParametersFromNurb(0, model_, s, &extruded, &gen, &direction, vec,
                                                 &perpendicular),
                  0);
        EXPECT_EQ(extruded, 0);
        EXPECT_EQ(gen, nullptr);
    }
    for (const Case& c : cases) mda_FreeEntity(0, c.surface);
    for (void* e : {static_cast<void*>(inside), static_cast<void*>(weights),
                    static_cast<void*>(cubic), static_cast<void*>(arc)})
        mda_FreeEntity(0, e);
}

TEST_F(SurfaceFitPreparation, BilinearSurfaceThroughTheFacetGridStaysWithinTheChordTolerance) {
    const double ref[3] = {1, 0, 0}, centre[3] = {0, 0, 0}, top[3] = {0, 0, 3};
    const double R = 2.0;
    GDX_OUT out{};
    ASSERT_EQ(gdx__CylinderToNurbSurf(0, model_, ref, R, centre, top, &out), 0);
    const GdxSurfPtr cyl(static_cast<gdx_nurb_surf*>(out.entity));
    for (const double tol : {1e-2, 1e-3, 1e-4}) {
        SCOPED_TRACE(tol);
        gdx_approx_data* const current = gdx__ApproxData;
        ASSERT_EQ(gdx__LinApxSurfWithNurbSurf(0, model_, cyl.get(), tol, &out), 0);
        EXPECT_EQ(gdx__ApproxData, current);
        const GdxSurfPtr lin(static_cast<gdx_nurb_surf*>(out.entity));
        ASSERT_EQ(lin->u_degree, 1);
        ASSERT_EQ(lin->v_degree, 1);
        const int C = lin->num_of_u_ctrl_pts, R_ = lin->num_of_v_ctrl_pts;
        ASSERT_EQ(lin->num_of_u_knots, C + 2);
        ASSERT_EQ(lin->num_of_v_knots, R_ + 2);
        EXPECT_EQ(lin->u_knots[0], lin->u_knots[1]);
        EXPECT_EQ(lin->u_knots[C], lin->u_knots[C + 1]);
        EXPECT_EQ(lin->rational, 0);
        // It passes through the grid points, which lie on the cylinder, at their parameters.
        for (int i = 0; i < C; ++i)
            for (int j = 0; j < R_; ++j) {
                double p[3];
                gdx_EvalNurbSurfPnt(0, lin.get(), lin->u_knots[i + 1], lin->v_knots[j + 1], p);
                EXPECT_LT(mth_GetDistance(3, p, &lin->ctrl_pts[j][4 * i]), 1e-14);
                EXPECT_NEAR(std::hypot(p[0], p[1]), R, 1e-12);
            }
        // Everywhere between them it stays within the chord tolerance of the cylinder.
        double worst = 0;
        for (int i = 0; i <= 200; ++i)
            for (int j = 0; j <= 20; ++j) {
                double p[3];
                gdx_EvalNurbSurfPnt(1, lin.get(), i / 200.0, j / 20.0, p);
                worst = std::max(worst, std::fabs(std::hypot(p[0], p[1]) - R));
            }
        EXPECT_LE(worst, tol);
        EXPECT_GT(worst, tol / 10);  // not finer than asked for
        EXPECT_EQ(lin->u_closed, 1);
    }
}

// A cubic iso-curve with a sharp bend near t = 0.3, and the direction of a fit of it.
struct FitDirection {
    double* list = nullptr;
    int count = 0;
    double* knots = nullptr;
    int nc = 0;
    ~FitDirection() {
        std::free(list);
        std::free(knots);
    }
};

void Uniform(FitDirection& d, int nc, int p, int n, double t0, double t1) {
    d.nc = nc, d.count = n;
    d.knots = static_cast<double*>(std::malloc(sizeof(double) * (nc + p + 1)));
    for (int i = 0; i <= nc + p; ++i)
        d.knots[i] = i <= p ? t0 : i >= nc ? t1 : t0 + (t1 - t0) * (i - p) / (nc - p);
    d.list = static_cast<double*>(std::malloc(sizeof(double) * n));
    for (int i = 0; i < n; ++i) d.list[i] = t0 + (t1 - t0) * i / (n - 1);
}

double WorstDistance(const gdx_nurb_curve* fit, const gdx_nurb_curve* iso) {
    double worst = 0;
    for (int i = 0; i <= 2000; ++i) {
        double P[3], Q[3], t = 0;
        gdx__EvalNurbCurveDerivs(1, fit, i / 2000.0, 0, P);
        gdx__ProjectPtCurveNewton(0, iso, P, i / 2000.0 * 2.0, 20, 1e-14, 1e-12, &t, Q);
        worst = std::max(worst, mth_GetDistance(3, P, Q));
    }
    return worst;
}

TEST_F(SurfaceFitPreparation, IsoCurveRefinementReachesTheTolerance) {
    gdx_nurb_curve* iso = NurbsInMemory(
        3, {0, 0, 0, 0, 0.5, 0.6, 0.7, 2, 2, 2, 2},
        {0, 0, 0, 1, 0.5, 1, 0, 1, 0.6, -1, 0.3, 1, 0.7, 1, 0, 1, 1, 0, 0, 1, 1.5, 0.5, 0.2, 1,
         2, 0, 0, 1});
    for (const double tol : {1e-2, 1e-4, 1e-6}) {
        SCOPED_TRACE(tol);
        FitDirection d;
        Uniform(d, 5, 3, 40, 0, 2);
        ASSERT_EQ(gdx__NurbSurfApproxUtility(0, model_, iso, &d.list, &d.count, &d.knots, 3, &d.nc,
                                             tol, 30),
                  0);
        ASSERT_GT(d.nc, 5);
        // The fit on the list and knots handed back stays within the tolerance everywhere.
        std::vector<double> pts(3 * d.count);
        for (int i = 0; i < d.count; ++i) gdx__EvalNurbCurveDerivs(0, iso, d.list[i], 0, &pts[3 * i]);
        gdx_nurb_curve* fit = nullptr;
        ASSERT_EQ(gdx_LeastSquaresNurbCurve(0, pts.data(), d.count, 3, &d.list, 1, &d.knots, 1,
                                            nullptr, 0, d.nc, 4, 1e-3, model_, &fit),
                  0);
        EXPECT_LE(WorstDistance(fit, iso), tol);
        mda_FreeEntity(0, fit);
    }
    mda_FreeEntity(0, iso);
}

TEST_F(SurfaceFitPreparation, IsoCurveRefinementEdgeCases) {
    gdx_nurb_curve* iso = NurbsInMemory(
        3, {0, 0, 0, 0, 0.5, 0.6, 0.7, 2, 2, 2, 2},
        {0, 0, 0, 1, 0.5, 1, 0, 1, 0.6, -1, 0.3, 1, 0.7, 1, 0, 1, 1, 0, 0, 1, 1.5, 0.5, 0.2, 1,
         2, 0, 0, 1});
    {
        // Two control points: nothing is done.
        FitDirection d;
        Uniform(d, 2, 1, 10, 0, 2);
        const double* list = d.list;
        ASSERT_EQ(gdx__NurbSurfApproxUtility(0, model_, iso, &d.list, &d.count, &d.knots, 1, &d.nc,
                                             1e-3, 5),
                  0);
        EXPECT_EQ(d.nc, 2);
        EXPECT_EQ(d.list, list);
    }
    {
        // The curve's own knots fit it: one pass, nothing changes.
        FitDirection d;
        Uniform(d, 7, 3, 60, 0, 2);
        std::copy(iso->knots, iso->knots + 11, d.knots);
        const std::vector<double> knots(d.knots, d.knots + 11);
        ASSERT_EQ(gdx__NurbSurfApproxUtility(0, model_, iso, &d.list, &d.count, &d.knots, 3, &d.nc,
                                             1e-9, 1),
                  0);
        EXPECT_EQ(d.nc, 7);
        EXPECT_EQ(d.count, 60);
        EXPECT_EQ(std::vector<double>(d.knots, d.knots + 11), knots);
    }
    {
        // One pass that misses: NOCONVERGE, a knot in the middle of each failed span.
        FitDirection d;
        Uniform(d, 5, 3, 40, 0, 2);
        ASSERT_EQ(gdx__NurbSurfApproxUtility(0, model_, iso, &d.list, &d.count, &d.knots, 3, &d.nc,
                                             1e-6, 1),
                  GDX_NOCONVERGE);
        ASSERT_GT(d.nc, 5);
        EXPECT_LE(d.nc, 7);  // two spans at most
        const std::vector<double> old = {0, 0, 0, 0, 1, 2, 2, 2, 2};
        std::vector<double> added;
        std::set_difference(d.knots, d.knots + d.nc + 4, old.begin(), old.end(),
                            std::back_inserter(added));
        ASSERT_EQ(static_cast<int>(added.size()), d.nc - 5);
        for (const double k : added) EXPECT_TRUE(k == 0.5 || k == 1.5) << k;
    }
    {
        // A list too short for the fit is rebuilt from the knots, longer.
        FitDirection d;
        Uniform(d, 5, 3, 8, 0, 2);
        ASSERT_EQ(gdx__NurbSurfApproxUtility(0, model_, iso, &d.list, &d.count, &d.knots, 3, &d.nc,
                                             1e-3, 30),
                  0);
        EXPECT_GT(d.count, d.nc + 5);
        EXPECT_TRUE(std::is_sorted(d.list, d.list + d.count));
    }
    mda_FreeEntity(0, iso);
}

}  // namespace
