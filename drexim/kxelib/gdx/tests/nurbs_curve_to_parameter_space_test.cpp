#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "kxelib/gdx/gdx_parmspace_int.h"
#include "kxelib/gdx/gdx_surfconv.h"
#include "kxelib/gdx/tests/parmspace_fixture.h"

namespace {

// NURBS curves on NURBS surfaces: the NURBS forms of closed analytic surfaces and a free-form
// patch, curves through dense surface points, converted into parameter curves whose images,
// sampled densely, stay within the tolerance of the curve.
class NurbsParmSpaceTest : public ParmSpaceTest {
  protected:
    // The curve a lock holds.
    static gdx_nurb_curve* Curve(const LockedSurf& l) {
        return static_cast<gdx_nurb_curve*>(static_cast<void*>(l.surf()));
    }
    // The surface at fractions (fu, fv) of its ranges, fu taken round the seam.
    std::array<double, 3> AtFraction(MDA_PTR surface, double fu, double fv) {
        LockedSurf ls(surface);
        const gdx_nurb_surf* s = ls.surf();
        fu -= std::floor(fu);
        const double u = s->u_bounds[0] + fu * (s->u_bounds[1] - s->u_bounds[0]);
        const double v = s->v_bounds[0] + fv * (s->v_bounds[1] - s->v_bounds[0]);
        std::array<double, 3> P{};
        gdx_EvalNurbSurfPnt(0, s, u, v, P.data());
        return P;
    }
    // A cubic through 201 surface points of an arc from (u0, v0) to (u1, v1) bulging by 0.1 in
    // v (fractions of the ranges). With over_pole it runs up u0 to the v_max pole and down
    // u0 + 0.5 to v1.
    MDA_PTR OnSurface(MDA_PTR surface, double u0, double v0, double u1, double v1,
                      bool over_pole = false) {
        std::vector<double> pts;
        for (int i = 0; i <= 200; ++i) {
            const double f = i / 200.0;
            double u = u0 + f * (u1 - u0), v = v0 + f * (v1 - v0) + 0.1 * std::sin(std::numbers::pi * f);
            if (over_pole)
                u = f < 0.5 ? u0 : u0 + 0.5,
                v = f < 0.5 ? v0 + 2 * f * (1 - v0) : 1 - (2 * f - 1) * (1 - v1);
            const auto P = AtFraction(surface, u, v);
            pts.insert(pts.end(), P.begin(), P.end());
        }
        gdx_nurb_curve* c = nullptr;
        EXPECT_EQ(gdx_NurbCurveThruNPoints(0, model_, pts.data(), 201, 4, nullptr, nullptr, 1,
                                           1e-9, &c),
                  0);
        return Enter(c);
    }
    // A polyline through surface points at the fractions given (u, v pairs).
    MDA_PTR PolylineOn(MDA_PTR surface, const std::vector<double>& fractions, bool closed = false) {
        std::vector<double> net, knots{0};
        const int n = static_cast<int>(fractions.size() / 2);
        for (int i = 0; i < n; ++i) {
            const auto P = AtFraction(surface, fractions[2 * i], fractions[2 * i + 1]);
            net.insert(net.end(), {P[0], P[1], P[2], 1.0});
            knots.push_back(i);
        }
        knots.push_back(n - 1);
        gdx_nurb_curve* c = NurbsInMemory(1, knots, net);
        c->closed = closed;
        return Enter(c);
    }
    void Convert(ParmCurves& r, MDA_PTR curve, MDA_PTR surface, double tol, int degree = 3) {
        GDX_OUT* out = nullptr;
        int count = 0;
        const double mspt = gdx_Tol(MODEL_SPACE_PNT_TOL);
        r.rc = gdx_ModelCurveToParmSpace(0, model_, surface, curve, tol, 10, degree, &out, &count,
                                         &r.dev);
        EXPECT_EQ(gdx_Tol(MODEL_SPACE_PNT_TOL), mspt);
        if (r.rc == 0) r.Take(out, count);
    }
    // The runs of the polyline utility over the whole of a curve.
    struct Runs {
        KXX_CODE rc = 0;
        std::vector<RunPtr> runs;
        double dev = 0;
    };
    Runs Polyline(MDA_PTR curve, MDA_PTR surface) {
        Runs r;
        LockedSurf ls(surface), lc(curve);
        const gdx_nurb_surf* s = ls.surf();
        const auto* c = Curve(lc);
        int poles = 0;
        EXPECT_EQ(gdx_GetSurfPoles(0, surface, &poles), 0);
        gdx_parm_run* head = nullptr;
        double last[2] = {s->u_bounds[0], s->v_bounds[0]};
        double*** grid = nullptr;
        int nu = 0, nv = 0, aspect = 0;
        // As a conversion at a tolerance of 1e-7 sets it.
        const double mspt = gdx_Tol(MODEL_SPACE_PNT_TOL);
        gdx__Tolerances[MODEL_SPACE_PNT_TOL] = 1e-9;
        r.rc = gdx__ModelToParmUtility1(0, model_, c, s, c->bounds[0], c->bounds[1], &head, &r.dev,
                                        &grid, last, &nu, &nv, &aspect, poles);
        gdx__Tolerances[MODEL_SPACE_PNT_TOL] = mspt;
        if (grid != nullptr) gdx__FreeArray3D(grid);
        while (head != nullptr) {
            gdx_parm_run* next = head->next;
            r.runs.emplace_back(head);
            head = next;
        }
        return r;
    }
};

TEST_F(NurbsParmSpaceTest, CurvesOnNurbsSurfacesConvertWithinTheTolerance) {
    const MDA_PTR cylinder = NurbsOf(Cylinder(2, 5));
    const MDA_PTR sphere = NurbsOf(Sphere(3));
    const MDA_PTR torus = NurbsOf(Torus(5, 1));
    const MDA_PTR cone = NurbsOf(Cone(2, 0.3, 4));
    const MDA_PTR wavy = Wavy(false);
    struct Case {
        const char* name;
        MDA_PTR surface, curve;
        int results;
    };
    const Case cases[] = {
        {"cylinder, inside", cylinder, OnSurface(cylinder, 0.1, 0.2, 0.6, 0.7), 1},
        {"cylinder, across the seam", cylinder, OnSurface(cylinder, 0.7, 0.2, 1.3, 0.7), 2},
        {"torus, across the u seam", torus, OnSurface(torus, 0.8, 0.3, 1.2, 0.45), 2},
        {"sphere, inside", sphere, OnSurface(sphere, 0.2, 0.3, 0.45, 0.7), 1},
        {"sphere, over the pole", sphere, OnSurface(sphere, 0.2, 0.6, 0.7, 0.7, true), 2},
        {"cone, across the seam", cone, OnSurface(cone, 0.6, 0.2, 1.2, 0.6), 2},
        {"free-form patch", wavy, OnSurface(wavy, 0.1, 0.1, 0.9, 0.8), 1},
    };
    for (const double tol : {1e-3, 1e-5}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", tolerance " << tol);
            ParmCurves r;
            Convert(r, c.curve, c.surface, tol);
            ASSERT_EQ(r.rc, 0);
            EXPECT_EQ(static_cast<int>(r.curves.size()), c.results);
            // The run points are the curve's points projected within three times the point
            // tolerance, which the conversion lowers to 0.01 tol; the fit answers for them.
            EXPECT_LT(Gap(r, c.surface, c.curve), 1.03 * tol);
            EXPECT_LT(r.dev, 1e-6);
        }
    }
}

