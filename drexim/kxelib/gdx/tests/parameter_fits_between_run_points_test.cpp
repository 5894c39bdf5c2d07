#include <cmath>
#include <numbers>

#include "kxelib/gdx/tests/parmspace_fixture.h"

namespace {
using std::numbers::pi;

class FitBetweenPointsTest : public ParmSpaceTest {
  protected:
    // (2 cos a, 2 sin a, 2 + 0.5 cos(a - 1)), a from -1 to a1: on the cylinder of radius 2.
    MDA_PTR TiltedEllipse(double a1) {
        const MDA_PTR circle = ArcNurbs({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1, -1.0, a1);
        double m[12] = {2, 0, 0, 0, 0, 2, 0, 0, 0.5 * std::cos(1.0), 0.5 * std::sin(1.0), 0, 2};
        EXPECT_EQ(gdx_TransformCurve(0, circle, m), 0);
        return circle;
    }
};

// A fit of high degree through the run's points can swing off between them; the images of the
// parameter curves, sampled densely between the points, stay within the tolerance at every
// degree (a degree-30 fit at 1e-6 used to pass at about 190 times it).
TEST_F(FitBetweenPointsTest, TheImageHoldsBetweenTheRunPointsAtEveryDegree) {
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
