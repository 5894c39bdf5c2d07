// Boundary loops of trimmed closed surfaces walked into the workspace: model curves approximated
// and projected, the parameter run kept continuous over the seam, loops that run round the
// surface opened on the seam.
#include <cmath>
#include <vector>

#include "kxelib/gdx/gdx_approx.h"
#include "kxelib/gdx/gdx_cbs.h"
#include "kxelib/gdx/gdx_int.h"
#include "kxelib/gdx/tests/cbs_fixture.h"

namespace {

constexpr double kPiLoopsProjectedOntoClosedSurfaces = 3.14159265358979323846;

class ProjectedLoops : public CbsFixture {
  protected:
    void SetUp() override {
        CbsFixture::SetUp();
        ws_ = Push(2, 0.001);
        cyl_ = Cylinder(2, 3);
    }
    // An arc of radius r at height z about the cylinder's axis, from angle a0 to a1.
    MDA_PTR ArcAt(double r, double z, double a0, double a1) {
        const double m[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, z};
        return PlacedArc(r, a0, a1, m);
    }
    MDA_PTR Line(double a, double z0, double z1, double r = 2.0) {
        return Poly({r * std::cos(a), r * std::sin(a), z0, r * std::cos(a), r * std::sin(a), z1});
    }
    MDA_PTR OnCylinder(MDA_PTR curve) { return EdgeCurve(curve, {cyl_}, {0}); }

    struct Result {
        KXX_CODE rc = 0;
        std::int32_t open_u = -1, open_v = -1;
        double max_dev = -1.0;
    };
    Result Walk(MDA_PTR surf, MDA_PTR cec) {
        Result r;
        void* e = nullptr;
        EXPECT_EQ(mda_LockEntity(0, cec, &e), 0);
        r.rc = gdx__ApproxProjSurfLoopCurve(0, surf, static_cast<const gdx_comp_edge_curve*>(e), &r.open_u,
                                            &r.open_v, &r.max_dev);
        mda_UnlockEntity(0, cec);
        return r;
    }
    // Every entry from `first` lies on the surface at its own parameters, read one period back
    // where they run past the seam.
    double WorstOffOwnParms(MDA_PTR surf, int first) const {
        const gdx_approx_data* ws = gdx__ApproxData;
        double worst = 0.0;
        for (int i = first; i < ws->num_of_pnts; ++i) {
            double u = ws->parm(i)[0], v = ws->parm(i)[1], q[3];
            if (u > 1.0) u -= 1.0;
            if (v > 1.0) v -= 1.0;
            EXPECT_EQ(gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, surf, u, v, q), 0);
            worst = std::max(worst, std::sqrt(gdx__Dist2(q, ws->point(i))));
        }
        return worst;
    }
    // The largest distance of the circle of radius r at height z, sampled densely, from the
    // chords of entries first..last that run along it.
    double WorstChordOfCircle(double r, int first, int last) const {
        const gdx_approx_data* ws = gdx__ApproxData;
        double worst = 0.0;
        for (int i = first; i < last; ++i) {
            const double *a = ws->point(i), *b = ws->point(i + 1);
            if (std::fabs(a[2] - b[2]) > 1e-9) continue;
            double a0 = std::atan2(a[1], a[0]), a1 = std::atan2(b[1], b[0]);
            if (a1 - a0 > kPiLoopsProjectedOntoClosedSurfaces) a1 -= 2 * kPiLoopsProjectedOntoClosedSurfaces;
            if (a0 - a1 > kPiLoopsProjectedOntoClosedSurfaces) a1 += 2 * kPiLoopsProjectedOntoClosedSurfaces;
            for (int k = 1; k < 32; ++k) {
                const double t = a0 + (a1 - a0) * k / 32.0;
                const double q[3] = {r * std::cos(t), r * std::sin(t), a[2]};
                worst = std::max(worst, SegmentDistance(a, b, q));
            }
        }
        return worst;
    }
    gdx_approx_data* ws_ = nullptr;
    MDA_PTR cyl_ = 0;
};

