// Lines, circles and conics recognised in curves that sample them: NURBS forms and polylines.
#include <cstdlib>
#include <numbers>

#include "curve_fixture.h"
#include "kxelib/gdx/gdx_curvetools.h"

namespace {
constexpr double kPi = std::numbers::pi;
const double kTols[2] = {0.001, 0.01};
}  // namespace

class AnalyticRecognitionTest : public CurveTest {
  protected:
    MDA_PTR AsNurbs(MDA_PTR c) {
        GDX_OUT out{};
        EXPECT_EQ(gdx_ConvertCurveToNurbCurve(GDX_CONVERT_ENTER, c, model_, 1e-9, 0, 5, &out), 0);
        return out.db_ptr;
    }
    // The recognised entity traces the source: every point of each lies on the other.
    double Apart(MDA_PTR a, MDA_PTR b) {
        double ra[2], rb[2];
        EXPECT_EQ(gdx_GetCurvePBounds(0, a, ra), 0);
        EXPECT_EQ(gdx_GetCurvePBounds(0, b, rb), 0);
        const auto at = [](MDA_PTR c) {
            return [c](double t, double* p) { gdx_EvalCurveDerivs(0, c, t, 0, p); };
        };
        SampledCurve sa(at(a), {{ra[0], ra[1]}}, 400), sb(at(b), {{rb[0], rb[1]}}, 400);
        double worst = 0.0;
        for (const auto& p : sa.points()) worst = std::max(worst, sb.Distance(p.data()));
        for (const auto& p : sb.points()) worst = std::max(worst, sa.Distance(p.data()));
        return worst;
    }
};

TEST_F(AnalyticRecognitionTest, ShapesAreRecognisedAsTheirEntities) {
    double m[12];
    gdx_CreateMatrixFromXYZAngles(0, 0.3, -0.2, 0.5, 1, 2, 3, m);
    std::vector<double> ring;
    for (int i = 0; i <= 300; ++i)
        ring.insert(ring.end(),
                    {2 + 3 * std::cos(i * 1.5 / 300), 1 + 3 * std::sin(i * 1.5 / 300), 0});
    std::vector<double> dashes;
    for (int i = 0; i <= 7; ++i) dashes.insert(dashes.end(), {i * 1.0, i * 0.5, 2.0});
    const struct {
        const char* name;
        MDA_PTR curve;
        MDA_TF want;
        double fit;  // largest distance between source and result
    } cases[] = {
        {"straight cubic",
         Nurbs(3, {0, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 1, 3, 3, 3, 1}),
         GDX_POLYLINE_TF, 1e-12},
        {"collinear polyline", Polyline(dashes), GDX_POLYLINE_TF, 1e-12},
        {"full circle", AsNurbs(Arc(1, 1, 0, 2.0, 0.0, 2 * kPi, m)), GDX_ARC_TF, 1e-9},
        {"arc", AsNurbs(Arc(0, 0, 0, 5.0, 0.3, 2.0, m)), GDX_ARC_TF, 1e-9},
        {"arc sampled into a polyline", Polyline(ring), GDX_ARC_TF, 1e-3},
        {"elliptic arc", AsNurbs(Conic(GDX_ELLIPSE, {4, 2, 1, 1, 0}, 0.2, 2.0)), GDX_CONIC_TF,
         1e-6},
        {"parabola", Nurbs(2, {0, 0, 0, 1, 1, 1}, {-1, 1, 0, 1, 0, -1, 0, 1, 1, 1, 0, 1}),
         GDX_CONIC_TF, 1e-6},
    };
    for (const auto& k : cases) {
        int result = -1;
        MDA_PTR out = 0;
        ASSERT_EQ(gdx_CurveToAnalytic(0, model_, k.curve, kTols, &result, &out), 0) << k.name;
        ASSERT_EQ(result, 2) << k.name;
        int type = 0, form = 0;
        mda_ReadTypeForm(out, &type, &form);
        EXPECT_EQ(ddf_MakeTF(type, form), k.want) << k.name;
        EXPECT_LT(Apart(k.curve, out), k.fit) << k.name;
    }
}

