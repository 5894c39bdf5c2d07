#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "kxelib/gdx/gdx_parmspace_int.h"
#include "kxelib/gdx/tests/parmspace_fixture.h"

namespace {
using std::numbers::pi;

// The conversion entry: curves on surfaces of every kind become parameter curves whose images,
// sampled densely, stay within the tolerance of the curve.
class ModelCurveTest : public ParmSpaceTest {
  protected:
    void Convert(ParmCurves& r, MDA_PTR curve, MDA_PTR surface, double tol, int options = 0) {
        GDX_OUT* out = nullptr;
        int count = 0;
        const double mspt = gdx_Tol(MODEL_SPACE_PNT_TOL), pst = gdx_Tol(PARM_SPACE_PNT_TOL);
        r.rc = gdx_ModelCurveToParmSpace(options, model_, surface, curve, tol, 10, 3, &out, &count,
                                         &r.dev);
        EXPECT_EQ(gdx_Tol(MODEL_SPACE_PNT_TOL), mspt);
        EXPECT_EQ(gdx_Tol(PARM_SPACE_PNT_TOL), pst);
        r.Take(out, count);
    }
    // (2 cos a, 2 sin a, 2 + 0.5 cos(a - 1)), a from -1 to a1: on the cylinder of radius 2.
    MDA_PTR TiltedEllipse(double a1) {
        const MDA_PTR circle = ArcNurbs({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1, -1.0, a1);
        double m[12] = {2, 0, 0, 0, 0, 2, 0, 0, 0.5 * std::cos(1.0), 0.5 * std::sin(1.0), 0, 2};
        EXPECT_EQ(gdx_TransformCurve(0, circle, m), 0);
        return circle;
    }
};

TEST_F(ModelCurveTest, CurvesOnEverySurfaceKindConvertWithinTheTolerance) {
    const double c1 = std::cos(1.0), s1 = std::sin(1.0);
    const double cone_t = std::tan(0.3);
    const MDA_PTR cylinder = Cylinder(2, 5);
    const MDA_PTR sphere = Sphere(3);
    const MDA_PTR cone = Cone(2, 0.3, 4);
    const MDA_PTR wavy = Wavy(false);
    GDX_OUT iso{};
    ASSERT_EQ(gdx_ExtractIsoCurve(GDX_CONVERT_ENTER, wavy, model_, 2.2, 0.0, 10, &iso), 0);
    struct Case {
        const char* name;
        MDA_PTR curve, surface;
        int results;
    };
    const Case cases[] = {
        {"plane", Nurbs(3, {0, 0, 0, 0, 0.5, 1, 1, 1, 1},
                        {1.5, 1.5, 1, 1, 2, 3, 1, 1, 3, 1.2, 1, 1, 4, 3.5, 1, 1, 4.5, 2, 1, 1}),
         Plane(5, 5), 1},
        {"cylinder, arc across the seam", ArcNurbs({0, 0, 2}, {1, 0, 0}, {0, 1, 0}, 2, -1.0, 1.2),
         cylinder, 2},
        {"cylinder, tilted ellipse across the seam", TiltedEllipse(2.0), cylinder, 2},
        {"cylinder, closed tilted ellipse", TiltedEllipse(2 * pi - 1.0), cylinder, 2},
        {"sphere, meridian through the pole",
         ArcNurbs({1, 2, 3}, {c1, s1, 0}, {0, 0, 1}, 3, pi / 6, 5 * pi / 6), sphere, 2},
        {"sphere, closed great circle through both poles",
         ArcNurbs({1, 2, 3}, {c1, s1, 0}, {0, 0, 1}, 3, 0.0, 2 * pi), sphere, 3},
        {"cone, arc across the seam",
         ArcNurbs({0, 0, 1.5}, {1, 0, 0}, {0, 1, 0}, 2 + 1.5 * cone_t, -0.7, 2.0), cone, 2},
        {"nurbs surface, iso-curve", iso.db_ptr, wavy, 1},
    };
    for (const double tol : {1e-3, 1e-5}) {
        for (const Case& c : cases) {
            ParmCurves r;
            Convert(r, c.curve, c.surface, tol);
            ASSERT_EQ(r.rc, 0) << c.name;
            EXPECT_EQ(static_cast<int>(r.curves.size()), c.results) << c.name;
            EXPECT_LT(Gap(r, c.surface, c.curve), tol) << c.name << ", tolerance " << tol;
            EXPECT_LT(r.dev, 1e-7) << c.name;
        }
    }
}

// The deviation of a curve that leaves the surface is reported, and the images stay on the
// surface, within the tolerance of the curve's foot points.
TEST_F(ModelCurveTest, ACurveOffTheSurfaceReportsHowFarItLeavesIt) {
    const MDA_PTR cylinder = Cylinder(2, 5);
    const MDA_PTR wide = ArcNurbs({0, 0, 2}, {1, 0, 0}, {0, 1, 0}, 2.01, -1.0, 1.2);
    const MDA_PTR foot = ArcNurbs({0, 0, 2}, {1, 0, 0}, {0, 1, 0}, 2, -1.0, 1.2);
    ParmCurves r;
    Convert(r, wide, cylinder, 1e-4);
    ASSERT_EQ(r.rc, 0);
    EXPECT_NEAR(r.dev, 0.01, 1e-9);
    EXPECT_LT(Gap(r, cylinder, foot), 1e-4);
}

// A curve that leaves the surface by a distance that changes along it, most between two run
// points, is not refused for swinging off between them: the fit's images stay within the
// tolerance of the curve's foot points at every tolerance.
TEST_F(ModelCurveTest, ACurveLeavingTheSurfaceUnevenlyStillConverts) {
    const MDA_PTR cylinder = Cylinder(2, 5);
    for (const double shift : {0.05, 0.3}) {
        // An arc about (shift, 0, 2); its foot on the cylinder is the arc of radius 2 at z = 2
        // over the same range of angles about the axis.
        const MDA_PTR arc = ArcNurbs({shift, 0, 2}, {1, 0, 0}, {0, 1, 0}, 2, -1.0, 1.2);
        const double f0 = std::atan2(2 * std::sin(-1.0), shift + 2 * std::cos(-1.0));
        const double f1 = std::atan2(2 * std::sin(1.2), shift + 2 * std::cos(1.2));
        const MDA_PTR foot = ArcNurbs({0, 0, 2}, {1, 0, 0}, {0, 1, 0}, 2, f0, f1);
        for (const double tol : {1e-4, 1e-6}) {
            ParmCurves r;
            Convert(r, arc, cylinder, tol);
            ASSERT_EQ(r.rc, 0) << shift << " " << tol;
            EXPECT_NEAR(r.dev, shift, tol) << shift << " " << tol;
            EXPECT_LT(Gap(r, cylinder, foot), tol) << shift << " " << tol;
        }
    }
}

TEST_F(ModelCurveTest, RefusedDegreesAndTheDegreeOneFallback) {
    const MDA_PTR cylinder = Cylinder(2, 5);
    const MDA_PTR arc = ArcNurbs({0, 0, 2}, {1, 0, 0}, {0, 1, 0}, 2, -1.0, 1.2);
    for (const int degree : {0, 31}) {
        GDX_OUT* out = nullptr;
        int count = 0;
        double dev = 0;
        EXPECT_EQ(gdx_ModelCurveToParmSpace(0, model_, cylinder, arc, 1e-4, 10, degree, &out,
                                            &count, &dev),
                  GDX_BAD_FIT_DEGREE);
    }
    ParmCurves r;
    Convert(r, arc, cylinder, 1e-4, GDX_PARM_DEGREE_ONE);
    ASSERT_EQ(r.rc, 0);
    for (const gdx_nurb_curve* c : r.curves) EXPECT_EQ(c->degree, 1);
}

// A fit of high degree through the run's points can swing off between them; the images of the
// parameter curves, sampled densely between the points, stay within the tolerance at every
// degree (a degree-30 fit at 1e-6 used to pass at about 190 times it).
TEST_F(ModelCurveTest, TheImageHoldsBetweenTheRunPointsAtEveryDegree) {
    const MDA_PTR cylinder = Cylinder(2, 5);
    struct Case {
        const char* name;
        MDA_PTR curve;
    };
    const Case cases[] = {
        {"tilted ellipse across the seam", TiltedEllipse(2.0)},
        {"closed tilted ellipse", TiltedEllipse(2 * pi - 1.0)},
    };
    for (const int degree : {3, 5, 30})
        for (const double tol : {1e-3, 1e-6})
            for (const Case& c : cases) {
                ParmCurves r;
                GDX_OUT* out = nullptr;
                int count = 0;
                r.rc = gdx_ModelCurveToParmSpace(0, model_, cylinder, c.curve, tol, 10, degree,
                                                 &out, &count, &r.dev);
                r.Take(out, count);
                ASSERT_EQ(r.rc, 0) << c.name << ", degree " << degree << ", tolerance " << tol;
                EXPECT_LT(Gap(r, cylinder, c.curve), tol)
                    << c.name << ", degree " << degree << ", tolerance " << tol;
            }
}
}  // namespace

namespace {
// A fit that strays between the run's points is found so before a point further on whose model
// curve parameter lies outside the curve: the loop gives up on the fit, as at any other stray,
// instead of failing on that point.
TEST_F(ModelCurveTest, AStrayBetweenPointsIsFoundBeforeAPointFurtherOn) {
    const MDA_PTR plane = Plane(20, 20);  // S(u, v) = (1 + u, 1 + v, 1)
    // The model curve zigzags between the run's points: y = 6 at whole t, 6.5 at halves.
    std::vector<double> knots{0, 0}, net;
    for (int k = 0; k <= 16; ++k) {
        net.insert(net.end(), {1 + 0.5 * k, k % 2 ? 6.5 : 6.0, 1, 1});
        if (k > 0 && k < 16) knots.push_back(0.5 * k);
    }
    knots.insert(knots.end(), {8, 8});
    const MDA_PTR curve = Nurbs(1, knots, net);
    constexpr int n = 9;
    gdx_parm_run* raw = nullptr;
    ASSERT_EQ(gdx__NewParmRun(n, &raw), 0);
    const RunPtr run(raw);
    run->num_of_pnts = n;
    for (int i = 0; i < n; ++i) {
        run->uv_pnts[2 * i] = i, run->uv_pnts[2 * i + 1] = 5;
        run->crv_parms[i] = i, run->fit_parms[i] = i / 8.0;
        run->model_pnts[3 * i] = 1 + i, run->model_pnts[3 * i + 1] = 6, run->model_pnts[3 * i + 2] = 1;
    }
    run->crv_parms[n - 1] = 9;  // beyond the curve's end
    GdxRunFitOps ops;
    ops.curve = curve, ops.surface = plane, ops.max_iter = 1;
    ops.check = [](const gdx_nurb_curve*, int**, double**, int* n_add) {
        *n_add = 0;
        return KXX_CODE{0};
    };
    bool resampled = false;
    ops.resample = [&](const double*, int) {
        resampled = true;
        return KXX_CODE{0};
    };
    gdx_nurb_curve* fit = nullptr;
    EXPECT_EQ(gdx__FitRunLoop(ops, model_, run.get(), 3, 1e-3, &fit), GDX_NOCONVERGE_FIT);
    EXPECT_EQ(fit, nullptr);
    EXPECT_FALSE(resampled);  // one fit allowed
}
}  // namespace

namespace {
// A point whose model curve parameter lies outside the curve ends the check where the walk
// reaches it: the fit's images next to it are not measured against an offset never found. The
// model curve leaves the fit's line only in its last span, after the last point whose offset is
// known.
TEST_F(ModelCurveTest, NoImageIsMeasuredPastTheLastKnownOffset) {
    const MDA_PTR plane = Plane(20, 20);  // S(u, v) = (1 + u, 1 + v, 1)
    std::vector<double> knots{0, 0}, net;
    for (int k = 0; k <= 16; ++k) {
        net.insert(net.end(), {1 + 0.5 * k, k == 15 ? 6.5 : 6.0, 1, 1});
        if (k > 0 && k < 16) knots.push_back(0.5 * k);
    }
    knots.insert(knots.end(), {8, 8});
    const MDA_PTR curve = Nurbs(1, knots, net);
    constexpr int n = 9;
    gdx_parm_run* raw = nullptr;
    ASSERT_EQ(gdx__NewParmRun(n, &raw), 0);
    const RunPtr run(raw);
    run->num_of_pnts = n;
    for (int i = 0; i < n; ++i) {
        run->uv_pnts[2 * i] = i, run->uv_pnts[2 * i + 1] = 5;
        run->crv_parms[i] = i, run->fit_parms[i] = i / 8.0;
        run->model_pnts[3 * i] = 1 + i, run->model_pnts[3 * i + 1] = 6, run->model_pnts[3 * i + 2] = 1;
    }
    run->crv_parms[n - 1] = 9;  // beyond the curve's end
    double outside[3];
    const KXX_CODE beyond = gdx_EvalCurveDerivs(0, curve, 9.0, 0, outside);
    ASSERT_NE(beyond, 0);
    ASSERT_NE(beyond, GDX_NOCONVERGE_FIT);
    GdxRunFitOps ops;
    ops.curve = curve, ops.surface = plane, ops.max_iter = 1;
    ops.check = [](const gdx_nurb_curve*, int**, double**, int* n_add) {
        *n_add = 0;
        return KXX_CODE{0};
    };
    ops.resample = [](const double*, int) { return KXX_CODE{0}; };
    gdx_nurb_curve* fit = nullptr;
    EXPECT_EQ(gdx__FitRunLoop(ops, model_, run.get(), 3, 1e-3, &fit), beyond);
    EXPECT_EQ(fit, nullptr);
}
}  // namespace

namespace {
// Where both fail, the surface image of the first pair of points fails before the model curve
// at the last point: the check reports the failure its walk meets first.
TEST_F(ModelCurveTest, AnImageThatFailsIsReportedBeforeAnOffsetFurtherOn) {
    // Bounded in v, so its parameter box stands without the generating curve it has lost.
    auto* s = Alloc<gdx_ext_surf>(GDX_EXT_SURF_TF);
    s->extrude_vec[2] = 1, s->gen_curve = 0, s->v_parm = 1;
    const MDA_PTR surface = Enter(s);
    double box[4], image[3];
    ASSERT_EQ(gdx_GetSurfPBounds(0, surface, box), 0);
    const KXX_CODE lost = gdx_EvalSurfacePnt(0, surface, 0.5, 0.5, image);
    const MDA_PTR curve = Nurbs(1, {0, 0, 8, 8}, {1, 6, 1, 1, 9, 6, 1, 1});
    double outside[3];
    const KXX_CODE beyond = gdx_EvalCurveDerivs(0, curve, 9.0, 0, outside);
    ASSERT_NE(lost, 0);
    ASSERT_NE(beyond, 0);
    ASSERT_NE(lost, beyond);
    constexpr int n = 9;
    gdx_parm_run* raw = nullptr;
    ASSERT_EQ(gdx__NewParmRun(n, &raw), 0);
    const RunPtr run(raw);
    run->num_of_pnts = n;
    for (int i = 0; i < n; ++i) {
        run->uv_pnts[2 * i] = i / 8.0, run->uv_pnts[2 * i + 1] = 0.5;
        run->crv_parms[i] = i, run->fit_parms[i] = i / 8.0;
        run->model_pnts[3 * i] = 1 + i, run->model_pnts[3 * i + 1] = 6, run->model_pnts[3 * i + 2] = 1;
    }
    run->crv_parms[n - 1] = 9;  // beyond the curve's end
    GdxRunFitOps ops;
    ops.curve = curve, ops.surface = surface, ops.max_iter = 1;
    ops.check = [](const gdx_nurb_curve*, int**, double**, int* n_add) {
        *n_add = 0;
        return KXX_CODE{0};
    };
    ops.resample = [](const double*, int) { return KXX_CODE{0}; };
    gdx_nurb_curve* fit = nullptr;
    EXPECT_EQ(gdx__FitRunLoop(ops, model_, run.get(), 3, 1e-3, &fit), lost);
    EXPECT_EQ(fit, nullptr);
}
}  // namespace
