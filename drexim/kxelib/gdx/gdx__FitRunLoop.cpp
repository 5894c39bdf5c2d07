#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "kxelib/gdx/gdx_curvegeom_int.h"
#include "kxelib/gdx/gdx_parmspace_int.h"
#include "kxelib/gdx/gdx_surface_int.h"

namespace {
// The state of the fitting loop of one run; whatever it still holds is freed with it.
struct GdxRunFit {
    gdx_nurb_curve* current = nullptr;
    gdx_nurb_curve* previous = nullptr;
    double* knots = nullptr;
    int* span_flags = nullptr;
    ~GdxRunFit() {
        if (current != nullptr && current != previous) gdx__Discard(current);
        if (previous != nullptr) gdx__Discard(previous);
        std::free(knots);
        std::free(span_flags);
    }
    void drop_knots() {
        std::free(knots);
        knots = nullptr;
    }
    // Hands out a fit and forgets it.
    gdx_nurb_curve* take(gdx_nurb_curve* fit) {
        if (current == fit) current = nullptr;
        if (previous == fit) previous = nullptr;
        return fit;
    }
};

// A uniform knot vector with three times the interior knots of the last attempt; a candidate
// knot that would have fewer than two points before it is dropped.
KXX_CODE gdx__TripleDensityKnots(const double* s, int n, int p, int* num_ctrl, double** knots) {
    const int interior = 3 * (*num_ctrl - p - 1);
    auto* K = static_cast<double*>(std::malloc(sizeof(double) * (interior + 2 * p + 2)));
    if (K == nullptr) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    for (int j = 0; j <= p; ++j) K[j] = s[0];
    const double step = (s[n - 1] - s[0]) / (interior + 1);
    int i = 1, w = p + 1;
    for (int j = 1; j <= interior; ++j) {
        const double k = s[0] + j * step;
        int c = 0;
        while (i + c < n && s[i + c] < k) ++c;
        if (c >= 2) K[w++] = k, i += c;
    }
    if (i >= n - 2 && w > p + 1) --w;
    for (int j = 0; j <= p; ++j) K[w + j] = s[n - 1];
    w += p + 1;
    *num_ctrl = w - p - 1;
    std::free(*knots);
    *knots = K;
    return 0;
}

// Whether the fit's image also holds between the run's points: at a quarter, half and three
// quarters of each pair's fit parameters it may lie no farther from the model curve than tol
// beyond the pair's own distance from it (a curve off the surface keeps that). A fit of high
// degree can pass through every point and still swing far off between them.
KXX_CODE gdx__FitHoldsBetweenPoints(MDA_PTR curve, MDA_PTR surface, const gdx_parm_run* run,
                                    const gdx_nurb_curve* fit, double tol, bool* holds) {
    *holds = true;
    const int n = run->num_of_pnts;
    const double *c = run->crv_parms, *f = run->fit_parms;
    if (c == nullptr || f == nullptr || n < 2) return 0;
    double range[2], b[4];
    int closed = 0;
    if (const KXX_CODE rc = gdx_GetCurvePBounds(0, curve, range)) return rc;
    if (const KXX_CODE rc = gdx_GetCurveClosure(0, curve, &closed)) return rc;
    if (const KXX_CODE rc = gdx_GetSurfPBounds(0, surface, b)) return rc;
    // Both entities locked once for the thousands of evaluations below.
    GdxLock curve_lock, surface_lock;
    if (const KXX_CODE rc = curve_lock.lock(0, curve)) return rc;
    if (const KXX_CODE rc = surface_lock.lock(0, surface)) return rc;
    const void* curve_data = curve_lock.get();
    const void* surface_data = surface_lock.get();
    const auto* model_nurbs = gdx__EntityTF(curve_data) == GDX_NURB_CURVE_TF
                                  ? static_cast<const gdx_nurb_curve*>(curve_data)
                                  : nullptr;
    // The model curve's and the fit's evaluations each in a run of their own, so that neither
    // evicts the other's span from the evaluation cache: first how far every model point lies
    // from the curve, then the surface images of the fit between the points, then the feet.
    // Neither curve changes meanwhile, so each run keeps its checked span.
    static constexpr double kBetween[3] = {0.25, 0.5, 0.75};
    // An evaluation that fails ends the check only where the walk from point to point reaches
    // it: a stray between earlier points is still found first. Point i's offset is needed from
    // segment i - 1 on; the images are numbered 3 i + k.
    std::vector<double> off(n), images(9 * (n - 1));
    int offsets_known = n, images_known = 0;
    KXX_CODE offset_rc = 0, image_rc = 0;
    const auto offsets = [&]() {
        std::optional<GdxNurbCurveRun> held;
        if (model_nurbs != nullptr) held.emplace(model_nurbs);
        for (int i = 0; i < n; ++i) {
            double C[3];
            if (const KXX_CODE rc = gdx__EvalLockedCurveDerivs(0, curve_data, c[i], 0, C)) {
                offsets_known = i, offset_rc = rc;
                return;
            }
            off[i] = mth_GetDistance(3, C, run->model_pnts + 3 * i);
        }
    };
    const auto between = [&]() {
        const GdxNurbCurveRun held(fit);
        for (int i = 0; i + 1 < offsets_known; ++i)
            for (int k = 0; k < 3; ++k) {
                const double tm = std::clamp(f[i] + kBetween[k] * (f[i + 1] - f[i]),
                                             fit->bounds[0], fit->bounds[1]);
                double uv[3];
                KXX_CODE rc = gdx__EvalNurbCurveDerivs(0, fit, tm, 0, uv);
                if (rc == 0) {
                    const double u = std::clamp(uv[0], b[0], b[1]);
                    const double v = std::clamp(uv[1], b[2], b[3]);
                    rc = gdx__EvalSurfacePnt(0, surface_data, u, v, &images[9 * i + 3 * k]);
                }
                if (rc != 0) {
                    image_rc = rc;
                    return;
                }
                ++images_known;
            }
    };
    // 0 with *holds, or the failed evaluation's code when the walk reaches it.
    const auto near = [&]() -> KXX_CODE {
        std::optional<GdxNurbCurveRun> held;
        if (model_nurbs != nullptr) held.emplace(model_nurbs);
        for (int q = 0; q < images_known; ++q) {
            const int i = q / 3, k = q % 3;
            const double* S = &images[3 * q];
            double t = 0.0, foot[3];
            gdx__ProjectPntLockedCurveNewton(0, curve, curve_data, closed, range, S,
                                             c[i] + kBetween[k] * (c[i + 1] - c[i]), 10,
                                             0.01 * tol, 1e-7, &t, foot);
            if (mth_GetDistance(3, S, foot) > tol + std::max(off[i], off[i + 1])) {
                *holds = false;
                return 0;
            }
        }
        return image_rc != 0 ? image_rc : offset_rc;
    };
    offsets();
    between();
    KXX_CODE rc = near();
    if (const KXX_CODE gone = surface_lock.release(); gone != 0 && rc == 0) rc = gone;
    return curve_lock.close(rc);
}
}  // namespace