TEST_F(AnalyticRecognitionTest, KindsAndSizesDecideFirst) {
    int result = -1;
    MDA_PTR out = 5;
    ASSERT_EQ(gdx_CurveToAnalytic(0, model_, Arc(0, 0, 0, 1, 0, 1), kTols, &result, &out), 0);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(out, 0u);
    ASSERT_EQ(gdx_CurveToAnalytic(0, model_, Conic(GDX_PARABOLA, {1, 0, 0, 0, 0}, -1, 1), kTols,
                                  &result, &out),
              0);
    EXPECT_EQ(result, 1);
    ASSERT_EQ(gdx_CurveToAnalytic(0, model_, Polyline({0, 0, 0, 1, 1, 1}), kTols, &result, &out),
              0);
    EXPECT_EQ(result, 1);
    ASSERT_EQ(gdx_CurveToAnalytic(0, model_, Polyline({0, 0, 0}), kTols, &result, &out), 0);
    EXPECT_EQ(result, 0);
    // Too short to tell.
    const MDA_PTR tiny = Nurbs(1, {0, 0, 1, 1}, {0, 0, 0, 1, 1e-4, 0, 0, 1});
    ASSERT_EQ(gdx_CurveToAnalytic(0, model_, tiny, kTols, &result, &out), 0);
    EXPECT_EQ(result, 0);
    // A wavy curve is none of them.
    const MDA_PTR wave = Nurbs(3, {0, 0, 0, 0, 1, 2, 2, 2, 2},
                               {0, 0, 0, 1, 1, 2, 0, 1, 2, -2, 0, 1, 3, 2, 0, 1, 4, 0, 0, 1});
    ASSERT_EQ(gdx_CurveToAnalytic(0, model_, wave, kTols, &result, &out), 0);
    EXPECT_EQ(result, 0);
    // Tolerances that are no numbers are refused; with them the wave used to pass as a shape.
    const double bad_tols[2][2] = {{std::nan(""), 0.01}, {0.001, std::nan("")}};
    for (const double* bad : bad_tols) {
        result = -1;
        EXPECT_EQ(gdx_CurveToAnalytic(0, model_, wave, bad, &result, &out), GDX_INVALIDTOLERANCE);
        EXPECT_EQ(result, -1);
        EXPECT_EQ(out, 0u);
    }
    // The full circle's x axis points at its start.
    int flag = 0;
    double centre[3], x[3], y[3], r = 0, sweep = 0;
    const MDA_PTR circle = AsNurbs(Arc(1, 1, 0, 2.0, 0.0, 2 * kPi));
    ASSERT_EQ(gdx__CircleParamsFromCurve(0, circle, kTols, &flag, centre, x, y, &r, &sweep), 0);
    ASSERT_EQ(flag, 1);
    EXPECT_NEAR(r, 2.0, 1e-12);
    EXPECT_EQ(sweep, 2 * kPi);
    EXPECT_NEAR(x[0], 1.0, 1e-12);
    EXPECT_NEAR(centre[0], 1.0, 1e-9);
    // An ellipse: its description.
    int type = 0;
    double a = 0, b = 0, p0 = 0, p1 = 0;
    const MDA_PTR ellipse = AsNurbs(Conic(GDX_ELLIPSE, {4, 2, 1, 1, 0}, 0.2, 2.0));
    ASSERT_EQ(
        gdx__ConicParamsFromCurve(0, ellipse, kTols, &flag, &type, centre, x, y, &a, &b, &p0, &p1),
        0);
    ASSERT_EQ(flag, 1);
    EXPECT_EQ(type, 2);
    EXPECT_NEAR(std::max(a, b), 4.0, 1e-6);
    EXPECT_NEAR(std::min(a, b), 2.0, 1e-6);
}

// A curve is a point only when its length is within the point tolerance; the length is taken to
// half a percent, so a small cubic 0.6 % longer than the tolerance, whose samples' polygon is
// shorter, is a curve (here a line, within the fit tolerance). Its speed nearly vanishes inside,
// where a loosely measured length falls short.
TEST_F(AnalyticRecognitionTest, ACurveJustLongerThanThePointToleranceIsNoPoint) {
    const std::vector<double> net = {0, 0, 0, 1, 1, 1, 0, 1, 0, 0.9999, 0, 1, 1, 0, 0, 1};
    const MDA_PTR unit = Nurbs(3, {0, 0, 0, 0, 1, 1, 1, 1}, net);
    double length = 0.0;
    ASSERT_EQ(gdx_CurveGetLength(0, unit, 0, 1, 1e-6, &length), 0);
    const double scale = 1.006 * kTols[0] / length;
    std::vector<double> small = net;
    for (std::size_t i = 0; i < small.size(); ++i)
        if (i % 4 != 3) small[i] *= scale;
    for (unsigned seed : {1u, 2u, 3u}) {
        std::srand(seed);
        int result = -1;
        MDA_PTR out = 0;
        ASSERT_EQ(gdx_CurveToAnalytic(0, model_, Nurbs(3, {0, 0, 0, 0, 1, 1, 1, 1}, small), kTols,
                                      &result, &out),
                  0);
        EXPECT_EQ(result, 2) << "seed " << seed;
    }
}