// A curve 0.01 off a cylinder converts: the deviation is reported, and the images follow the
// curve's foot points on the surface.
TEST_F(NurbsParmSpaceTest, ACurveOffTheSurfaceReportsHowFarItLeavesIt) {
    const MDA_PTR cylinder = NurbsOf(Cylinder(2, 5));
    const MDA_PTR foot = OnSurface(cylinder, 0.7, 0.2, 1.3, 0.7);
    MDA_PTR off = 0;
    ASSERT_EQ(gdx_CopyEntity(0, model_, foot, &off), 0);
    const double m[12] = {1.005, 0, 0, 0, 0, 1.005, 0, 0, 0, 0, 1, 0};
    ASSERT_EQ(gdx_TransformCurve(0, off, m), 0);
    for (const double tol : {1e-3, 1e-5}) {
        ParmCurves r;
        Convert(r, off, cylinder, tol);
        ASSERT_EQ(r.rc, 0) << tol;
        EXPECT_EQ(r.curves.size(), 2u) << tol;
        EXPECT_NEAR(r.dev, 0.01, 1e-6) << tol;
        EXPECT_LT(Gap(r, cylinder, foot), 1.03 * tol) << tol;
    }
}

// Polylines follow their vertices: every run point maps onto a vertex, a run across the seam of
// a cylinder is cut there, one side on each bound, a polyline over the pole of a sphere ends one
// run and starts the next on the pole, and one straight in (u, v) keeps only its ends.
TEST_F(NurbsParmSpaceTest, PolylinesAreCutAtSeamsAndPoles) {
    const MDA_PTR cylinder = NurbsOf(Cylinder(2, 5));
    const MDA_PTR sphere = NurbsOf(Sphere(3));
    struct Case {
        const char* name;
        MDA_PTR surface;
        std::vector<double> fractions;
        std::vector<int> counts;  // points of each run
    };
    const Case cases[] = {
        {"cylinder, bent", cylinder, {0.1, 0.1, 0.2, 0.3, 0.25, 0.6, 0.4, 0.65}, {4}},
        {"cylinder, straight along a generatrix", cylinder, {0.3, 0.1, 0.3, 0.4, 0.3, 0.8}, {2}},
        {"cylinder, across the seam", cylinder, {0.8, 0.1, 0.9, 0.3, 1.05, 0.4, 1.2, 0.7},
         {3, 3}},
        {"sphere, through the pole", sphere, {0.2, 0.6, 0.2, 0.8, 0.2, 1.0, 0.7, 0.8, 0.7, 0.6},
         {2, 2}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const MDA_PTR poly = PolylineOn(k.surface, k.fractions);
        const Runs r = Polyline(poly, k.surface);
        ASSERT_EQ(r.rc, 0);
        ASSERT_EQ(r.runs.size(), k.counts.size());
        EXPECT_LT(r.dev, 1e-9);
        LockedSurf ls(k.surface);
        const gdx_nurb_surf* s = ls.surf();
        std::vector<std::array<double, 3>> vertices;
        for (std::size_t i = 0; i < k.fractions.size() / 2; ++i)
            vertices.push_back(AtFraction(k.surface, k.fractions[2 * i], k.fractions[2 * i + 1]));
        for (std::size_t j = 0; j < r.runs.size(); ++j) {
            const gdx_parm_run* run = r.runs[j].get();
            EXPECT_EQ(run->num_of_pnts, k.counts[j]) << j;
            for (int i = 0; i < run->num_of_pnts; ++i) {
                const double* q = run->uv_pnts + 2 * i;
                double S[3];
                gdx_EvalNurbSurfPnt(0, s, q[0], q[1], S);
                double nearest = 1e9;
                for (const auto& V : vertices) nearest = std::min(nearest, mth_GetDistance(3, S, V.data()));
                // A cut on the seam lies between two vertices, on the chord's image.
                if (k.counts.size() == 1 || (i != 0 && i != run->num_of_pnts - 1) ||
                    std::string(k.name).find("pole") != std::string::npos) {
                    EXPECT_LT(nearest, 1e-9) << j << ", " << i;
                }
            }
        }
        if (k.counts.size() == 2) {
            const double* e = r.runs[0]->uv_pnts + 2 * (r.runs[0]->num_of_pnts - 1);
            const double* a = r.runs[1]->uv_pnts;
            if (std::string(k.name).find("pole") != std::string::npos) {
                EXPECT_EQ(e[1], s->v_bounds[1]);
                EXPECT_EQ(a[1], s->v_bounds[1]);
                // The pole's u is the azimuth of the chord to it, out of the tangent plane but
                // in the meridian's plane: the meridian's u, so each run is straight in (u, v).
                const double U = s->u_bounds[1] - s->u_bounds[0];
                EXPECT_NEAR(e[0], s->u_bounds[0] + 0.2 * U, 1e-12);
                EXPECT_NEAR(a[0], s->u_bounds[0] + 0.7 * U, 1e-12);
            } else {
                EXPECT_EQ(e[0], s->u_bounds[1]);
                EXPECT_EQ(a[0], s->u_bounds[0]);
                EXPECT_EQ(e[1], a[1]);
            }
        }
    }
}

// A closed polyline round a cylinder that starts on the seam ends on it, at the other bound.
TEST_F(NurbsParmSpaceTest, AClosedPolylineEndsAcrossTheSeamFromItsStart) {
    const MDA_PTR cylinder = NurbsOf(Cylinder(2, 5));
    std::vector<double> fr;
    for (int i = 0; i <= 8; ++i) fr.insert(fr.end(), {i / 8.0, 0.5 + 0.2 * std::sin(i * std::numbers::pi / 4)});
    const MDA_PTR poly = PolylineOn(cylinder, fr, true);
    const Runs r = Polyline(poly, cylinder);
    ASSERT_EQ(r.rc, 0);
    ASSERT_EQ(r.runs.size(), 1u);
    LockedSurf ls(cylinder);
    const gdx_nurb_surf* s = ls.surf();
    const gdx_parm_run* run = r.runs[0].get();
    ASSERT_EQ(run->num_of_pnts, 9);
    EXPECT_EQ(run->uv_pnts[0], s->u_bounds[0]);
    EXPECT_EQ(run->uv_pnts[16], s->u_bounds[1]);
    EXPECT_EQ(run->uv_pnts[17], run->uv_pnts[1]);
}

// On a patch whose parameters run evenly along its straight sides, a polyline's parameter
// polyline is its exact image.
TEST_F(NurbsParmSpaceTest, APolylineOnAnEvenPlanarPatchIsMappedExactly) {
    std::vector<double> net;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) net.insert(net.end(), {2.0 * i, 1.0 * j, 0.5, 1.0});
    const MDA_PTR patch =
        NurbSurf(3, 3, {0, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 0, 0, 1, 1, 1, 1}, 4, 4, net, false);
    const MDA_PTR poly = PolylineOn(patch, {0.1, 0.1, 0.5, 0.3, 0.6, 0.9, 0.2, 0.7});
    ParmCurves r;
    Convert(r, poly, patch, 1e-6);
    ASSERT_EQ(r.rc, 0);
    ASSERT_EQ(r.curves.size(), 1u);
    EXPECT_EQ(r.curves[0]->degree, 1);
    EXPECT_LT(Gap(r, patch, poly), 1e-12);
}