TEST_F(ProjectedLoops, FullCircleRunsOnceRoundAndIsOpenedOnTheSeam) {
    // Starting on the seam and starting a radian past it.
    for (const double a0 : {0.0, 1.0}) {
        SCOPED_TRACE(a0);
        gdx_ResetApprox();
        ASSERT_EQ(gdx_SetLinearApproxPointType(GDX_APPROX_POINTS_PARMS), 0);
        const MDA_PTR cec = Cec({1}, {OnCylinder(ArcAt(2, 1, a0, a0 + 2 * kPiLoopsProjectedOntoClosedSurfaces))});
        const Result r = Walk(cyl_, cec);
        ASSERT_EQ(r.rc, 0);
        const int n = ws_->num_of_pnts;
        ASSERT_GE(n, 8);
        EXPECT_EQ(r.open_u, 1);
        EXPECT_EQ(r.open_v, 0);
        EXPECT_LT(r.max_dev, 1e-9);
        // From the seam once round to its far copy at 2, the loop closed by the seam point again.
        EXPECT_EQ(ws_->parm(0)[0], 1.0);
        EXPECT_EQ(ws_->parm(n - 2)[0], 2.0);
        EXPECT_EQ(ws_->parm(n - 1)[0], 1.0);
        for (int i = 1; i < n - 1; ++i) {
            EXPECT_GE(ws_->parm(i)[0], ws_->parm(i - 1)[0]) << i;
            EXPECT_LT(ws_->parm(i)[0] - ws_->parm(i - 1)[0], 0.5) << i;
        }
        for (int i = 0; i < n; ++i) EXPECT_NEAR(ws_->parm(i)[1], 1.0 / 3.0, 1e-12) << i;
        EXPECT_LT(WorstOffOwnParms(cyl_, 0), 1e-9);
        EXPECT_LE(WorstChordOfCircle(2, 0, n - 1), 0.001 + 1e-9);
        // One segment end for the loop, the settings as they were.
        EXPECT_EQ(ws_->num_of_segs, 1);
        EXPECT_EQ(ws_->seg_ends[0], n);
        EXPECT_EQ(ws_->point_type, GDX_APPROX_POINTS_PARMS);
        EXPECT_EQ(ws_->attr_proc, 1);
    }
}

