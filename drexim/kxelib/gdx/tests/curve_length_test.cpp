// Curve lengths against closed forms, by kind, with the range rules.
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/tests/curve_geometry_fixture.h"

namespace {
constexpr double kPi = std::numbers::pi;

class CurveLengthTest : public CurveGeometryTest {
  protected:
    double Length(MDA_PTR c, double ta, double tb, double acc, KXX_CODE want = 0) {
        double len = -1;
        EXPECT_EQ(gdx_CurveGetLength(0, c, ta, tb, acc, &len), want);
        return len;
    }
    double Whole(MDA_PTR c, double acc) {
        double r[2];
        EXPECT_EQ(gdx_GetCurvePBounds(0, c, r), 0);
        return Length(c, r[0], r[1], acc);
    }
};

// Parabola x = c t^2 / 2, y = c t from 0 to t.
double ParabolaLength(double c, double t) {
    return c / 2 * (t * std::sqrt(1 + t * t) + std::asinh(t));
}

TEST_F(CurveLengthTest, LengthsOfKnownCurvesWithinTheirAccuracy) {
    // Ellipse perimeter a = 3, b = 1 (complete elliptic integral, to 15 digits).
    const double ellipse = 13.364893220555258;
    const struct {
        const char* name;
        MDA_PTR curve;
        double want, accuracy, tol;
    } cases[] = {
        {"arc", Arc(0, 0, 0, 2, 0, kPi), 2 * kPi, 0.5, 0},
        {"polyline", Polyline({0, 0, 0, 3, 4, 0, 3, 4, 12}), 17, 0.5, 1e-15},
        {"nurbs line", Nurbs(1, {0, 0, 1, 1}, {0, 0, 0, 1, 3, 4, 0, 1}), 5, 1e-6, 1e-14},
        {"nurbs circle", NurbsOf(Arc(0, 0, 0, 2, 0, 2 * kPi)), 4 * kPi, 1e-6, 4 * kPi * 1e-8},
        {"nurbs arc coarse", NurbsOf(Arc(0, 0, 0, 2, 0, 1.0)), 2.0, 0.5, 2.0 * 5e-3},
        {"ellipse", Conic(GDX_ELLIPSE, {3, 1, 0, 0, 0}, 0, 2 * kPi), ellipse, 1e-6, ellipse * 1e-8},
        {"ellipse nurbs", NurbsOf(Conic(GDX_ELLIPSE, {3, 1, 0, 0, 0}, 0, 2 * kPi)), ellipse, 1e-6,
         ellipse * 1e-8},
        {"parabola", Conic(GDX_PARABOLA, {0, 0, 2, 0, 0}, 0, 1.5), ParabolaLength(2, 1.5), 1e-5,
         1e-7},
        {"composite", Composite({Polyline({0, 0, 0, 1, 0, 0}), Arc(1, 1, 0, 1, 1.5 * kPi, 2 * kPi)}),
         1 + kPi / 2, 0.5, 1e-15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(Whole(c.curve, c.accuracy), c.want, c.tol);
    }
}

TEST_F(CurveLengthTest, RangeRules) {
    const MDA_PTR circle = Arc(0, 0, 0, 1, 0, 2 * kPi), open = Arc(0, 0, 0, 1, 0, kPi);
    EXPECT_EQ(Length(open, 9, 9, 0.5), 0.0);  // equal ends, even outside the range
    EXPECT_NEAR(Length(circle, 1.5 * kPi, 0.5 * kPi, 0.5), kPi, 1e-15);
    Length(open, 2.0, 1.0, 0.5, GDX_BADSUBPARMS);
    Length(open, -0.1, 1.0, 0.5, GDX_BADSUBPARMS);
    // Parameters that are no numbers are refused, not measured as NaN or nothing.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Length(open, nan, 1.0, 0.5, GDX_BADSUBPARMS);
    Length(open, 0.5, nan, 0.5, GDX_BADSUBPARMS);
    Length(NurbsOf(open), nan, 0.5, 0.5, GDX_BADSUBPARMS);
    // An accuracy that no split can reach is refused rather than measured for ever.
    for (double acc : {0.0, -1.0, nan}) {
        Length(NurbsOf(open), 0.0, 0.5, acc, GDX_BADDATA);
        Length(Conic(2, {2, 1, 0, 0, 0}, 0, 3), 0, 3, acc, GDX_BADDATA);
    }
    const MDA_PTR circle_nurbs = NurbsOf(circle);
    EXPECT_NEAR(Length(circle_nurbs, 0.75, 0.25, 1e-6), kPi, 1e-7);
    EXPECT_EQ(Length(circle_nurbs, 0.5, 0.5 + 1e-11, 1e-6), 0.0);
    EXPECT_NEAR(Length(circle_nurbs, 0.1, 0.35, 1e-6), Length(circle_nurbs, 0.35, 0.6, 1e-6), 1e-7);
    // A trim measures its own part, across the seam of a closed base too.
    EXPECT_NEAR(Whole(Trim(open, 2.5, 0.5, 0), 0.5), 2.0, 1e-15);
    EXPECT_NEAR(Whole(Trim(circle, 5.5, 0.5, 1), 0.5), 0.5 + 2 * kPi - 5.5, 1e-14);
    // Not a curve.
    auto* s = Alloc<gdx_plane>(GDX_PLANE_TF);
    s->u_parm = 1, s->v_parm = 1;
    double len = 0;
    EXPECT_NE(gdx_CurveGetLength(0, Enter(s), 0, 1, 0.5, &len), 0);
}

TEST_F(CurveLengthTest, OffsetCurveChordSum) {
    const MDA_PTR base = Arc(0, 0, 0, 1, 0, kPi);
    auto* o = Alloc<gdx_offset_curve>(GDX_OFFSET_CURVE_TF);
    o->curve = base, o->off_distance = 1.0, o->t0 = 0, o->t1 = kPi, o->plane_normal[2] = 1;
    const MDA_PTR off = Enter(o);
    // 300 chords of a half circle of radius 2 or 0 (the offset side), at accuracy 0.5.
    const double len = Whole(off, 0.5);
    const double r = std::fabs(len / kPi);
    const double chords = 299 * 2 * r * std::sin(kPi / 299 / 2);
    EXPECT_NEAR(len, chords, 1e-12);
}

}  // namespace
