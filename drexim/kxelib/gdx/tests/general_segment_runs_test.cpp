/*
 * Converts curves lying on planes, cylinders, spheres, cones and a NURBS surface into linked runs
 * of (u, v) points, then checks the runs and the curves fitted to them against the original.
 * Convert fills runs_, which the point checks and FittedGap read, so it has to come first. The
 * mesh grid_ and the deviation dev_ are passed to the conversion and the fit by address and carry
 * over between calls; the tests set dev_ themselves. Two further tests take a curve off its
 * surface and a span too short to convert.
 */
#include <cmath>
#include <numbers>
#include <vector>

#include "kxelib/gdx/tests/parmspace_fixture.h"

namespace {
using std::numbers::pi;

// Curves lying on surfaces of every kind, converted span by span into runs of (u, v) points; the
// runs, fitted as the conversion fits them, must map back onto the curve.
class GeneralSegmentTest : public ParmSpaceTest {
  protected:
    void TearDown() override {
        // One mesh serves all conversions of a test and is freed once, here, before the base
        // fixture is torn down.
        if (grid_ != nullptr) mda_FreeEntity(0, grid_);
        gdx__FreeParmRuns(runs_);
        ParmSpaceTest::TearDown();
    }
    // The runs of the whole curve, with MODEL_SPACE_PNT_TOL lowered for the conversion as the
    // driver lowers it.
    KXX_CODE Convert(MDA_PTR curve, MDA_PTR surface, double tol, int flags = 0) {
        // Drops the runs of the previous conversion. The null matters when a conversion succeeds
        // without producing a run: the list then reads as empty instead of pointing at freed
        // memory.
        gdx__FreeParmRuns(runs_);
        runs_ = nullptr;
        double range[2];
        EXPECT_EQ(gdx_GetCurvePBounds(0, curve, range), 0);
        const double saved = gdx_Tol(MODEL_SPACE_PNT_TOL);
        // The tolerance is global, so the old value is put back before returning, whatever the
        // conversion returned. For tol = 1e-4 the conversion works with 1e-6, or with the old
        // value if that is smaller.
        gdx__Tolerances[MODEL_SPACE_PNT_TOL] = std::min(saved, 0.01 * tol);
        double last_uv[2] = {0, 0};
        const KXX_CODE rc = gdx__GenModelToParmUtility3(flags, model_, curve, surface, range[0],
                                                        range[1], tol, &runs_, &dev_, &grid_,
                                                        last_uv);
        gdx__Tolerances[MODEL_SPACE_PNT_TOL] = saved;
        return rc;
    }
    // Borrowed pointers in list order, valid until the next Convert or TearDown frees the runs.
    std::vector<const gdx_parm_run*> Runs() const {
        std::vector<const gdx_parm_run*> v;
        for (const gdx_parm_run* r = runs_; r != nullptr; r = r->next) v.push_back(r);
        return v;
    }
    // Every run lies in the rectangle without a jump, its model points are its surface points on
    // the curve, its fit parameters run from 0 to 1, and consecutive runs meet in model space.
    void ExpectRunsOnCurve(const char* name, MDA_PTR curve, MDA_PTR surface) {
        const SampledCurve model = Sampled(curve);
        double b[4];
        ASSERT_EQ(gdx_GetSurfPBounds(0, surface, b), 0);
        const std::vector<const gdx_parm_run*> runs = Runs();
        ASSERT_FALSE(runs.empty()) << name;
        for (std::size_t k = 0; k < runs.size(); ++k) {
            const gdx_parm_run* r = runs[k];
            for (int i = 0; i < r->num_of_pnts; ++i) {
                const double* q = r->uv_pnts + 2 * i;
                // b holds low u, high u, low v, high v. Points exactly on an edge are allowed,
                // since a run cut at a seam ends there.
                EXPECT_TRUE(q[0] >= b[0] && q[0] <= b[1] && q[1] >= b[2] && q[1] <= b[3])
                    << name << " run " << k << " point " << i << ": " << q[0] << ", " << q[1];
                const auto S = At(surface, q[0], q[1]);
                EXPECT_LT(mth_GetDistance(3, S.data(), r->model_pnts + 3 * i), 1e-12) << name;
                EXPECT_LT(model.Distance(S.data()), 1e-7) << name << " run " << k << " point " << i;
                // A step of 0.4 of the range between neighbours counts as a jump. Two-point runs
                // are exempt, because a straight run is stored by its ends alone and may span more
                // than that.
                if (i > 0 && r->num_of_pnts > 2) {
                    EXPECT_LT(std::fabs(q[0] - q[-2]), 0.4 * (b[1] - b[0])) << name;
                    EXPECT_LT(std::fabs(q[1] - q[-1]), 0.4 * (b[3] - b[2])) << name;
                }
                if (i > 0) {
                    EXPECT_GT(r->fit_parms[i], r->fit_parms[i - 1]) << name;
                }
            }
            EXPECT_EQ(r->fit_parms[0], 0.0) << name;
            EXPECT_EQ(r->fit_parms[r->num_of_pnts - 1], 1.0) << name;
            // Only model points are compared: at a seam one run can end at u = 2 pi and the next
            // begin at u = 0, the same point in space.
            if (k > 0) {
                const gdx_parm_run* p = runs[k - 1];
                EXPECT_LT(mth_GetDistance(3, p->model_pnts + 3 * (p->num_of_pnts - 1),
                                          r->model_pnts),
                          1e-7)
                    << name << " runs " << k - 1 << " and " << k << " do not meet";
            }
        }
    }
    // The largest distance from the curve of the images of the runs fitted within tol.
    double FittedGap(MDA_PTR curve, MDA_PTR surface, double tol) {
        double worst = 0.0;
        for (gdx_parm_run* r = runs_; r != nullptr; r = r->next) {
            gdx_nurb_curve* fit = nullptr;
            // Runs of seven points or more go through the library's fit under the lowered
            // tolerance; shorter ones are joined by a degree 1 curve through their points.
            if (r->num_of_pnts >= 7) {
                const double saved = gdx_Tol(MODEL_SPACE_PNT_TOL);
                gdx__Tolerances[MODEL_SPACE_PNT_TOL] = std::min(saved, 0.01 * tol);
                const KXX_CODE rc =
                    gdx__FitParmRun(0, model_, curve, surface, r, 3, 30, tol, &grid_, &dev_, &fit);
                gdx__Tolerances[MODEL_SPACE_PNT_TOL] = saved;
                EXPECT_EQ(rc, 0);
            } else {
                const int n = r->num_of_pnts;
                std::vector<double> net;
                for (int i = 0; i < n; ++i)
                    net.insert(net.end(), {r->uv_pnts[2 * i], r->uv_pnts[2 * i + 1], 0, 1});
                // Degree 1 needs n + 2 knots, so both ends are repeated: fit parameters 0, 0.5, 1
                // give 0, 0, 0.5, 1, 1.
                std::vector<double> knots{0};
                for (int i = 0; i < n; ++i) knots.push_back(r->fit_parms[i]);
                knots.push_back(1);
                fit = NurbsInMemory(1, knots, net);
            }
            // A gap no tolerance admits, so a missing fit fails the caller's comparison.
            if (fit == nullptr) return 1e300;
            worst = std::max(worst, ImageGap(surface, fit, curve, 1000));
            mda_FreeEntity(0, fit);
        }
        return worst;
    }
    // A cubic in the plane z = 1 of Plane(5, 5) (centre (1, 1, 1)).
    MDA_PTR Cubic3() {
        return Nurbs(3, {0, 0, 0, 0, 0.5, 1, 1, 1, 1},
                     {1.5, 1.5, 1, 1, 2, 3, 1, 1, 3, 1.2, 1, 1, 4, 3.5, 1, 1, 4.5, 2, 1, 1});
    }
    // (2 cos a, 2 sin a, 2 + 0.5 cos(a - 1)) for a from -1 to 2: an affine image of a circle, on
    // the cylinder of radius 2, across its seam.
    MDA_PTR TiltedEllipse(double a1 = 2.0) {
        const MDA_PTR circle = ArcNurbs({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1, -1.0, a1);
        // Three rows of four, the last column being the shift. Since cos(a - 1) = cos a cos 1 +
        // sin a sin 1, the third row makes the height from the unit circle's x and y; at a = 1 it
        // is 2.5.
        double m[12] = {2, 0, 0, 0, 0, 2, 0, 0, 0.5 * std::cos(1.0), 0.5 * std::sin(1.0), 0, 2};
        EXPECT_EQ(gdx_TransformCurve(0, circle, m), 0);
        return circle;
    }
    gdx_parm_run* runs_ = nullptr;
    gdx_rect_mesh* grid_ = nullptr;
    double dev_ = 0.0;
};

TEST_F(GeneralSegmentTest, CurvesOnEverySurfaceKindBecomeRunsThatFitBackOntoThem) {
    const double tol = 1e-4;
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
        // The closed great circle, for instance, starts on the equator and meets a pole at pi/2
        // and at 3 pi/2: two cuts, so three runs.
        int runs;  // at least
    };
    const Case cases[] = {
        {"plane", Cubic3(), Plane(5, 5), 1},
        {"cylinder, arc across the seam", ArcNurbs({0, 0, 2}, {1, 0, 0}, {0, 1, 0}, 2, -1.0, 1.2),
         cylinder, 2},
        {"cylinder, tilted ellipse", TiltedEllipse(), cylinder, 1},
        {"cylinder, closed tilted ellipse", TiltedEllipse(2 * pi - 1.0), cylinder, 2},
        {"cylinder, arc inside", ArcNurbs({0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 2, 0.5, 2.5), cylinder,
         1},
        {"sphere, meridian through the pole",
         ArcNurbs({1, 2, 3}, {c1, s1, 0}, {0, 0, 1}, 3, pi / 6, 5 * pi / 6), sphere, 2},
        {"sphere, closed great circle through both poles",
         ArcNurbs({1, 2, 3}, {c1, s1, 0}, {0, 0, 1}, 3, 0.0, 2 * pi), sphere, 3},
        {"sphere, latitude across the seam",
         ArcNurbs({1, 2, 3 + 3 * std::sin(0.4)}, {1, 0, 0}, {0, 1, 0}, 3 * std::cos(0.4), -2.0,
                  1.0),
         sphere, 2},
        {"cone, arc across the seam",
         ArcNurbs({0, 0, 1.5}, {1, 0, 0}, {0, 1, 0}, 2 + 1.5 * cone_t, -0.7, 2.0), cone, 2},
        {"nurbs, iso-curve", iso.db_ptr, wavy, 1},
    };
    for (const Case& c : cases) {
        // The conversion keeps a larger value it is given, so dev_ is zeroed for each curve. It is
        // also checked before FittedGap, which hands it on to the fit.
        dev_ = 0.0;
        ASSERT_EQ(Convert(c.curve, c.surface, tol), 0) << c.name;
        EXPECT_GE(static_cast<int>(Runs().size()), c.runs) << c.name;
        ExpectRunsOnCurve(c.name, c.curve, c.surface);
        EXPECT_LT(dev_, 1e-7) << c.name;
        EXPECT_LT(FittedGap(c.curve, c.surface, tol), tol) << c.name;
    }
}
TEST_F(GeneralSegmentTest, ACurveOffTheSurfaceRaisesTheDeviation) {
    const MDA_PTR cylinder = Cylinder(2, 5);
    const MDA_PTR wide = ArcNurbs({0, 0, 2}, {1, 0, 0}, {0, 1, 0}, 2.01, -1.0, 1.2);
    dev_ = 0.005;
    ASSERT_EQ(Convert(wide, cylinder, 1e-4), 0);
    EXPECT_NEAR(dev_, 0.01, 1e-9);
    dev_ = 0.5;
    ASSERT_EQ(Convert(wide, cylinder, 1e-4), 0);
    EXPECT_EQ(dev_, 0.5);
}

// The arc is 2 * 1e-8 = 2e-8 long. The conversion returns 0 with an empty list and leaves dev_ as
// it was, so success does not imply that there is a run.
TEST_F(GeneralSegmentTest, ASpanShorterThanThePointToleranceGivesNoRuns) {
    const MDA_PTR cylinder = Cylinder(2, 5);
    const MDA_PTR tiny = ArcNurbs({0, 0, 2}, {1, 0, 0}, {0, 1, 0}, 2, 1.0, 1.0 + 1e-8);
    dev_ = 0.25;
    ASSERT_EQ(Convert(tiny, cylinder, 1e-4), 0);
    EXPECT_EQ(runs_, nullptr);
    EXPECT_EQ(dev_, 0.25);
}
}  // namespace