// A patch bounded by two arcs and two lines, the upper arc and the left line given against the
// loop's direction.
TEST_F(ProjectedLoops, PatchLoopIsClosedAndJointsAreNotDoubled) {
    const struct {
        const char* what;
        double a0, a1;
        bool crosses_seam;
    } cases[] = {
        {"inside the seam", 0.5, 2.0, false},
        {"across the seam", 2 * kPiLoopsProjectedOntoClosedSurfaces - 0.6, 2 * kPiLoopsProjectedOntoClosedSurfaces + 0.7, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gdx_ResetApprox();
        ASSERT_EQ(gdx_SetLinearApproxPointType(GDX_APPROX_POINTS_PARMS), 0);
        // A first loop in the workspace, which the walk must leave alone.
        ws_->num_of_pnts = 3;
        for (int i = 0; i < 3; ++i) ws_->parm(i)[0] = ws_->parm(i)[1] = 0.75, ws_->point(i)[0] = 7;
        ws_->seg_ends[0] = 3, ws_->num_of_segs = 1;
        const MDA_PTR cec =
            Cec({1, 1, 0, 0}, {OnCylinder(ArcAt(2, 1, c.a0, c.a1)), OnCylinder(Line(c.a1, 1, 2)),
                               OnCylinder(ArcAt(2, 2, c.a0, c.a1)), OnCylinder(Line(c.a0, 1, 2))});
        const Result r = Walk(cyl_, cec);
        ASSERT_EQ(r.rc, 0);
        const int F = 3, n = ws_->num_of_pnts;
        for (int i = 0; i < F; ++i) EXPECT_EQ(ws_->parm(i)[0], 0.75);
        EXPECT_EQ(r.open_u, 0);
        EXPECT_EQ(r.open_v, 0);
        // Closed: the last entry repeats the first, model and parameters.
        EXPECT_EQ(ws_->parm(n - 1)[0], ws_->parm(F)[0]);
        EXPECT_EQ(ws_->parm(n - 1)[1], ws_->parm(F)[1]);
        EXPECT_LT(std::sqrt(gdx__Dist2(ws_->point(n - 1), ws_->point(F))), 1e-9);
        // No doubled points at the corners, no jump in the parameter run: steps across the seam
        // go on past 1 instead.
        bool past_seam = false;
        for (int i = F + 1; i < n; ++i) {
            EXPECT_GT(gdx__Dist2(ws_->point(i), ws_->point(i - 1)), 1e-12) << i;
            EXPECT_LT(std::fabs(ws_->parm(i)[0] - ws_->parm(i - 1)[0]), 0.5) << i;
            past_seam = past_seam || ws_->parm(i)[0] > 1.0;
        }
        EXPECT_EQ(past_seam, c.crosses_seam);
        if (c.crosses_seam) {
            // The lower arc passes the seam inside (0, 1): its seam point lies exactly on it.
            int on_seam = 0;
            for (int i = F; i < n; ++i) on_seam += ws_->parm(i)[0] == 1.0;
            EXPECT_GE(on_seam, 1);
        }
        EXPECT_LT(WorstOffOwnParms(cyl_, F), 1e-9);
        EXPECT_LE(WorstChordOfCircle(2, F, n - 1), 0.001 + 1e-9);
        EXPECT_EQ(ws_->num_of_segs, 2);
        EXPECT_EQ(ws_->seg_ends[1], n);
    }
}

TEST_F(ProjectedLoops, DeviationIsTheDistanceFromTheSurface) {
    // A circle 0.25 outside the cylinder.
    const MDA_PTR cec = Cec({1}, {OnCylinder(ArcAt(2.25, 1, 0, 2 * kPiLoopsProjectedOntoClosedSurfaces))});
    const Result r = Walk(cyl_, cec);
    ASSERT_EQ(r.rc, 0);
    EXPECT_NEAR(r.max_dev, 0.25, 1e-9);
    EXPECT_LT(WorstOffOwnParms(cyl_, 0), 1e-9);
}

TEST_F(ProjectedLoops, LoopThroughAPoleDoublesThePolePoint) {
    // On a sphere about (1, 2, 3): from the equator up to the north pole, down to the equator a
    // quarter turn on, and back along the equator.
    const MDA_PTR sphere = Sphere(1);
    int poles = 0;
    ASSERT_EQ(gdx_GetSurfPoles(0, sphere, &poles), 0);
    ASSERT_EQ(poles & 5, 5);
    const double m[12] = {1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3};
    const auto on = [&](MDA_PTR c) { return EdgeCurve(c, {sphere}, {0}); };
    const MDA_PTR cec = Cec({1, 1, 0}, {on(Poly({2, 2, 3, 1, 2, 4})), on(Poly({1, 2, 4, 1, 3, 3})),
                                        on(PlacedArc(1, 0, kPiLoopsProjectedOntoClosedSurfaces / 2, m))});
    const Result r = Walk(sphere, cec);
    ASSERT_EQ(r.rc, 0);
    const int n = ws_->num_of_pnts;
    EXPECT_EQ(r.open_u, 0);
    // The pole entered at the u it was reached from and left at the u it is left towards.
    int pole = -1;
    for (int i = 1; i < n; ++i)
        if (ws_->parm(i)[1] == 1.0 && ws_->parm(i - 1)[1] == 1.0) pole = i - 1;
    ASSERT_GE(pole, 1);
    ASSERT_LT(pole + 2, n);
    EXPECT_EQ(ws_->parm(pole)[0], ws_->parm(pole - 1)[0]);
    EXPECT_EQ(ws_->parm(pole + 1)[0], ws_->parm(pole + 2)[0]);
    EXPECT_NEAR(ws_->parm(pole + 1)[0] - ws_->parm(pole)[0], 0.25, 1e-12);
    const double north[3] = {1, 2, 4};
    EXPECT_LT(std::sqrt(gdx__Dist2(ws_->point(pole), north)), 1e-12);
    EXPECT_LT(std::sqrt(gdx__Dist2(ws_->point(pole + 1), north)), 1e-12);
    EXPECT_LT(WorstOffOwnParms(sphere, 0), 1e-9);
    // The edges through the pole give their corners only, which lie on the sphere.
    EXPECT_LT(r.max_dev, 1e-12);
}

TEST_F(ProjectedLoops, PatchWithASideOnTheSeamStaysOnOneSide) {
    // The patch's left side lies on the seam line itself, given first and last.
    const struct {
        const char* what;
        double a0, a1;
    } cases[] = {{"from the seam", 0.0, 1.5}, {"up to the seam", 2 * kPiLoopsProjectedOntoClosedSurfaces - 1.5, 2 * kPiLoopsProjectedOntoClosedSurfaces}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gdx_ResetApprox();
        ASSERT_EQ(gdx_SetLinearApproxPointType(GDX_APPROX_POINTS_PARMS), 0);
        const MDA_PTR cec =
            Cec({1, 1, 0, 0}, {OnCylinder(ArcAt(2, 1, c.a0, c.a1)), OnCylinder(Line(c.a1, 1, 2)),
                               OnCylinder(ArcAt(2, 2, c.a0, c.a1)), OnCylinder(Line(c.a0, 1, 2))});
        const Result r = Walk(cyl_, cec);
        ASSERT_EQ(r.rc, 0);
        const int n = ws_->num_of_pnts;
        EXPECT_EQ(r.open_u, 0);
        EXPECT_EQ(ws_->parm(n - 1)[0], ws_->parm(0)[0]);
        EXPECT_EQ(ws_->parm(n - 1)[1], ws_->parm(0)[1]);
        for (int i = 1; i < n; ++i) EXPECT_LT(std::fabs(ws_->parm(i)[0] - ws_->parm(i - 1)[0]), 0.5) << i;
        EXPECT_NEAR(std::fabs(mth_Get2DArea(n, 2, ws_->parm(0))), 1.5 / (2 * kPiLoopsProjectedOntoClosedSurfaces) / 3.0, 1e-9);
        EXPECT_LT(WorstOffOwnParms(cyl_, 0), 1e-9);
    }
}

TEST_F(ProjectedLoops, DiagonalThroughTheCornerOfBothSeamsStaysContinuous) {
    // Triangles on a torus, closed in both directions: a diagonal edge from (u0, v0) to (u1, v1)
    // in unwrapped parameters, then along v1 back to u0 and down to v0. Through the corner where
    // the seams meet, one sample lies on both seams at once.
    const MDA_PTR torus = Torus(5, 1);
    const auto iso = [&](double u0, double v0, double u1, double v1) {
        std::vector<double> xyz;
        for (int k = 0; k <= 16; ++k) {
            double u = u0 + (u1 - u0) * k / 16.0, v = v0 + (v1 - v0) * k / 16.0, q[3];
            u -= std::floor(u), v -= std::floor(v);
            EXPECT_EQ(gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, torus, u, v, q), 0);
            xyz.insert(xyz.end(), q, q + 3);
        }
        return EdgeCurve(Poly(xyz), {torus}, {0});
    };
    const struct {
        const char* what;
        double u0, v0, u1, v1;
    } cases[] = {
        {"up through the corner", 0.8, 0.8, 1.2, 1.2},
        {"down through the corner", 1.2, 1.2, 0.8, 0.8},
        {"back through the corner", 0.2, 0.8, -0.2, 1.2},
        {"beside the corner", 0.8, 0.85, 1.2, 1.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gdx_ResetApprox();
        ASSERT_EQ(gdx_SetLinearApproxPointType(GDX_APPROX_POINTS_PARMS), 0);
        const MDA_PTR cec = Cec({1, 1, 1}, {iso(c.u0, c.v0, c.u1, c.v1), iso(c.u1, c.v1, c.u0, c.v1),
                                            iso(c.u0, c.v1, c.u0, c.v0)});
        const Result r = Walk(torus, cec);
        ASSERT_EQ(r.rc, 0);
        const int n = ws_->num_of_pnts;
        EXPECT_EQ(r.open_u, 0);
        EXPECT_EQ(r.open_v, 0);
        EXPECT_EQ(ws_->parm(n - 1)[0], ws_->parm(0)[0]);
        EXPECT_EQ(ws_->parm(n - 1)[1], ws_->parm(0)[1]);
        for (int i = 0; i < n; ++i)
            for (int d = 0; d < 2; ++d) {
                EXPECT_GE(ws_->parm(i)[d], 0.0) << i;
                EXPECT_LE(ws_->parm(i)[d], 2.0) << i;
                if (i > 0) {
                    EXPECT_LT(std::fabs(ws_->parm(i)[d] - ws_->parm(i - 1)[d]), 0.5) << i;
                }
            }
        EXPECT_NEAR(std::fabs(mth_Get2DArea(n, 2, ws_->parm(0))), 0.5 * 0.4 * 0.4, 1e-12);
        EXPECT_LT(WorstOffOwnParms(torus, 0), 1e-9);
    }
}

TEST_F(ProjectedLoops, CurveWithACoordinateThatIsNoNumberIsRefused) {
    const MDA_PTR cec = Cec({1}, {OnCylinder(Poly({2, 0, 1, std::nan(""), 1, 1.5, 2, 0, 1}))});
    const Result r = Walk(cyl_, cec);
    EXPECT_EQ(r.rc, GDX_BADDATA);
    EXPECT_EQ(ws_->num_of_segs, 0);
    EXPECT_EQ(ws_->point_type, GDX_APPROX_POINTS_PARMS);
}

TEST_F(ProjectedLoops, FailureLeavesTheSettingsAndRecordsNoLoop) {
    // The second curve is no edge curve.
    const MDA_PTR cec = Cec({1, 1}, {OnCylinder(ArcAt(2, 1, 0.5, 2.0)), OnCylinder(Line(2.0, 1, 2))});
    With<gdx_comp_edge_curve>(cec, [&](gdx_comp_edge_curve* c) { c->surf_curves[1].edge_curve = cyl_; });
    ASSERT_EQ(gdx_SetLinearApproxAttrProc(1), 0);
    const Result r = Walk(cyl_, cec);
    EXPECT_EQ(r.rc, GDX_INVALIDENTITYTYPE);
    EXPECT_EQ(ws_->num_of_segs, 0);
    EXPECT_EQ(ws_->point_type, GDX_APPROX_POINTS_PARMS);
    EXPECT_EQ(ws_->attr_proc, 1);
    while (gdx__ApproxData != nullptr) gdx__FreeApprox();
    EXPECT_EQ(Walk(cyl_, cec).rc, GDX_NOAPPROXDATA);
}

}  // namespace
