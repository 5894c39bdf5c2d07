#include <cmath>
#include <numbers>
#include <vector>

#include "kxelib/gdx/gdx_surfconv.h"
#include "kxelib/gdx/tests/parmspace_fixture.h"

namespace {

// Curves on NURBS forms of closed surfaces, interpolated through dense points S(u(s), v(s)) of
// a line in the parameter plane, followed into runs of (u, v) points.
class CurveFollowingTest : public ParmSpaceTest {
  protected:
    MDA_PTR Nurbs(MDA_PTR analytic) {
        GDX_OUT out{};
        EXPECT_EQ(gdx_ConvertSurfaceToNurbSurf(GDX_CONVERT_ENTER, analytic, model_, 1e-7, 0, 0, 10,
                                               &out),
                  0);
        return out.db_ptr;
    }
    // The curve through S at 401 points of an arc from (u0, v0) to (u1, v1) bulging by 0.1 in v
    // (fractions of the surface's ranges; u may leave the range, it is taken round the seam).
    // With over_pole, the curve runs up u = u0 from v0 to v_max and down u = u0 + 0.5 to v1.
    gdx_nurb_curve* OnSurface(const gdx_nurb_surf* s, double u0, double v0, double u1, double v1,
                              bool over_pole = false) {
        const double* ub = s->u_bounds;
        const double* vb = s->v_bounds;
        std::vector<double> pts;
        for (int i = 0; i <= 400; ++i) {
            const double f = i / 400.0;
            double u = u0 + f * (u1 - u0), v = v0 + f * (v1 - v0) + 0.1 * std::sin(std::numbers::pi * f);
            if (over_pole) u = f < 0.5 ? u0 : u0 + 0.5, v = f < 0.5 ? v0 + 2 * f * (1 - v0) : 1 - (2 * f - 1) * (1 - v1);
            u -= std::floor(u);
            double P[3];
            gdx_EvalNurbSurfPnt(0, s, ub[0] + u * (ub[1] - ub[0]), vb[0] + v * (vb[1] - vb[0]), P);
            pts.insert(pts.end(), P, P + 3);
        }
        gdx_nurb_curve* c = nullptr;
        EXPECT_EQ(gdx_NurbCurveThruNPoints(0, model_, pts.data(), 401, 4, nullptr, nullptr, 1,
                                           1e-9, &c),
                  0);
        // Entered and locked, as the conversion holds the curves it follows.
        MDA_PTR p = 0;
        EXPECT_EQ(mda_CreateEntity(0, c, &p), 0);
        void* e = nullptr;
        EXPECT_EQ(mda_LockEntity(0, p, &e), 0);
        curves_.push_back(p);
        return static_cast<gdx_nurb_curve*>(e);
    }
    void TearDown() override {
        for (const MDA_PTR p : curves_) mda_UnlockEntity(0, p);
        ParmSpaceTest::TearDown();
    }
    std::vector<MDA_PTR> curves_;
    struct Result {
        KXX_CODE rc = 0;
        std::vector<RunPtr> runs;
    };
    Result Follow(const gdx_nurb_curve* c, const gdx_nurb_surf* s, int poles, double tol) {
        Result r;
        gdx_parm_run* head = nullptr;
        double dev = 0, carried[2] = {s->u_bounds[0], s->v_bounds[0]};
        double*** grid = nullptr;
        int nu = 0, nv = 0, code = 0;
        r.rc = gdx__ModelToParmUtility3(0, model_, c, s, c->bounds[0], c->bounds[1], tol, poles,
                                        &head, &dev, &grid, carried, &nu, &nv, &code);
        if (grid != nullptr) gdx__FreeArray3D(grid);
        while (head != nullptr) {
            gdx_parm_run* next = head->next;
            r.runs.emplace_back(head);
            head = next;
        }
        return r;
    }
};

// Every run point lies in the parameter box, its surface point within the tolerance of the
// curve at its parameter, and a sampled run's (u, v) map back onto the curve between its points
// as well; the runs follow one another along the curve and end on a seam where they are cut.
TEST_F(CurveFollowingTest, RunsMapBackOntoTheCurve) {
    struct Case {
        const char* name;
        MDA_PTR surface;
        double u0, v0, u1, v1;
        int runs;
        bool over_pole = false;
    };
    const Case cases[] = {
        {"cylinder, inside", Nurbs(Cylinder(2, 5)), 0.1, 0.2, 0.6, 0.8, 1},
        {"cylinder, across the seam", Nurbs(Cylinder(2, 5)), 0.7, 0.2, 1.3, 0.8, 2},
        {"torus, across the u seam", Nurbs(Torus(5, 1)), 0.8, 0.3, 1.2, 0.45, 2},
        {"sphere, inside", Nurbs(Sphere(3)), 0.2, 0.3, 0.45, 0.7, 1},
        {"sphere, over the pole", Nurbs(Sphere(3)), 0.2, 0.6, 0.7, 0.7, 2, true},
    };
    const double tol = 1e-3;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        LockedSurf ls(k.surface);
        const gdx_nurb_surf* s = ls.surf();
        int poles = 0;
        ASSERT_EQ(gdx_GetSurfPoles(0, k.surface, &poles), 0);
        const gdx_nurb_curve* c = OnSurface(s, k.u0, k.v0, k.u1, k.v1, k.over_pole);
        const Result r = Follow(c, s, poles, tol);
        ASSERT_EQ(r.rc, 0);
        ASSERT_EQ(int(r.runs.size()), k.runs);
        double last_t = c->bounds[0];
        for (const RunPtr& run : r.runs) {
            const int n = run->num_of_pnts;
            EXPECT_NEAR(run->crv_parms[0], last_t, 1e-9);
            for (int i = 0; i < n; ++i) {
                const double* q = run->uv_pnts + 2 * i;
                EXPECT_GE(q[0], s->u_bounds[0]);
                EXPECT_LE(q[0], s->u_bounds[1]);
                EXPECT_GE(q[1], s->v_bounds[0]);
                EXPECT_LE(q[1], s->v_bounds[1]);
                double S[3], C[3];
                gdx_EvalNurbSurfPnt(0, s, q[0], q[1], S);
                gdx__EvalNurbCurveDerivs(0, c, run->crv_parms[i], 0, C);
                EXPECT_LT(mth_GetDistance(3, S, C), tol) << i;
            }
            last_t = run->crv_parms[n - 1];
        }
        EXPECT_NEAR(last_t, c->bounds[1], 1e-9);
        // Consecutive runs meet on a seam, one on each side, or on the pole, each with the u
        // that its own side of the curve has there.
        for (std::size_t j = 0; j + 1 < r.runs.size(); ++j) {
            const double* e = r.runs[j]->uv_pnts + 2 * (r.runs[j]->num_of_pnts - 1);
            const double* a = r.runs[j + 1]->uv_pnts;
            if (k.over_pole) {
                EXPECT_EQ(e[1], s->v_bounds[1]);
                EXPECT_EQ(a[1], s->v_bounds[1]);
                // The interpolated curve's tangent at the pole is good to about 1e-6.
                const double U = s->u_bounds[1] - s->u_bounds[0];
                EXPECT_NEAR(e[0], s->u_bounds[0] + k.u0 * U, 1e-5);
                EXPECT_NEAR(a[0], s->u_bounds[0] + (k.u0 + 0.5) * U, 1e-5);
                continue;
            }
            EXPECT_TRUE(e[0] == s->u_bounds[0] || e[0] == s->u_bounds[1]) << e[0];
            EXPECT_TRUE(a[0] == s->u_bounds[0] || a[0] == s->u_bounds[1]) << a[0];
            EXPECT_NE(e[0], a[0]);
        }
    }
}
// The run steps shared with other surfaces address the entities through the store: a curve
// that was never entered is refused.
TEST_F(CurveFollowingTest, ACurveOutsideTheStoreIsRefused) {
    const MDA_PTR sp = Nurbs(Cylinder(2, 5));
    LockedSurf ls(sp);
    gdx_nurb_curve* c = Owned(1, {0, 0, 1, 1}, {2, 0, 1, 1, 0, 2, 2, 1});
    gdx_parm_run* head = nullptr;
    double dev = 0, carried[2] = {0, 0};
    double*** grid = nullptr;
    int nu = 0, nv = 0, code = 0;
    EXPECT_EQ(gdx__ModelToParmUtility3(0, model_, c, ls.surf(), 0, 1, 1e-3, 0, &head, &dev, &grid,
                                       carried, &nu, &nv, &code),
              GDX_BADDATA);
    EXPECT_EQ(head, nullptr);
    EXPECT_EQ(grid, nullptr);
}

