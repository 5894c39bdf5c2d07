// Surface images of parameter curves: samples spread evenly along the image, and model-space
// fits that follow the image within the tolerance on closed and open surfaces, by least squares
// or, with no iterations left, by a reduced interpolant.
#include <cmath>
#include <numbers>

#include "kxelib/gdx/gdx_parmspace.h"
#include "kxelib/gdx/tests/surface_fixture.h"
#include "kxelib/mth/mth.h"

namespace {
class ParameterCurveImage : public SurfaceFixture {
  protected:
    // A quadratic in (u, v) whose speed changes tenfold along it.
    MDA_PTR Uneven(double u0, double v0, double u1, double v1) {
        return Nurbs(
            2, {0, 0, 0, 1, 1, 1},
            {u0, v0, 0, 1, u0 + 0.05 * (u1 - u0), v0 + 0.05 * (v1 - v0), 0, 1, u1, v1, 0, 1});
    }
    void Image(MDA_PTR surf, MDA_PTR parm, double t, double* P) {
        double uv[3];
        ASSERT_EQ(gdx_EvalCurveDerivs(0, parm, t, 0, uv), 0);
        ASSERT_EQ(gdx_EvalSurfacePnt(0, surf, uv[0], uv[1], P), 0);
    }
    // Distance from P to the polyline through the curve's points at m + 1 even parameters.
    static double ToCurve(const std::vector<double>& poly, const double* P) {
        double best = INFINITY;
        for (std::size_t i = 0; i + 5 < poly.size(); i += 3) {
            const double* A = &poly[i];
            const double* B = &poly[i + 3];
            double AB[3], AP[3], ab = 0, ap = 0;
            for (int k = 0; k < 3; ++k) AB[k] = B[k] - A[k], AP[k] = P[k] - A[k];
            for (int k = 0; k < 3; ++k) ab += AB[k] * AB[k], ap += AB[k] * AP[k];
            const double s = ab > 0 ? std::clamp(ap / ab, 0.0, 1.0) : 0.0;
            double d2 = 0;
            for (int k = 0; k < 3; ++k) d2 += (A[k] + s * AB[k] - P[k]) * (A[k] + s * AB[k] - P[k]);
            if (d2 < best) best = d2;
        }
        return std::sqrt(best);
    }
    std::vector<double> Dense(const gdx_nurb_curve* c, int m) {
        std::vector<double> poly;
        for (int i = 0; i <= m; ++i) {
            const double t = c->bounds[0] + (c->bounds[1] - c->bounds[0]) * i / m;
            double P[3];
            EXPECT_EQ(gdx__EvalNurbCurveDerivs(0, c, t, 0, P), 0);
            poly.insert(poly.end(), P, P + 3);
        }
        return poly;
    }
};

TEST_F(ParameterCurveImage, EvenSamplesAlongTheImage) {
    const MDA_PTR cyl = Cylinder(1.5, 4);
    const MDA_PTR parm = Uneven(0.5, 0.5, 5.5, 3.5);
    const int n = 30;
    std::vector<double> points(3 * n), t(n);
    double* tp = t.data();
    const KXX_CODE rc =
        gdx__GenEvenPtsOnParmCurveImage(0, parm, 0.0, 1.0, cyl, n, 0.05, 3, points.data(), &tp);
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(t[0], 0.0);
    EXPECT_EQ(t[n - 1], 1.0);
    double total = 0;
    std::vector<double> chords;
    for (int i = 0; i < n; ++i) {
        double P[3];
        Image(cyl, parm, t[i], P);
        EXPECT_LT(mth_GetDistance(3, P, &points[3 * i]), 1e-12) << i;
        if (i > 0) {
            EXPECT_GT(t[i], t[i - 1]);
            chords.push_back(mth_GetDistance(3, &points[3 * (i - 1)], &points[3 * i]));
            total += chords.back();
        }
    }
    for (const double c : chords) EXPECT_LE(std::fabs(c - total / (n - 1)), 0.05 * total / (n - 1));

    // One pass: the even parameters, uneven along the image.
    ASSERT_EQ(
        gdx__GenEvenPtsOnParmCurveImage(0, parm, 0.0, 1.0, cyl, n, 0.05, 1, points.data(), &tp),
        GDX_NOCONVERGE);
    for (int i = 0; i < n; ++i) EXPECT_DOUBLE_EQ(t[i], i / double(n - 1));

    // Two samples are the ends, moved nowhere; no pass at all is refused.
    std::vector<double> two(6), tt(2);
    double* ttp = tt.data();
    ASSERT_EQ(gdx__GenEvenPtsOnParmCurveImage(0, parm, 0.2, 0.7, cyl, 2, 0.05, 3, two.data(), &ttp),
              0);
    EXPECT_EQ(tt[0], 0.2);
    EXPECT_EQ(tt[1], 0.7);
    double P[3];
    Image(cyl, parm, 0.7, P);
    EXPECT_LT(mth_GetDistance(3, P, &two[3]), 1e-12);
    double* none = nullptr;
    EXPECT_EQ(
        gdx__GenEvenPtsOnParmCurveImage(0, parm, 0.0, 1.0, cyl, n, 0.05, 3, points.data(), &none),
        rc);
    EXPECT_EQ(
        gdx__GenEvenPtsOnParmCurveImage(0, parm, 0.0, 1.0, cyl, n, 0.05, 0, points.data(), &tp),
        GDX_BADDATA);
}

// The fit follows the image both ways within the tolerance: every image point lies near the fit,
// every fit point near the image, on a closed and an open surface, fitted or interpolated.
TEST_F(ParameterCurveImage, FitFollowsTheImageWithinTheTolerance) {
    const MDA_PTR cyl = Cylinder(1.5, 4);
    const MDA_PTR wavy = Wavy(false);
    const struct {
        const char* what;
        MDA_PTR surf;
        MDA_PTR parm;
        double tol;
        int degree, iterations;
    } cases[] = {
        {"cylinder, cubic", cyl, Uneven(0.5, 0.5, 5.5, 3.5), 1e-3, 3, 10},
        {"cylinder, quadratic", cyl, Uneven(0.5, 0.5, 5.5, 3.5), 1e-2, 2, 10},
        {"cylinder, lines", cyl, Uneven(0.5, 0.5, 5.5, 3.5), 1e-2, 1, 10},
        {"wavy, cubic", wavy, Uneven(0.1, 1.2, 0.9, 2.8), 1e-3, 3, 10},
        {"wavy, cubic, no iterations", wavy, Uneven(0.1, 1.2, 0.9, 2.8), 1e-2, 3, 0},
        {"wavy, lines, no iterations", wavy, Uneven(0.1, 1.2, 0.9, 2.8), 1e-2, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const double mspt = gdx_Tol(MODEL_SPACE_PNT_TOL);
        gdx_nurb_curve* fit = nullptr;
        double dev = 0.0;
        ASSERT_EQ(gdx__FitParmSegmentImage(model_, c.parm, 0.0, 1.0, c.surf, c.tol, c.degree,
                                           c.iterations, mspt, &fit, &dev),
                  0);
        ASSERT_NE(fit, nullptr);
        EXPECT_EQ(gdx_Tol(MODEL_SPACE_PNT_TOL), mspt);
        EXPECT_EQ(fit->degree, c.degree);
        EXPECT_LE(dev, c.tol);
        const std::vector<double> fit_poly = Dense(fit, 4000);
        std::vector<double> image;
        double worst_image = 0.0;
        for (int i = 0; i <= 400; ++i) {
            double P[3];
            Image(c.surf, c.parm, i / 400.0, P);
            image.insert(image.end(), P, P + 3);
            worst_image = std::max(worst_image, ToCurve(fit_poly, P));
        }
        std::vector<double> dense_image;
        for (int i = 0; i <= 4000; ++i) {
            double P[3];
            Image(c.surf, c.parm, i / 4000.0, P);
            dense_image.insert(dense_image.end(), P, P + 3);
        }
        double worst_fit = 0.0;
        for (std::size_t i = 0; i < fit_poly.size(); i += 30)
            worst_fit = std::max(worst_fit, ToCurve(dense_image, &fit_poly[i]));
        EXPECT_LE(worst_image, c.tol);
        // The fit is measured at its samples: between two of them it may stray by a few per cent.
        EXPECT_LE(worst_fit, 1.05 * c.tol);
        // The ends are the image's ends.
        EXPECT_LT(mth_GetDistance(3, &fit_poly[0], &image[0]), 1e-6);
        EXPECT_LT(mth_GetDistance(3, &fit_poly[fit_poly.size() - 3], &image[image.size() - 3]),
                  1e-6);
        mda_FreeEntity(0, fit);
    }
}

// A parameter line along the pole edge of a sphere has a single point as its image: the samples
// coincide and the segment is the line from the first sample to the last.
TEST_F(ParameterCurveImage, ImageAtAPoleIsAPointLine) {
    const MDA_PTR sphere = Sphere(2);
    double b[4];
    ASSERT_EQ(gdx_GetSurfPBounds(0, sphere, b), 0);
    const MDA_PTR parm = Line({0.5, b[3], 0}, {3.0, b[3], 0});
    gdx_nurb_curve* fit = nullptr;
    double dev = 0.25;
    ASSERT_EQ(gdx__FitParmSegmentImage(model_, parm, 0.0, 1.0, sphere, 1e-3, 3, 10,
                                       gdx_Tol(MODEL_SPACE_PNT_TOL), &fit, &dev),
              0);
    ASSERT_NE(fit, nullptr);
    EXPECT_EQ(dev, 0.25);
    double pole[3], P[3];
    ASSERT_EQ(gdx_EvalSurfacePnt(0, sphere, 0.5, b[3], pole), 0);
    for (const double t : {fit->bounds[0], fit->bounds[1]}) {
        ASSERT_EQ(gdx__EvalNurbCurveDerivs(0, fit, t, 0, P), 0);
        EXPECT_LT(mth_GetDistance(3, P, pole), 1e-9);
    }
    mda_FreeEntity(0, fit);
}
}  // namespace
