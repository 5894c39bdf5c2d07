// Pieces of iso-parameter curves and surface images under hostile input: parameters that are no
// numbers, trimmed ranges that go once round a closed base, samples of a range that is no number
// and parameter curves with a point that is no number.
#include <cmath>
#include <limits>
#include <numbers>
#include <tuple>

#include "kxelib/gcr/gcr.h"
#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/gdx_parmspace.h"
#include "kxelib/gdx/tests/surface_fixture.h"
#include "kxelib/mth/mth.h"

namespace {
constexpr double kNaNIsoPieceAndImageSampleHostileInput = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfIsoPieceAndImageSampleHostileInput = std::numeric_limits<double>::infinity();

class SubIsoHostile : public SurfaceFixture {
  protected:
    int Live() {
        int n = 0;
        for (MDA_PTR k = 1; k < 4096; ++k)
            n += mda_IsValidDbptr((MDA_PTR(model_) << 25) | k) ? 1 : 0;
        return n;
    }
};

// A parameter that is no number, or infinite, names no point of the surface: refused as bad data,
// nothing left in the model, instead of a piece through points that are no numbers.
TEST_F(SubIsoHostile, ParametersThatAreNoNumbersAreRefused) {
    const MDA_PTR plane = Plane(3, 2);
    const MDA_PTR wavy = Wavy(false);
    const MDA_PTR cyl = Cylinder(1.5, 4);
    const MDA_PTR trim = RectTrim(cyl, 5.0, 7.0, 1, 0.0, 4.0, 1);
    const struct {
        const char* what;
        MDA_PTR s;
        bool u_held;
        double iso, t0, t1;
    } cases[] = {
        {"plane, start", plane, true, 1.0, kNaNIsoPieceAndImageSampleHostileInput, 1.0},
        {"plane, end", plane, false, 1.0, 0.0, kNaNIsoPieceAndImageSampleHostileInput},
        {"plane, iso", plane, true, kNaNIsoPieceAndImageSampleHostileInput, 0.0, 1.0},
        {"plane, infinite end", plane, true, 1.0, 0.0, kInfIsoPieceAndImageSampleHostileInput},
        {"nurbs, start", wavy, false, 1.5, kNaNIsoPieceAndImageSampleHostileInput, 0.5},
        {"nurbs, iso", wavy, false, kNaNIsoPieceAndImageSampleHostileInput, 0.1, 0.5},
        {"cylinder circle, end", cyl, false, 1.0, 0.5, kNaNIsoPieceAndImageSampleHostileInput},
        {"trimmed cylinder, start", trim, false, 1.0, kNaNIsoPieceAndImageSampleHostileInput, 1.0},
        {"trimmed cylinder, iso", trim, false, kNaNIsoPieceAndImageSampleHostileInput, 0.2, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = Live();
        MDA_PTR out = 0;
        EXPECT_EQ(gdx_ExtractSubIsoCurve(c.u_held ? GDX_ISO_U_FIXED : 0, c.s, model_, c.iso, c.t0,
                                         c.t1, 0.0, 10, &out),
                  GDX_BADDATA);
        EXPECT_EQ(out, 0u);
        EXPECT_EQ(Live(), before);
        mpm_ClearError();
    }
}

// A trimmed range that goes once round a closed base gives the whole circle from the point at t0,
// not the point where its two ends meet.
TEST_F(SubIsoHostile, TrimOnceRoundAClosedBaseIsTheWholeCircle) {
    const MDA_PTR cyl = Cylinder(1.5, 4);
    for (const auto& [u0, sense, backwards] :
         {std::tuple{0.0, 1, false}, std::tuple{1.0, 1, false}, std::tuple{1.0, 1, true},
          std::tuple{1.0 + 2 * std::numbers::pi, 0, false}}) {
        SCOPED_TRACE(testing::Message()
                     << "from " << u0 << " sense " << sense << (backwards ? ", backwards" : ""));
        const double u1 = sense ? u0 + 2 * std::numbers::pi : u0 - 2 * std::numbers::pi;
        const MDA_PTR trim = RectTrim(cyl, u0, u1, static_cast<char>(sense), 0.0, 4.0, 1);
        const double t0 = backwards ? 2 * std::numbers::pi : 0.0, t1 = backwards ? 0.0 : 2 * std::numbers::pi;
        MDA_PTR piece = 0;
        ASSERT_EQ(gdx_ExtractSubIsoCurve(0, trim, model_, 1.0, t0, t1, 0.0, 10, &piece), 0);
        double worst = 0.0;
        for (int i = 0; i <= 400; ++i) {
            const double f = i / 400.0;
            double c[3], p[3];
            ASSERT_EQ(gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, piece, f, 0, c), 0);
            ASSERT_EQ(gdx_EvalSurfacePnt(0, trim, t0 + f * (t1 - t0), 1.0, p), 0);
            worst = std::max(worst, mth_GetDistance(3, c, p));
        }
        EXPECT_LT(worst, 1e-9);
    }
}

// Samples of a range that is no number are refused, not handed back as even points that are no
// numbers.
TEST_F(SubIsoHostile, SamplesOfARangeThatIsNoNumberAreRefused) {
    const MDA_PTR cyl = Cylinder(1.5, 4);
    const MDA_PTR parm = Line({0.5, 0.5, 0}, {5.5, 3.5, 0});
    for (const auto& [t0, t1] : {std::pair{kNaNIsoPieceAndImageSampleHostileInput, 1.0}, std::pair{0.0, kNaNIsoPieceAndImageSampleHostileInput}}) {
        std::vector<double> points(3 * 10, 0.0), t(10, 0.0);
        double* tp = t.data();
        const KXX_CODE rc =
            gdx__GenEvenPtsOnParmCurveImage(0, parm, t0, t1, cyl, 10, 0.05, 3, points.data(), &tp);
        EXPECT_NE(rc, 0);
        mpm_ClearError();
    }
}
// A parameter curve with a point that is no number has no image: refused as bad data with nothing
// left in the model and the point tolerance as it was, not a model curve of points that are no
// numbers. A corner of a polyline ends its segments; the inner control point of a curved piece is
// only met by the samples of its fit.
TEST_F(SubIsoHostile, ParameterCurveWithAPointThatIsNoNumberHasNoImage) {
    const MDA_PTR wavy = Wavy(false);  // u in [0, 1], v in [1, 3]
    auto uv_poly = [&](std::vector<double> uv) {
        std::vector<double> xyz;
        for (std::size_t i = 0; i + 1 < uv.size(); i += 2)
            xyz.insert(xyz.end(), {uv[i], uv[i + 1], 0});
        MDA_PTR p = 0;
        EXPECT_EQ(gcr_Polyline2(0, 0, int(xyz.size() / 3), xyz.data(), model_, &p), 0);
        return p;
    };
    const struct {
        const char* what;
        MDA_PTR parm;
    } cases[] = {
        {"polyline corner, u", uv_poly({0.2, 1.2, kNaNIsoPieceAndImageSampleHostileInput, 1.5, 0.8, 2.0})},
        {"polyline corner, v", uv_poly({0.2, 1.2, 0.5, kInfIsoPieceAndImageSampleHostileInput, 0.8, 2.0})},
        {"inner control point of a quadratic",
         Nurbs(2, {0, 0, 0, 1, 1, 1}, {0.2, 1.2, 0, 1, kNaNIsoPieceAndImageSampleHostileInput, 2.0, 0, 1, 0.8, 1.4, 0, 1})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const double mspt = gdx_Tol(MODEL_SPACE_PNT_TOL);
        const int before = Live();
        GDX_OUT out{};
        double deviation = -1;
        EXPECT_EQ(gdx_ParmCurveToModelSpace(GDX_CONVERT_ENTER, wavy, c.parm, 1e-3, 10, 3, model_,
                                            &out, &deviation),
                  GDX_BADDATA);
        EXPECT_EQ(Live(), before);
        EXPECT_EQ(gdx_Tol(MODEL_SPACE_PNT_TOL), mspt);
        mpm_ClearError();
    }
}
}  // namespace
