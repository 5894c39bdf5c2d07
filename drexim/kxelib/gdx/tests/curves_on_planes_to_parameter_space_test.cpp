/*
 * Checks the conversion of a curve on a plane into a NURBS curve in the plane's parameter space.
 * The test plane is tilted and moved off the origin, and curve points are laid out from plane
 * coordinates, so the expected image is known without projecting anything. Convert runs the call
 * and hands back an in-memory curve for the test to free; one test enters the result into the
 * model instead and reads it back from there.
 */
#include <cmath>
#include <numbers>

#include "kxelib/gdx/tests/parmspace_fixture.h"

namespace {
// Origin, axes and unit normal of the plane that Tilted builds from the same numbers written out
// again. Change one and the other must follow, or OnPlane puts its points off the plane.
constexpr double kC[3] = {1, 2, 3};
constexpr double kX[3] = {1, 0, 0};
constexpr double kY[3] = {0, 0.8, 0.6};  // unit(axis x ref)
constexpr double kN[3] = {0, -0.6, 0.8};

class PlaneCurveTest : public ParmSpaceTest {
  protected:
    MDA_PTR Tilted(double up, double vp) {
        return PlaneAt({1, 2, 3}, {0, -0.6, 0.8}, {1, 0, 0}, up, vp);
    }
    // Control points given by plane coordinates (a, b), height h along the normal, weight w.
    static std::vector<double> OnPlane(const std::vector<std::array<double, 4>>& abhw) {
        std::vector<double> net;
        for (const auto& [a, b, h, w] : abhw) {
            // For (a, b, h) = (0.5, 0.5, 0) this gives (1.5, 2.4, 3.3). The coordinates are not
            // multiplied by the weight.
            for (int k = 0; k < 3; ++k) net.push_back(kC[k] + a * kX[k] + b * kY[k] + h * kN[k]);
            net.push_back(w);
        }
        return net;
    }
    MDA_PTR Cubic(double h = 0.0) {
        return Nurbs(3, {0, 0, 0, 0, 0.5, 1, 1, 1, 1},
                     OnPlane({{0.5, 0.5, h, 1}, {1, 2, h, 1}, {2, 0.2, h, 1}, {3, 2.5, h, 1},
                              {3.5, 1, h, 1}}));
    }
    // A quarter circle of radius 1 about plane point (2, 1.5), recorded as a circle.
    MDA_PTR QuarterCircle() {
        // The middle pole is the corner where the end tangents meet. Its weight is the cosine of
        // half the 90 degree sweep; another weight would make the arc a different conic.
        const double s = std::numbers::sqrt2 / 2;
        auto* c = NurbsInMemory(2, {0, 0, 0, 1, 1, 1},
                                OnPlane({{3, 1.5, 0, 1}, {3, 2.5, 0, s}, {2, 2.5, 0, 1}}));
        c->type = GDX_NURB_CIRCLE;
        return Enter(c);
    }
    gdx_nurb_curve* Convert(MDA_PTR curve, MDA_PTR surface, double* dev, KXX_CODE expect = 0) {
        // With options 0 the result arrives in out.entity and the caller must free it. A call
        // expected to fail yields nullptr.
        GDX_OUT out{};
        EXPECT_EQ(gdx__ModCurOnPlaneToParCur(0, model_, curve, surface, &out, dev), expect);
        return expect == 0 ? static_cast<gdx_nurb_curve*>(out.entity) : nullptr;
    }
};

TEST_F(PlaneCurveTest, ImagesLieOnTheCurvesOnBoundedAndTrimmedPlanes) {
    const MDA_PTR bounded = Tilted(4, 3);
    struct Case {
        const char* name;
        MDA_PTR curve, surface;
    };
    // The polyline's points are the plane coordinates (0, 1), (2, 2) and (3, 0.5), worked out by
    // hand.
    const Case cases[] = {
        {"cubic, bounded plane", Cubic(), bounded},
        {"circle, bounded plane", QuarterCircle(), bounded},
        {"cubic, unbounded plane", Cubic(), Tilted(-1, -1)},
        {"polyline, bounded plane",
         Polyline({1, 2.8, 3.6, 3, 3.6, 4.2, 4, 2.4, 3.3}), bounded},
        {"cubic, trimmed plane", Cubic(), RectTrim(bounded, 0.2, 3.8, 1, 0.1, 2.9, 1)},
    };
    for (const Case& c : cases) {
        double dev = -1;
        gdx_nurb_curve* p = Convert(c.curve, c.surface, &dev);
        ASSERT_NE(p, nullptr) << c.name;
        EXPECT_LT(ImageGap(c.surface, p, c.curve), 1e-13) << c.name;
        EXPECT_LT(dev, 1e-14) << c.name;
        EXPECT_EQ(p->xy_planar, 1);
        EXPECT_EQ(p->plane_normal[2], 1.0);
        // Poles are stored as x, y, z, w; z has to be exactly zero, not merely small.
        for (int i = 0; i < p->num_of_ctrl_pts; ++i) EXPECT_EQ(p->ctrl_pts[4 * i + 2], 0.0);
        mda_FreeEntity(0, p);
    }
}

TEST_F(PlaneCurveTest, ARationalCurveKeepsItsWeightsAndItsCircleForm) {
    const MDA_PTR circle = QuarterCircle();
    struct Case {
        double up, vp;
        char form;
    };
    // The poles are the same plane coordinates for the three extents. Only the recorded form
    // differs: 4 x 3 gives an ellipse, 3 x 3 keeps the circle and the unbounded plane gives the
    // general form.
    for (const Case& c : {Case{4, 3, GDX_NURB_ELLIPSE}, Case{3, 3, GDX_NURB_CIRCLE},
                          Case{-1, -1, GDX_NURB_GENERAL}}) {
        double dev = 0;
        gdx_nurb_curve* p = Convert(circle, Tilted(c.up, c.vp), &dev);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->type, c.form) << c.up << " x " << c.vp;
        EXPECT_EQ(p->rational, 1);
        const double s = std::numbers::sqrt2 / 2;
        const double expect[3][3] = {{3, 1.5, 1}, {3, 2.5, s}, {2, 2.5, 1}};
        for (int i = 0; i < 3; ++i) {
            const double* q = p->ctrl_pts + 4 * i;
            EXPECT_DOUBLE_EQ(q[3], expect[i][2]);
            // Stored poles carry their weight multiplied in, so it is divided out before
            // comparing.
            EXPECT_NEAR(q[0] / q[3], expect[i][0], 1e-14);
            EXPECT_NEAR(q[1] / q[3], expect[i][1], 1e-14);
        }
        mda_FreeEntity(0, p);
    }
}

