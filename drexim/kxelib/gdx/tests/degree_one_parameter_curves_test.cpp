/*
 * Converts curves lying on a plane, cylinder, sphere and cone into curves in the surface's (u, v)
 * and checks the results against the model curve. Each test builds its surface and curve with the
 * fixture. The conversion tests go through one helper that gathers return code, curves and
 * deviation, while the last calls the library directly because it wants entities in the model
 * instead. The recurring theme is the seam: a curve that crosses it, or a sphere's pole, comes
 * back in pieces.
 */
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "kxelib/gdx/tests/parmspace_fixture.h"

namespace {
using std::numbers::pi;

// Curves on surfaces converted without fitting: lines, polylines and points in (u, v).
class DegreeOneTest : public ParmSpaceTest {
  protected:
    void Convert(ParmCurves& r, MDA_PTR curve, MDA_PTR surface, double tol, int degree = 3) {
        GDX_OUT* out = nullptr;
        int count = 0;
        r.rc = gdx__MTPGetDegreeOneParm(0, model_, surface, curve, tol, 10, degree, &out, &count,
                                        &r.dev);
        r.Take(out, count);
    }
};

TEST_F(DegreeOneTest, CurvesOnEverySurfaceKindMapBackOntoThemselves) {
    const double c1 = std::cos(1.0), s1 = std::sin(1.0);
    // Slope of the cone's wall: the arc at height 1.5 needs radius 2 + 1.5 * tan(0.3), about
    // 2.464, to lie on the cone.
    const double cone_t = std::tan(0.3);
    const MDA_PTR cylinder = Cylinder(2, 5);
    const MDA_PTR sphere = Sphere(3);
    struct Case {
        const char* name;
        MDA_PTR curve, surface;
        int results;
    };
    // The arcs from -1.0 to 1.2 and from -0.7 to 2.0 pass angle 0, and the meridian from pi/6 to 5
    // pi/6 passes the pole at pi/2, so each gives two curves.
    const Case cases[] = {
        {"plane, polyline", Polyline({1.5, 1.5, 1, 3, 2, 1, 4, 1.5, 1}), Plane(5, 5), 1},
        {"cylinder, arc across the seam", ArcNurbs({0, 0, 2}, {1, 0, 0}, {0, 1, 0}, 2, -1.0, 1.2),
         cylinder, 2},
        {"sphere, meridian through the pole",
         ArcNurbs({1, 2, 3}, {c1, s1, 0}, {0, 0, 1}, 3, pi / 6, 5 * pi / 6), sphere, 2},
        {"cone, arc across the seam",
         ArcNurbs({0, 0, 1.5}, {1, 0, 0}, {0, 1, 0}, 2 + 1.5 * cone_t, -0.7, 2.0), Cone(2, 0.3, 4),
         2},
    };
    for (const Case& c : cases) {
        ParmCurves r;
        Convert(r, c.curve, c.surface, 1e-4);
        ASSERT_EQ(r.rc, 0) << c.name;
        EXPECT_EQ(static_cast<int>(r.curves.size()), c.results) << c.name;
        for (const gdx_nurb_curve* p : r.curves) {
            // Degree 1 is expected although Convert passes 3 by default.
            EXPECT_EQ(p->degree, 1) << c.name;
            EXPECT_EQ(p->xy_planar, 1) << c.name;
        }
        // Lines and chords of projected points: exact where the image of a line in (u, v) is
        // the curve itself, as for these arcs and the polyline.
        EXPECT_LT(Gap(r, c.surface, c.curve), 1e-7) << c.name;
        EXPECT_LT(r.dev, 1e-7) << c.name;
    }
}

TEST_F(DegreeOneTest, DegreesOutsideTheRangeAreRefused) {
    const MDA_PTR cylinder = Cylinder(2, 5);
    const MDA_PTR arc = ArcNurbs({0, 0, 2}, {1, 0, 0}, {0, 1, 0}, 2, 0.5, 1.2);
    // Just outside the accepted range; the loop below takes its two ends, 1 and 30.
    for (const int degree : {0, 31}) {
        ParmCurves r;
        Convert(r, arc, cylinder, 1e-4, degree);
        EXPECT_EQ(r.rc, GDX_BAD_FIT_DEGREE);
        EXPECT_TRUE(r.curves.empty());
    }
    for (const int degree : {1, 30}) {
        ParmCurves r;
        Convert(r, arc, cylinder, 1e-4, degree);
        EXPECT_EQ(r.rc, 0);
        // The arc from 0.5 to 1.2 stays clear of the seam, hence a single curve.
        EXPECT_EQ(r.curves.size(), 1u);
    }
}

TEST_F(DegreeOneTest, AClosedCurveRoundASeamEndsOnBothSidesOfIt) {
    const MDA_PTR cylinder = Cylinder(2, 5);
    // A whole circle at height 2 starting on the seam.
    const MDA_PTR circle = ArcNurbs({0, 0, 2}, {1, 0, 0}, {0, 1, 0}, 2, 0.0, 2 * pi);
    ParmCurves r;
        Convert(r, circle, cylinder, 1e-4);
    ASSERT_EQ(r.rc, 0);
    ASSERT_FALSE(r.curves.empty());
    const gdx_nurb_curve* first = r.curves.front();
    const gdx_nurb_curve* last = r.curves.back();
    const double* A = first->ctrl_pts;
    // Control points take four doubles each, so the last one starts at 4 * (n - 1).
    const double* B = last->ctrl_pts + 4 * (last->num_of_ctrl_pts - 1);
    // fmin and fmax let the circle run either way; the seam values must be hit exactly, not within
    // a tolerance.
    EXPECT_EQ(std::fmin(A[0], B[0]), 0.0);
    EXPECT_EQ(std::fmax(A[0], B[0]), 2 * pi);
    EXPECT_EQ(A[1], B[1]);
    EXPECT_LT(Gap(r, cylinder, circle), 1e-7);
}

TEST_F(DegreeOneTest, ResultsCanBeEnteredAndCarryTheSurface) {
    const MDA_PTR cylinder = Cylinder(2, 5);
    const MDA_PTR arc = ArcNurbs({0, 0, 2}, {1, 0, 0}, {0, 1, 0}, 2, -1.0, 1.2);
    GDX_OUT* out = nullptr;
    int count = 0;
    double dev = 0;
    ASSERT_EQ(gdx__MTPGetDegreeOneParm(GDX_CONVERT_ENTER, model_, cylinder, arc, 1e-4, 10, 3, &out,
                                       &count, &dev),
              0);
    ASSERT_EQ(count, 2);
    for (int i = 0; i < count; ++i) {
        MDA_PTR orig = 0;
        ASSERT_EQ(mda_ReadOrigDbptr(0, out[i].db_ptr, &orig), 0);
        EXPECT_EQ(orig, cylinder);
    }
    // Only the array is released here; the curves it names were entered in the model.
    std::free(out);
}
}  // namespace