// A closed curve round a cylinder: from a start off the seam it comes back as one piece on each
// side of the seam, the two meeting where the curve starts; from a start on the seam as one
// piece from one bound to the other, both ends at one v. The images stay within the tolerance.
TEST_F(NurbsParmSpaceTest, AClosedCurveRoundACylinderMeetsItself) {
    const MDA_PTR cylinder = NurbsOf(Cylinder(2, 5));
    LockedSurf ls(cylinder);
    const double* ub = ls.surf()->u_bounds;
    for (const double start : {0.3, 0.0}) {
        std::vector<double> pts;
        for (int i = 0; i <= 200; ++i) {
            const double f = start + i / 200.0;
            const auto P = AtFraction(cylinder, f, 0.5 + 0.2 * std::sin(2 * std::numbers::pi * f));
            pts.insert(pts.end(), P.begin(), P.end());
        }
        gdx_nurb_curve* c = nullptr;
        ASSERT_EQ(gdx_NurbCurveThruNPoints(0, model_, pts.data(), 201, 4, nullptr, nullptr, 1,
                                           1e-9, &c),
                  0);
        c->closed = 1;
        const MDA_PTR curve = Enter(c);
        // Measured on each half on its own, so that a point by the closure finds its foot.
        const SampledCurve model(
            [curve](double t, double* q) { gdx_EvalCurveDerivs(0, curve, t, 0, q); },
            {{0.0, 0.5}, {0.5, 1.0}}, 400);
        for (const double tol : {1e-3, 1e-5}) {
            SCOPED_TRACE(testing::Message() << "start " << start << ", tolerance " << tol);
            ParmCurves r;
            Convert(r, curve, cylinder, tol);
            ASSERT_EQ(r.rc, 0);
            ASSERT_EQ(r.curves.size(), start == 0.0 ? 1u : 2u);
            double worst = 0.0;
            for (const gdx_nurb_curve* x : r.curves)
                for (int i = 0; i <= 2000; ++i) {
                    const auto q = Uv(x, x->bounds[0] + (x->bounds[1] - x->bounds[0]) * i / 2000);
                    worst = std::max(worst, model.Distance(At(cylinder, q[0], q[1]).data()));
                }
            EXPECT_LT(worst, tol);
            const gdx_nurb_curve* first = r.curves.front();
            const gdx_nurb_curve* last = r.curves.back();
            const auto a = Uv(first, first->bounds[0]);
            const auto e = Uv(last, last->bounds[1]);
            EXPECT_EQ(a[1], e[1]);
            if (start == 0.0) {
                EXPECT_EQ(a[0], ub[0]);
                EXPECT_EQ(e[0], ub[1]);
            } else {
                EXPECT_EQ(a[0], e[0]);
            }
        }
    }
}