TEST_F(PlaneCurveTest, ACurveOffThePlaneReportsItsHeightAndMapsToItsFeet) {
    const double h = 0.25;
    const MDA_PTR lifted = Cubic(h);
    const MDA_PTR plane = Tilted(4, 3);
    double dev = 0;
    gdx_nurb_curve* p = Convert(lifted, plane, &dev);
    ASSERT_NE(p, nullptr);
    // The normal has unit length, so the height h is itself the distance from the plane.
    EXPECT_NEAR(dev, h, 1e-14);
    gdx_nurb_curve* foot = Convert(Cubic(), plane, &dev);
    for (int i = 0; i < 4 * p->num_of_ctrl_pts; ++i)
        EXPECT_NEAR(p->ctrl_pts[i], foot->ctrl_pts[i], 1e-14);
    EXPECT_NEAR(ImageGap(plane, p, lifted), h, 1e-14);
    mda_FreeEntity(0, p);
    mda_FreeEntity(0, foot);
}

TEST_F(PlaneCurveTest, AConvertedCurveIsLeftAsItWasAndTheResultCanBeEntered) {
    const MDA_PTR line = Polyline({1, 2.8, 3.6, 3, 3.6, 4.2});
    const MDA_PTR plane = Tilted(4, 3);
    double dev = 0;
    GDX_OUT out{};
    ASSERT_EQ(gdx__ModCurOnPlaneToParCur(GDX_CONVERT_ENTER, model_, line, plane, &out, &dev), 0);
    int type = 0, form = 0;
    ASSERT_EQ(mda_ReadTypeForm(line, &type, &form), 0);
    EXPECT_EQ(ddf_MakeTF(type, form), GDX_POLYLINE_TF);
    EXPECT_EQ(ddf_MakeTF((mda_ReadTypeForm(out.db_ptr, &type, &form), type), form),
              GDX_NURB_CURVE_TF);
    MDA_PTR orig = 0;
    // The entered curve names the plane, not the polyline, as its origin.
    ASSERT_EQ(mda_ReadOrigDbptr(0, out.db_ptr, &orig), 0);
    EXPECT_EQ(orig, plane);
    void* e = nullptr;
    ASSERT_EQ(mda_LockEntity(0, out.db_ptr, &e), 0);
    EXPECT_EQ(static_cast<gdx_nurb_curve*>(e)->num_of_ctrl_pts, 2);
    mda_UnlockEntity(0, out.db_ptr);
}

TEST_F(PlaneCurveTest, NonPlanarSurfacesAreRefusedWithoutAMessage) {
    const MDA_PTR cylinder = Cylinder(2, 5);
    const MDA_PTR curve = Cubic();
    // The trimmed cylinder shows that a trim is judged by the surface under it, just as the
    // trimmed plane above is accepted.
    for (const MDA_PTR s : {cylinder, RectTrim(cylinder, 0, 1, 1, 0, 1, 1), Wavy(false),
                            MDA_PTR{0}}) {
        const int posted = Posted();
        double dev = -1;
        Convert(curve, s, &dev, GDX_NOPLANE);
        EXPECT_EQ(Posted(), posted);
        // A refusal leaves the caller's deviation unwritten, so the -1 survives.
        EXPECT_EQ(dev, -1);
    }
}
}  // namespace
