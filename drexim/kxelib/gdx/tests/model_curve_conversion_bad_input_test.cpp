#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "kxelib/gdx/tests/parmspace_fixture.h"

namespace {
using std::numbers::pi;
constexpr double kNaNModelCurveConversionBadInput = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfModelCurveConversionBadInput = std::numeric_limits<double>::infinity();

// The conversion entry fed with tolerances, curves and surfaces a caller should not send.
class ModelCurveBadInputTest : public ParmSpaceTest {
  protected:
    void Convert(ParmCurves& r, MDA_PTR curve, MDA_PTR surface, double tol, int options = 0,
                 int max_iter = 10) {
        GDX_OUT* out = nullptr;
        int count = 0;
        const double mspt = gdx_Tol(MODEL_SPACE_PNT_TOL), pst = gdx_Tol(PARM_SPACE_PNT_TOL);
        r.rc = gdx_ModelCurveToParmSpace(options, model_, surface, curve, tol, max_iter, 3, &out,
                                         &count, &r.dev);
        EXPECT_EQ(gdx_Tol(MODEL_SPACE_PNT_TOL), mspt);
        EXPECT_EQ(gdx_Tol(PARM_SPACE_PNT_TOL), pst);
        if (r.rc == 0) r.Take(out, count);
    }
    // A tilted ellipse on the cylinder of radius 2 about the z axis, crossing its seam: the
    // conversion has to fit it.
    MDA_PTR TiltedEllipse() {
        const MDA_PTR circle = ArcNurbs({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1, -1.0, 2.0);
        double m[12] = {2, 0, 0, 0, 0, 2, 0, 0, 0.5 * std::cos(1.0), 0.5 * std::sin(1.0), 0, 2};
        EXPECT_EQ(gdx_TransformCurve(0, circle, m), 0);
        return circle;
    }
};

// A tolerance that is not a number, infinite or negative would let any fit pass the check, and
// one of zero drives the fit to thousands of control points; each is refused before anything is
// converted.
TEST_F(ModelCurveBadInputTest, AToleranceThatIsNotAPositiveNumberIsRefused) {
    const MDA_PTR cylinder = Cylinder(2, 5);
    const MDA_PTR ellipse = TiltedEllipse();
    for (const int options : {0, GDX_PARM_DEGREE_ONE}) {
        for (const double tol : {kNaNModelCurveConversionBadInput, kInfModelCurveConversionBadInput, -kInfModelCurveConversionBadInput, -1e-3, 0.0}) {
            const int posted = Posted();
            ParmCurves r;
            Convert(r, ellipse, cylinder, tol, options);
            EXPECT_EQ(r.rc, GDX_BADDATA) << "tolerance " << tol << ", options " << options;
            EXPECT_GT(Posted(), posted) << "tolerance " << tol;
        }
    }
}

// A tolerance far below what doubles can hold, with many fit iterations allowed, ends: either
// the fit is refused or its image lies on the curve to rounding.
TEST_F(ModelCurveBadInputTest, AnUnreachableToleranceEndsWithABoundedFit) {
    const MDA_PTR cylinder = Cylinder(2, 5);
    const MDA_PTR ellipse = TiltedEllipse();
    for (const int max_iter : {10, 1000}) {
        ParmCurves r;
        Convert(r, ellipse, cylinder, 1e-300, 0, max_iter);
        if (r.rc == GDX_NOCONVERGE_FIT) continue;
        ASSERT_EQ(r.rc, 0) << max_iter;
        EXPECT_LT(Gap(r, cylinder, ellipse), 1e-13);
    }
}

// Curves that are no curve, lie far off the surface, run along the seam or close exactly on it.
TEST_F(ModelCurveBadInputTest, PointsFarCurvesAndCurvesOnTheSeam) {
    const MDA_PTR cylinder = Cylinder(2, 5);
    struct Case {
        const char* name;
        MDA_PTR curve;
        double dev;                   // expected deviation
        std::array<double, 4> ends;   // (u, v) of the first curve's start and the last's end
    };
    const Case cases[] = {
        {"zero-length curve off the surface", Line({1, 0, 1}, {1, 0, 1}), 1.0, {0, 1, 0, 1}},
        {"arc far outside the surface", ArcNurbs({0, 0, 2}, {1, 0, 0}, {0, 1, 0}, 50, 0.3, 1.2),
         48.0, {0.3, 2, 1.2, 2}},
        {"line along the seam", Line({2, 0, 1}, {2, 0, 4}), 0.0, {0, 1, 0, 4}},
        {"closed circle starting on the seam",
         ArcNurbs({0, 0, 2}, {1, 0, 0}, {0, 1, 0}, 2, 0.0, 2 * pi), 0.0, {0, 2, 2 * pi, 2}},
    };
    for (const Case& c : cases) {
        ParmCurves r;
        Convert(r, c.curve, cylinder, 1e-4);
        ASSERT_EQ(r.rc, 0) << c.name;
        ASSERT_FALSE(r.curves.empty()) << c.name;
        EXPECT_NEAR(r.dev, c.dev, 1e-9) << c.name;
        const gdx_nurb_curve* first = r.curves.front();
        const gdx_nurb_curve* last = r.curves.back();
        const auto s = Uv(first, first->bounds[0]), e = Uv(last, last->bounds[1]);
        EXPECT_NEAR(s[0], c.ends[0], 1e-9) << c.name;
        EXPECT_NEAR(s[1], c.ends[1], 1e-9) << c.name;
        EXPECT_NEAR(e[0], c.ends[2], 1e-9) << c.name;
        EXPECT_NEAR(e[1], c.ends[3], 1e-9) << c.name;
    }
}

// A curve with a coordinate that is not a number, and a surface collapsed to one point, whose
// derivatives vanish everywhere, are refused with a code and leave nothing behind.
TEST_F(ModelCurveBadInputTest, ANaNCurveAndACollapsedSurfaceAreRefused) {
    std::vector<double> net;
    for (int i = 0; i < 9; ++i) net.insert(net.end(), {1, 2, 3, 1});
    const MDA_PTR collapsed =
        NurbSurf(2, 2, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 1, 1}, 3, 3, net, false);
    ParmCurves nan_curve;
    Convert(nan_curve, Nurbs(1, {0, 0, 1, 1}, {2, 0, 1, 1, kNaNModelCurveConversionBadInput, 0, 3, 1}), Cylinder(2, 5), 1e-4);
    EXPECT_EQ(nan_curve.rc, GDX_BADDATA);
    ParmCurves on_point;
    Convert(on_point, Line({0, 0, 0}, {1, 1, 1}), collapsed, 1e-4);
    EXPECT_NE(on_point.rc, 0);
}
// A curve that arrives at the seam along the circle and then runs up the seam keeps its piece
// on the seam at the side it arrived from, so the pieces join into one curve.
TEST_F(ModelCurveBadInputTest, APieceAlongTheSeamStaysOnTheSideTheCurveArrivesFrom) {
    const MDA_PTR cylinder = Cylinder(2, 5);
    const double c = std::cos(0.5);
    // side -1: the arc arrives with increasing u, at u_max; +1: with decreasing u, at u_min.
    for (const double side : {-1.0, 1.0}) {
        const MDA_PTR curve = Nurbs(2, {0, 0, 0, 1, 1, 2, 2, 2},
                                    {2 * std::cos(1.0), side * 2 * std::sin(1.0), 2, 1,
                                     2 * std::cos(0.5) / c, side * 2 * std::sin(0.5) / c, 2, c,
                                     2, 0, 2, 1, 2, 0, 3, 1, 2, 0, 4, 1});
        ParmCurves r;
        Convert(r, curve, cylinder, 1e-5);
        ASSERT_EQ(r.rc, 0) << side;
        ASSERT_EQ(r.curves.size(), 1u) << side;
        const gdx_nurb_curve* k = r.curves[0];
        const auto s = Uv(k, k->bounds[0]), e = Uv(k, k->bounds[1]);
        const double seam_u = side < 0 ? 2 * pi : 0.0;
        EXPECT_NEAR(s[0], side < 0 ? 2 * pi - 1 : 1.0, 1e-12) << side;
        EXPECT_NEAR(s[1], 2.0, 1e-12) << side;
        EXPECT_NEAR(e[0], seam_u, 1e-12) << side;
        EXPECT_NEAR(e[1], 4.0, 1e-12) << side;
        EXPECT_LT(Gap(r, cylinder, curve), 1e-9) << side;
    }
}
}  // namespace