KXX_CODE gdx__FitRunLoop(const GdxRunFitOps& ops, int model, gdx_parm_run* run, int degree,
                         double tol, gdx_nurb_curve** result) {
    *result = nullptr;
    const int p = degree;
    int n = run->num_of_pnts;
    int num_ctrl = n > 9 ? (gdx_Tol(MODEL_SPACE_PNT_TOL) < tol * 0.001 ? p + 4 : p + 10) : p + 2;
    if (ops.max_ctrl > 0) num_ctrl = std::min(num_ctrl, ops.max_ctrl);
    GdxRunFit fit;
    const int capacity = 5 * (num_ctrl + p + 1);
    fit.span_flags = static_cast<int*>(std::malloc(sizeof(int) * capacity));
    if (fit.span_flags == nullptr) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    fit.span_flags[0] = capacity;
    for (int j = 1; j < capacity; ++j) fit.span_flags[j] = GDX_SPAN_TEST;
    bool knots_given = false;
    int fit_options = 0, failures = 0, between_resamples = 0;
    const auto accept = [&](gdx_nurb_curve* c) {
        *result = fit.take(c);
        return 0;
    };
    // The fits allowed are used up; without a count only the control points bound the loop.
    const auto spent = [&](int iteration) { return ops.max_iter > 0 && iteration >= ops.max_iter; };

    for (int iteration = 1;; ++iteration) {
        if (fit.current != nullptr && fit.current != fit.previous) {
            if (fit.previous != nullptr) gdx__Discard(fit.previous);
            fit.previous = fit.current;
        }
        fit.current = nullptr;
        if (!knots_given) fit.drop_knots();
        double* parms = run->fit_parms;
        const double saved = gdx_Tol(MODEL_SPACE_PNT_TOL);
        gdx__Tolerances[MODEL_SPACE_PNT_TOL] = gdx_Tol(PARM_SPACE_PNT_TOL) * 0.01;
        const KXX_CODE r = gdx_LeastSquaresNurbCurve(
            fit_options, run->uv_pnts, n, 2, &parms, 1, &fit.knots, knots_given ? 1 : 0, nullptr,
            0, num_ctrl, p + 1, gdx_Tol(PARM_SPACE_PNT_TOL), model, &fit.current);
        gdx__Tolerances[MODEL_SPACE_PNT_TOL] = saved;
        // Memory running out is no fit to try again: it goes to the caller.
        if (r == GDX_NOMEMORY || r == MDA_MALLOC_ERR) return r;

        if (r != 0 && r != GDX_BADDATA && r != GDX_COINPNTS && iteration == 1) {
            // Another placement of the knots before anything else.
            fit.drop_knots();
            knots_given = false;
            fit_options = GDX_FIT_AVERAGED_KNOTS;
            continue;
        }
        if (r != GDX_BADDATA && r != GDX_COINPNTS) knots_given = r == 0 || fit.knots != nullptr;
        fit_options = 0;

        if (r == 0) {
            failures = 0;
            fit.drop_knots();
            int n_add = 0;
            if (const KXX_CODE rc = ops.check(fit.current, &fit.span_flags, &fit.knots, &n_add))
                return rc;
            if (n_add == 0) {
                bool holds = true;
                if (const KXX_CODE rc = gdx__FitHoldsBetweenPoints(ops.curve, ops.surface, run,
                                                                   fit.current, tol, &holds))
                    return rc;
                if (holds) return accept(fit.current);
                // Each re-sampling doubles the run, so a few of them bound its growth.
                if (spent(iteration) || between_resamples == 4)
                    return mpm__SetError(0, GDX_NOCONVERGE_FIT, MPM_ERROR);
                // The points alone leave the fit free between them: a point between every two,
                // the knots placed afresh and every span tested again.
                ++between_resamples;
                if (const KXX_CODE rc = ops.resample(nullptr, num_ctrl)) return rc;
                n = run->num_of_pnts;
                knots_given = false;
                for (int j = 1; j < fit.span_flags[0]; ++j) fit.span_flags[j] = GDX_SPAN_TEST;
                continue;
            }
            if (spent(iteration) || (ops.max_ctrl > 0 && num_ctrl + n_add > ops.max_ctrl))
                return mpm__SetError(0, GDX_NOCONVERGE_FIT, MPM_ERROR);
            num_ctrl += n_add;
            knots_given = true;
            continue;
        }
        if (failures >= 3) {
            if (fit.previous != nullptr) return accept(fit.previous);
            return mpm__SetError(0, GDX_NOCONVERGE_FIT, MPM_ERROR);
        }
        if (r == GDX_COINPNTS) {
            if (fit.previous != nullptr) return accept(fit.previous);
            return mpm__SetError(0, r, MPM_ERROR);
        }
        ++failures;
        if (failures == 1 && fit.previous == nullptr && r != GDX_BADDATA && n - num_ctrl >= 8) {
            if (const KXX_CODE rc =
                    gdx__TripleDensityKnots(run->fit_parms, n, p, &num_ctrl, &fit.knots))
                return rc;
            knots_given = true;
            continue;
        }
        if (const KXX_CODE rc = ops.resample(fit.knots, num_ctrl)) return rc;
        n = run->num_of_pnts;
    }
}
