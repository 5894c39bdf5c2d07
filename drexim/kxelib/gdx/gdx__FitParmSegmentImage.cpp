#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/gdx_parmspace.h"
#include "kxelib/gdx/gdx_parmspace_int.h"
#include "kxelib/mth/mth.h"

namespace {
constexpr double kEvenness = 0.05;
constexpr int kEvenPasses = 3;

// What one segment's fit holds; freed with it, and the point tolerance put back to its value at
// the start of the conversion.
struct GdxSegmentFit {
    explicit GdxSegmentFit(double mspt0) : mspt0(mspt0) {}
    GdxSegmentFit(const GdxSegmentFit&) = delete;
    GdxSegmentFit& operator=(const GdxSegmentFit&) = delete;
    ~GdxSegmentFit() {
        gdx__Discard(curve);
        std::free(parms);
        std::free(knots);
        std::free(marks);
        gdx__Tolerances[MODEL_SPACE_PNT_TOL] = mspt0;
    }
    double mspt0;
    std::vector<double> points, t;  // samples and their working-curve parameters
    double* parms = nullptr;        // fit parameters
    double* knots = nullptr;
    int* marks = nullptr;
    gdx_nurb_curve* curve = nullptr;
    gdx_nurb_curve* take() { return std::exchange(curve, nullptr); }
};

KXX_CODE gdx__SegmentNoMemory() {
    return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
}

KXX_CODE gdx__SampleSegment(GdxSegmentFit& f, MDA_PTR working, double t0, double t1,
                            MDA_PTR surface, int n) {
    try {
        f.points.assign(3 * n, 0.0);
        f.t.assign(n, 0.0);
    } catch (const std::bad_alloc&) {
        return gdx__SegmentNoMemory();
    }
    double* t = f.t.data();
    const KXX_CODE rc = gdx__GenEvenPtsOnParmCurveImage(0, working, t0, t1, surface, n, kEvenness,
                                                        kEvenPasses, f.points.data(), &t);
    return rc == GDX_NOCONVERGE ? 0 : rc;
}

// Three samples in every knot span of the fit that no fit parameter falls strictly inside, at
// fractions 0.2, 0.5 and 0.8 of the span, their working-curve parameters interpolated between
// the samples around the span. Answers the number of samples added.
KXX_CODE gdx__RefineEmptySpans(GdxSegmentFit& f, MDA_PTR working, MDA_PTR surface, int degree,
                               int c, int* added) {
    *added = 0;
    const int n = static_cast<int>(f.t.size());
    const double* K = f.knots;
    std::vector<int> empty;
    for (int i = degree + 1; i <= c; ++i) {
        const bool holds =
            std::any_of(f.parms, f.parms + n, [&](double p) { return p > K[i - 1] && p < K[i]; });
        if (!holds && K[i] > K[i - 1]) empty.push_back(i);
    }
    if (empty.empty()) return 0;
    double box[4];
    if (const KXX_CODE rc = gdx_GetSurfPBounds(0, surface, box)) return rc;
    std::vector<double> points, t;
    try {
        points.reserve(f.points.size() + 9 * empty.size());
        t.reserve(f.t.size() + 3 * empty.size());
    } catch (const std::bad_alloc&) {
        return gdx__SegmentNoMemory();
    }
    std::size_t e = 0;
    for (int i = 0; i < n; ++i) {
        points.insert(points.end(), &f.points[3 * i], &f.points[3 * i + 3]);
        t.push_back(f.t[i]);
        // The spans that begin at or after this sample and end before the next.
        while (i + 1 < n && e < empty.size() && K[empty[e] - 1] >= f.parms[i] &&
               K[empty[e]] <= f.parms[i + 1]) {
            const double a = K[empty[e] - 1], b = K[empty[e]];
            const double p0 = f.parms[i], p1 = f.parms[i + 1];
            for (const double frac : {0.2, 0.5, 0.8}) {
                const double p = a + frac * (b - a);
                const double w = p1 > p0 ? (p - p0) / (p1 - p0) : 0.0;
                const double tt = f.t[i] + w * (f.t[i + 1] - f.t[i]);
                double uv[3], P[3];
                if (const KXX_CODE rc = gdx_EvalCurveDerivs(0, working, tt, 0, uv)) return rc;
                if (const KXX_CODE rc =
                        gdx__CheckSurfParmRange(0, &uv[0], &uv[1], box[0], box[1], box[2], box[3]))
                    return rc;
                if (const KXX_CODE rc = gdx_EvalSurfacePnt(0, surface, uv[0], uv[1], P)) return rc;
                points.insert(points.end(), P, P + 3);
                t.push_back(tt);
            }
            ++e;
        }
    }
    *added = static_cast<int>(t.size()) - n;
    f.points = std::move(points);
    f.t = std::move(t);
    std::free(f.parms);
    f.parms = nullptr;
    return 0;
}

// The image of the working curve at tt, moved onto the surface's bounds when just outside, and
// its squared distance from the fit, projected from the fit parameter pm.
KXX_CODE gdx__ImageOffFit(MDA_PTR working, MDA_PTR surface, const double* box,
                          const gdx_nurb_curve* fit, double tt, double pm, double* P, double* d2) {
    double uv[3], foot[3], at = 0.0;
    if (const KXX_CODE rc = gdx_EvalCurveDerivs(0, working, tt, 0, uv)) return rc;
    if (const KXX_CODE rc =
            gdx__CheckSurfParmRange(0, &uv[0], &uv[1], box[0], box[1], box[2], box[3]))
        return rc;
    if (const KXX_CODE rc = gdx_EvalSurfacePnt(0, surface, uv[0], uv[1], P)) return rc;
    gdx__ProjectPtCurveNewton(0, fit, P, pm, 8, 4.0 * gdx_Tol(MODEL_SPACE_PNT_TOL), 0.00004, &at,
                              foot);
    *d2 = mth_GetSquaredDistance(3, foot, P);
    return 0;
}

// The largest distance of the image from the fit at the middle of each pair of the n samples
// taken at the working-curve parameters t, whose fit parameters are parms.
KXX_CODE gdx__DeviationBetweenSamples(MDA_PTR working, MDA_PTR surface, const gdx_nurb_curve* fit,
                                      const double* t, const double* parms, int n,
                                      double* deviation) {
    double box[4];
    if (const KXX_CODE rc = gdx_GetSurfPBounds(0, surface, box)) return rc;
    double worst = 0.0;
    for (int i = 0; i + 1 < n; ++i) {
        double P[3], d2 = 0.0;
        if (const KXX_CODE rc = gdx__ImageOffFit(working, surface, box, fit, (t[i] + t[i + 1]) / 2,
                                                 (parms[i] + parms[i + 1]) / 2, P, &d2))
            return rc;
        worst = std::max(worst, d2);
    }
    *deviation = std::sqrt(worst);
    return 0;
}

// The checker measures the fit at its samples only, and where the knots lie closer together than
// the samples the curve can swing away from the image between two of them. The image is measured
// at the middle of every pair of samples as well; each middle point off by more than the bound
// becomes a sample, at the mean of its neighbours' fit parameters. Answers the number added and,
// when none was, the largest distance measured.
KXX_CODE gdx__CheckBetweenSamples(GdxSegmentFit& f, MDA_PTR working, MDA_PTR surface,
                                  double bound, int* added, double* deviation) {
    *added = 0;
    *deviation = 0.0;
    const int n = static_cast<int>(f.t.size());
    double box[4];
    if (const KXX_CODE rc = gdx_GetSurfPBounds(0, surface, box)) return rc;
    std::vector<double> points, t, parms;
    try {
        points.reserve(6 * n);
        t.reserve(2 * n);
        parms.reserve(2 * n);
    } catch (const std::bad_alloc&) {
        return gdx__SegmentNoMemory();
    }
    double worst = 0.0;
    for (int i = 0; i < n; ++i) {
        points.insert(points.end(), &f.points[3 * i], &f.points[3 * i + 3]);
        t.push_back(f.t[i]);
        parms.push_back(f.parms[i]);
        if (i + 1 == n) break;
        const double tt = (f.t[i] + f.t[i + 1]) / 2, pm = (f.parms[i] + f.parms[i + 1]) / 2;
        double P[3], d2 = 0.0;
        if (const KXX_CODE rc = gdx__ImageOffFit(working, surface, box, f.curve, tt, pm, P, &d2))
            return rc;
        if (d2 > bound) {
            points.insert(points.end(), P, P + 3);
            t.push_back(tt);
            parms.push_back(pm);
        }
        worst = std::max(worst, d2);
    }
    *added = static_cast<int>(t.size()) - n;
    if (*added == 0) {
        *deviation = std::sqrt(worst);
        return 0;
    }
    auto* kept = static_cast<double*>(std::malloc(sizeof(double) * parms.size()));
    if (kept == nullptr) return gdx__SegmentNoMemory();
    std::copy(parms.begin(), parms.end(), kept);
    std::free(f.parms);
    f.parms = kept;
    f.points = std::move(points);
    f.t = std::move(t);
    return 0;
}

// Reports a failure of the fallback again, as the fit's own.
KXX_CODE gdx__RepostFallback(KXX_CODE rc) {
    return mpm__SetError(0, rc, rc == GDX_NOMEMORY ? MPM_FATAL : MPM_ERROR);
}

// The largest of the first n error bounds.
double gdx__LargestBound(const std::vector<double>& bounds) {
    return bounds.empty() ? 0.0 : *std::max_element(bounds.begin(), bounds.end());
}

// When the iterations are spent: the samples interpolated by a polyline whose knots are removed
// within the tolerance; for a higher degree the remaining vertices interpolated again at that
// degree and reduced once more.
KXX_CODE gdx__SegmentFallback(GdxSegmentFit& f, MDA_PTR working, MDA_PTR surface, int model,
                              double tol, int degree, double* deviation, double* measured) {
    int n = static_cast<int>(f.t.size());
    std::vector<double> p(n), knots, bounds(n, 0.0);
    p[0] = 0.0;
    for (int i = 1; i < n; ++i)
        p[i] = p[i - 1] + mth_GetDistance(3, &f.points[3 * (i - 1)], &f.points[3 * i]);
    const double total = p[n - 1];
    for (int i = 1; i < n; ++i) p[i] = total > 0.0 ? p[i] / total : double(i) / (n - 1);
    p[n - 1] = 1.0;
    // The knot removal bounds the error at the samples; the image between them is measured too.
    const std::vector<double> sample_t = f.t, sample_p = p;
    const auto between = [&]() -> KXX_CODE {
        double d = 0.0;
        if (const KXX_CODE rc = gdx__DeviationBetweenSamples(working, surface, f.curve,
                                                             sample_t.data(), sample_p.data(),
                                                             static_cast<int>(sample_t.size()), &d))
            return rc;
        *measured = std::max(*measured, d);
        return 0;
    };
    knots.push_back(0.0);
    knots.insert(knots.end(), p.begin(), p.end());
    knots.push_back(1.0);
    gdx_nurb_curve* line = nullptr;
    if (const KXX_CODE rc = gdx_NurbCurveThruNPoints(GDX_FIT_GIVEN, model, f.points.data(), n, 2,
                                                     p.data(), knots.data(), 1, f.mspt0, &line))
        return gdx__RepostFallback(rc);
    f.curve = line;
    if (const KXX_CODE rc = gdx__GetNurbCurveDataRedInfo(0, line, p.data(), bounds.data(), n,
                                                         degree == 1 ? tol : tol * 0.1))
        return gdx__RepostFallback(rc);
    *measured = gdx__LargestBound(bounds);
    if (degree == 1) return between();

    if (line->num_of_ctrl_pts < n) {
        // The vertices that remain stand for the samples, at their knots.
        n = line->num_of_ctrl_pts;
        f.points.assign(3 * n, 0.0);
        p.assign(n, 0.0);
        for (int i = 0; i < n; ++i) {
            const double w = line->ctrl_pts[4 * i + 3];
            for (int k = 0; k < 3; ++k) f.points[3 * i + k] = line->ctrl_pts[4 * i + k] / w;
            p[i] = line->knots[i + 1];
        }
    }
    gdx__Discard(f.take());
    const int q = degree < 3 ? 3 : 4;
    knots.assign(q, 0.0);
    for (int j = q; j < n; ++j) {
        double sum = 0.0;
        for (int k = j - q + 1; k <= j - 1; ++k) sum += p[k];
        knots.push_back(sum / (q - 1));
    }
    knots.insert(knots.end(), q, 1.0);
    KXX_CODE rc = gdx_NurbCurveThruNPoints(GDX_FIT_GIVEN, model, f.points.data(), n, q, p.data(),
                                           knots.data(), 1, f.mspt0, &f.curve);
    while (rc == 0 && f.curve->degree < degree) rc = gdx_ElevateCurveDegree(0, f.curve);
    bounds.assign(n, 0.0);
    if (rc == 0) rc = gdx__GetNurbCurveDataRedInfo(0, f.curve, p.data(), bounds.data(), n, tol);
    if (rc != 0) {
        *deviation = std::max(*deviation, *measured);
        return mpm__SetError(0, GDX_NOCONVERGE, MPM_ERROR);
    }
    *measured = gdx__LargestBound(bounds);
    return between();
}
}  // namespace