// The short paths: a curve of no length is the point of the surface nearest to it, a flat patch
// maps the curve exactly; a curve with a point that is no number and a fit degree outside 1 to
// 30 are refused.
TEST_F(NurbsParmSpaceTest, PointsFlatPatchesAndRefusedDegrees) {
    const MDA_PTR wavy = Wavy(false);
    const auto P = AtFraction(wavy, 0.3, 0.6);
    const MDA_PTR dot = Nurbs(1, {0, 0, 1, 1}, {P[0], P[1], P[2] + 0.25, 1, P[0], P[1], P[2] + 0.25, 1});
    ParmCurves r;
    Convert(r, dot, wavy, 1e-4);
    ASSERT_EQ(r.rc, 0);
    ASSERT_EQ(r.curves.size(), 1u);
    const auto uv = Uv(r.curves[0], r.curves[0]->bounds[0]);
    const auto S = At(wavy, uv[0], uv[1]);
    EXPECT_NEAR(r.dev, std::hypot(S[0] - P[0], S[1] - P[1], S[2] - P[2] - 0.25), 1e-12);
    EXPECT_LT(r.dev, 0.25 + 1e-9);

    // A unit square patch in z = 0 and a curve lifted by 0.01 off it at its end.
    const MDA_PTR flat = NurbSurf(1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}, 2, 2,
                                  {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1}, false);
    const MDA_PTR curve = Nurbs(2, {0, 0, 0, 1, 1, 1}, {0.1, 0.2, 0, 1, 0.5, 0.9, 0, 1, 0.9, 0.3, 0.01, 1});
    ParmCurves f;
    Convert(f, curve, flat, 1e-4);
    ASSERT_EQ(f.rc, 0);
    ASSERT_EQ(f.curves.size(), 1u);
    EXPECT_NEAR(f.dev, 0.01, 1e-15);
    const auto end = Uv(f.curves[0], f.curves[0]->bounds[1]);
    EXPECT_NEAR(end[0], 0.9, 1e-15);
    EXPECT_NEAR(end[1], 0.3, 1e-15);

    // A curve with a coordinate that is no number.
    ParmCurves nan;
    Convert(nan, Nurbs(1, {0, 0, 1, 1}, {0.2, 0.2, 0, 1, std::nan(""), 0.5, 0, 1}), wavy, 1e-4);
    EXPECT_EQ(nan.rc, GDX_BADDATA);

    LockedSurf ls(flat), lc(curve);
    for (const int degree : {0, 31}) {
        GDX_OUT* out = nullptr;
        int count = 0;
        double dev = 0;
        EXPECT_EQ(gdx__ModelNurbsCurveToParmSpace(0, model_, ls.surf(), Curve(lc), 1e-4, 100,
                                                  degree, 0, &out, &count, &dev),
                  GDX_BAD_FIT_DEGREE)
            << degree;
    }
}