// A segment that is no number, runs backwards or leaves the curve's knot range is refused before
// anything is sampled; a number of no length at the start is a collapsed segment and no error.
TEST_F(CurveFollowingTest, ASegmentOutsideTheCurveIsRefused) {
    const MDA_PTR sp = Nurbs(Cylinder(2, 5));
    LockedSurf ls(sp);
    const gdx_nurb_surf* s = ls.surf();
    const gdx_nurb_curve* c = OnSurface(s, 0.1, 0.2, 0.6, 0.8);
    const double a = c->bounds[0], b = c->bounds[1], nan = std::nan("");
    struct Case {
        const char* name;
        double t0, t1;
        KXX_CODE rc;
    };
    const Case cases[] = {
        {"start no number", nan, b, GDX_BADDATA},
        {"end infinite", a, INFINITY, GDX_BADDATA},
        {"backwards", b, a, GDX_BADDATA},
        {"past the end", a, b + 0.25 * (b - a), GDX_BADDATA},
        {"before the start", a - 0.25 * (b - a), b, GDX_BADDATA},
        {"no length at the start", a, a, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        gdx_parm_run* head = nullptr;
        double dev = 0, carried[2] = {s->u_bounds[0], s->v_bounds[0]};
        double*** grid = nullptr;
        int nu = 0, nv = 0, code = 0;
        EXPECT_EQ(gdx__ModelToParmUtility3(0, model_, c, s, k.t0, k.t1, 1e-3, 0, &head, &dev,
                                           &grid, carried, &nu, &nv, &code),
                  k.rc);
        EXPECT_EQ(head, nullptr);
        EXPECT_EQ(dev, 0.0);
        if (grid != nullptr) gdx__FreeArray3D(grid);
    }
}
}  // namespace