KXX_CODE gdx__FitParmSegmentImage(int model, MDA_PTR working, double t0, double t1, MDA_PTR surface,
                                  double tol, int degree, int iterations, double mspt0,
                                  gdx_nurb_curve** result, double* deviation) {
    *result = nullptr;
    GdxSegmentFit f(mspt0);
    const bool fine = mspt0 < tol * 0.001;
    int n = fine ? 60 : 90;
    int c = degree + (fine ? 4 : 10);
    if (const KXX_CODE rc = gdx__SampleSegment(f, working, t0, t1, surface, n)) return rc;
    const int capacity = 5 * (c + degree + 1);
    f.marks = static_cast<int*>(std::malloc(sizeof(int) * capacity));
    if (f.marks == nullptr) return gdx__SegmentNoMemory();
    f.marks[0] = capacity;
    std::fill(f.marks + 1, f.marks + capacity, static_cast<int>(GDX_SPAN_TEST));
    if (gdx_Tol(MODEL_SPACE_PNT_TOL) > tol * 0.01)
        gdx__Tolerances[MODEL_SPACE_PNT_TOL] = tol * 0.01;
    const double segment_tol = gdx_Tol(MODEL_SPACE_PNT_TOL);

    bool parms_given = false, knots_given = false;
    double measured = 0.0;
    for (int k = 1; k <= iterations; ++k) {
        gdx__Discard(f.take());
        KXX_CODE rc = GDX_SINGULAREQS;
        if (n >= (7 * c) / 4) {
            if (!parms_given) {
                std::free(f.parms);
                f.parms = nullptr;
            }
            if (!knots_given) {
                std::free(f.knots);
                f.knots = nullptr;
            }
            gdx__Tolerances[MODEL_SPACE_PNT_TOL] = mspt0 * 0.00001;
            rc = gdx_LeastSquaresNurbCurve(0, f.points.data(), n, 3, &f.parms, parms_given ? 1 : 0,
                                           &f.knots, knots_given ? 1 : 0, nullptr, 0, c, degree + 1,
                                           mspt0 * 0.001, model, &f.curve);
            gdx__Tolerances[MODEL_SPACE_PNT_TOL] = segment_tol;
            // Memory running out is no fit to try again: it goes to the caller.
            if (rc == GDX_NOMEMORY || rc == MDA_MALLOC_ERR) return rc;
        }
        if (rc == 0) {
            parms_given = knots_given = true;
            std::free(f.knots);
            f.knots = nullptr;
            int added = 0;
            if (const KXX_CODE rc2 = gdx__ParmToModConvChecker(0, f.curve, f.points.data(), f.parms,
                                                               n, 0.9 * tol * tol, &f.marks,
                                                               &f.knots, &measured, &added))
                return rc2;
            if (added == 0) {
                double between = 0.0;
                if (const KXX_CODE rc2 = gdx__CheckBetweenSamples(f, working, surface,
                                                                  0.9 * tol * tol, &added, &between))
                    return rc2;
                if (added == 0) {
                    *deviation = std::max({*deviation, measured, between});
                    *result = f.take();
                    return 0;
                }
                // Refitted on the same knots with the new samples, every span measured anew.
                n += added;
                const auto* fit = f.curve;
                f.knots = static_cast<double*>(std::malloc(sizeof(double) * fit->num_of_knots));
                if (f.knots == nullptr) return gdx__SegmentNoMemory();
                std::copy(fit->knots, fit->knots + fit->num_of_knots, f.knots);
                std::fill(f.marks + 1, f.marks + f.marks[0], static_cast<int>(GDX_SPAN_TEST));
                continue;
            }
            c += added;
            continue;
        }
        parms_given = false;
        if (rc == GDX_COINPNTS) {
            GDX_OUT line{};
            KXX_CODE rc2 = k == 1 ? gdx__LineToNurbCurve(0, model, f.points.data(),
                                                         &f.points[3 * (n - 1)], &line)
                                  : rc;
            if (rc2 == 0) {
                *result = static_cast<gdx_nurb_curve*>(line.entity);
                return 0;
            }
            mpm_ClearError();
            return mpm__SetError(0, rc2, MPM_ERROR);
        }
        if (f.knots != nullptr) knots_given = true;
        int added = 0;
        if (f.knots != nullptr && f.parms != nullptr && n >= (7 * c) / 4)
            if (const KXX_CODE rc2 = gdx__RefineEmptySpans(f, working, surface, degree, c, &added))
                return rc2;
        if (added > 0) {
            n += added;
            continue;
        }
        n = (7 * n) / 4;
        std::free(f.parms);
        f.parms = nullptr;
        if (const KXX_CODE rc2 = gdx__SampleSegment(f, working, t0, t1, surface, n)) return rc2;
    }
    gdx__Discard(f.take());
    if (const KXX_CODE rc = gdx__SegmentFallback(f, working, surface, model, tol, degree, deviation,
                                                &measured))
        return rc;
    *deviation = std::max(*deviation, measured);
    *result = f.take();
    return 0;
}