// The fitting loop on a NURBS surface ends with NOCONVERGE_FIT when the checker asks for more
// control points than allowed, and with a fit within the tolerance when it may have them.
TEST_F(NurbsParmSpaceTest, TheFitOfARunIsBoundByItsControlPoints) {
    const MDA_PTR sphere = NurbsOf(Sphere(3));
    const MDA_PTR curve = OnSurface(sphere, 0.1, 0.2, 0.9, 0.7);
    LockedSurf ls(sphere), lc(curve);
    const gdx_nurb_surf* s = ls.surf();
    const auto* c = Curve(lc);
    const double tol = 1e-6;
    for (const int max_ctrl : {6, 4000}) {
        SCOPED_TRACE(max_ctrl);
        gdx_parm_run* head = nullptr;
        double dev = 0, last[2] = {s->u_bounds[0], s->v_bounds[0]};
        double*** grid = nullptr;
        int nu = 0, nv = 0, aspect = 0;
        const double mspt = gdx_Tol(MODEL_SPACE_PNT_TOL);
        gdx__Tolerances[MODEL_SPACE_PNT_TOL] = 0.01 * tol;
        int poles = 0;
        ASSERT_EQ(gdx_GetSurfPoles(0, sphere, &poles), 0);
        ASSERT_EQ(gdx__ModelToParmUtility3(0, model_, c, s, c->bounds[0], c->bounds[1], tol, poles,
                                           &head, &dev, &grid, last, &nu, &nv, &aspect),
                  0);
        if (grid != nullptr) gdx__FreeArray3D(grid);
        RunPtr run(head);
        ASSERT_EQ(head->next, nullptr);
        ASSERT_GE(head->num_of_pnts, 7);
        gdx_nurb_curve* fit = nullptr;
        const KXX_CODE rc = gdx__FitNurbParmRun(head, 3, tol, max_ctrl, model_, c, s, poles, &dev,
                                               &fit);
        EXPECT_EQ(gdx_Tol(MODEL_SPACE_PNT_TOL), 0.01 * tol);
        gdx__Tolerances[MODEL_SPACE_PNT_TOL] = mspt;
        if (max_ctrl == 6) {
            EXPECT_EQ(rc, GDX_NOCONVERGE_FIT);
            EXPECT_EQ(fit, nullptr);
            continue;
        }
        ASSERT_EQ(rc, 0);
        EXPECT_LE(fit->num_of_ctrl_pts, max_ctrl);
        ParmCurves r;
        r.curves.push_back(fit);
        EXPECT_LT(Gap(r, sphere, curve), tol);
    }
}
}  // namespace
