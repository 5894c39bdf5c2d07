/*
 * Looks for the point of a curve nearest to a given point, and its parameter. Conics, arcs and
 * trimmed curves go to routines of their own and a one-point polyline is answered directly; other
 * curves are searched in parameters normalised to 0..1. A pass combines Newton iteration with
 * sampled searches and is repeated with denser samples while it reports GDX_NOCONVERGE. Other
 * stretches of the curve are then checked for something nearer, and the parameter is mapped back
 * to the caller's range.
 */
#include <algorithm>
#include <limits>
#include <vector>

#include "kxelib/gdx/gdx_approx_int.h"
#include "kxelib/gdx/gdx_curvegeom_int.h"

namespace {
constexpr double kMax = std::numeric_limits<double>::max();

// A candidate answer: d is a squared distance, s a normalised parameter. Starting d at kMax lets a
// measured candidate replace an untouched one.
struct GdxFootResult {
    double d = kMax, s = 0.0, foot[3] = {0.0, 0.0, 0.0};
};

// The linear approximation of a pass: points and normalised parameters.
struct GdxSamples {
    std::vector<double> pts, parms;
    int m = 0;
};

// The samples the linear approximation makes of a NURBS curve (per_seg points on every knot span
// inside the bounds, coincident points dropped), evaluated span by span without searching.
void gdx__SampleNurbCurve(const gdx_nurb_curve* c, int per_seg, GdxSamples* out) {
    const double a = c->bounds[0], b = c->bounds[1], span = b - a;
    const double* U = c->knots;
    const int p = c->degree, nk = c->num_of_knots;
    const bool rational = c->rational != 0;
    const double ztol = gdx_Tol(ZERO_TOL);
    out->pts.clear(), out->parms.clear();
    // A point within ztol of the last kept one in all three coordinates is dropped with its
    // parameter, so pts and parms stay in step.
    const auto add = [&](const double* q, double t) {
        if (!out->pts.empty()) {
            const double* last = &out->pts[out->pts.size() - 3];
            if (std::fabs(last[0] - q[0]) <= ztol && std::fabs(last[1] - q[1]) <= ztol &&
                std::fabs(last[2] - q[2]) <= ztol)
                return;
        }
        out->pts.insert(out->pts.end(), q, q + 3);
        out->parms.push_back(span > 0.0 ? (t - a) / span : 0.0);
    };
    // Control points are four doubles, x, y and z already multiplied by the weight in the fourth,
    // hence the division for a rational curve. s must be the span holding t, since only points s -
    // p to s are read.
    const auto eval = [&](int s, double t, double* q) {
        double N[GDX_MAX_ORDER], h[4] = {0.0, 0.0, 0.0, 0.0};
        gdx__GetNurbsBasisFunc(U, s, p, t, N);
        const double* P = c->ctrl_pts + 4 * (s - p);
        for (int r = 0; r <= p; ++r)
            for (int k = 0; k < 4; ++k) h[k] += N[r] * P[4 * r + k];
        const double w = rational ? h[3] : 1.0;
        q[0] = h[0] / w, q[1] = h[1] / w, q[2] = h[2] / w;
    };
    const int n = per_seg < 2 ? 2 : per_seg;
    out->pts.reserve(3 * static_cast<std::size_t>(nk) * n);
    out->parms.reserve(static_cast<std::size_t>(nk) * n);
    int s = gdx__FindKnot(0, U, nk, p + 1, a);
    double q[3];
    eval(s, a, q);
    add(q, a);
    double ta = a;
    // With degree 3, knots 0 0 0 0 1 2 2 2 2, bounds 0..2 and n = 4, this gives t = 0, then 1/3,
    // 2/3, 1, then 4/3, 5/3, 2: seven points, stored with parameters t / 2.
    for (int k = 0; k <= nk; ++k) {
        // The next break: a knot strictly inside (ta, b), else b.
        double tb = b;
        while (k < nk && !(U[k] > ta && U[k] < b)) ++k;
        if (k < nk) tb = U[k];
        while (s + 1 < nk - p - 1 && U[s + 1] <= ta) ++s;  // the span [U[s], U[s + 1]) holding ta
        // The span's first point is already in, so i starts at 1; the last step takes tb itself so
        // that rounding cannot miss the break.
        for (int i = 1; i < n; ++i) {
            const double t = i == n - 1 ? tb : ta + (tb - ta) * i / (n - 1);
            eval(s, t, q);
            add(q, t);
        }
        ta = tb;
        if (tb >= b) break;
    }
    out->m = static_cast<int>(out->pts.size() / 3);
}

// Samples the curve with `per_seg` points per segment (tolerance 0) in a workspace of its own.
KXX_CODE gdx__SampleCurve(MDA_PTR curve, int per_seg, int spans, GdxSamples* out) {
    {
        GdxLock lock;
        if (const KXX_CODE rc = lock.lock(0, curve)) return rc;
        if (lock.tf() == GDX_NURB_CURVE_TF) {
            gdx__SampleNurbCurve(lock.as<gdx_nurb_curve>(), per_seg, out);
            return lock.close(0);
        }
    }
    EAM_ATTR_INFO info{};
    gdx_InitAttrInfo(0, &info);
    // Room for every sample at once: the arrays are not moved while they fill.
    const long long expected = static_cast<long long>(spans) * per_seg + 1;
    const int capacity = static_cast<int>(std::clamp<long long>(expected, 500, 0x7fffffff));
    GdxScratchApprox scratch;
    if (const KXX_CODE rc = scratch.push(capacity, 300, &info)) return rc;
    gdx_SetLinearApproxAttrProc(0);
    gdx_SetLinearApproxMethod(GDX_APPROX_MAX_METHOD);
    gdx_SetLinearApproxPntsPerSeg(per_seg);
    gdx_SetLinearApproxTol(0.0);
    gdx_SetLinearApproxPointType(GDX_APPROX_POINTS_PARMS);
    if (const KXX_CODE rc = gdx_ApproxCurve(0, curve)) return rc;
    const gdx_approx_data* ws = scratch.get();
    out->m = ws->num_of_pnts;
    out->pts.assign(ws->points.data(), ws->points.data() + 3 * out->m);
    out->parms.resize(out->m);
    for (int i = 0; i < out->m; ++i) out->parms[i] = ws->parm(i)[0];
    return 0;
}
// The fixed inputs of one projection, shared by its passes. tola and tolb are squared because they
// are compared with squared distances; point and range are borrowed and must outlive the object.
struct GdxProjection {
    MDA_PTR curve;
    const double* point;
    const double* range;
    int closed, degree, limit, spans;
    double tola, tolb;

    int BaseCount() const { return degree <= 0 ? 1 : degree == 1 ? 4 : 2 * degree; }

    KXX_CODE Eval(double t, double* p) const {
        return gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, curve, t, 0, p);
    }
    // The sign of the result steers Pass: positive counts as converged, zero ends the sweeps
    // without counting as converged, negative allows another sweep. r->d is measured whatever the
    // result, so an unconverged foot can still compete on distance.
    int Newton(double s, GdxFootResult* r) const {
        const int res =
            gdx__ProjectPntCurveNewton(GDX_EVAL_NORMALISED, curve, closed, range, point, s, limit,
                                       gdx_Tol(PNT_PROJ_TOL), gdx_Tol(ANGLE_TOL), &r->s, r->foot);
        r->d = mth_GetSquaredDistance(3, r->foot, point);
        return res;
    }
    // A coarse search with n points per segment (2 for a curve of degree 1). `done` is set when a
    // one-point or degenerate approximation answers at once.
    KXX_CODE Coarse(int n, GdxSamples* smp, int* i0, int* i1, GdxFootResult* r, bool* done) const {
        *done = false;
        if (const KXX_CODE rc = gdx__SampleCurve(curve, degree == 1 ? 2 : n, spans, smp)) return rc;
        const int m = smp->m;
        if (m < 1) return mpm__SetError(0, GDX_LINAPPROXNODATA, MPM_ERROR);
        if (m == 1) {
            *done = true, r->s = smp->parms[0];
            for (int c = 0; c < 3; ++c) r->foot[c] = smp->pts[c];
            r->d = mth_GetSquaredDistance(3, r->foot, point);
            return 0;
        }
        // A closed curve whose polyline has next to no length is answered as a point at parameter
        // 0. Summing stops once tola is passed, so a curve of ordinary size costs few steps.
        if (closed) {
            double sum = 0.0;
            for (int i = 1; i < m && sum <= tola; ++i)
                sum += mth_GetSquaredDistance(3, &smp->pts[3 * i - 3], &smp->pts[3 * i]);
            if (sum <= tola) {
                *done = true, r->s = 0.0;
                for (int c = 0; c < 3; ++c) r->foot[c] = smp->pts[c];
                r->d = mth_GetSquaredDistance(3, r->foot, point);
                return 0;
            }
        }
        return gdx__CoarseProjectPointCurve(point, curve, degree, closed, m, smp->pts.data(),
                                            smp->parms.data(), i0, i1, &r->s, &r->d, r->foot);
    }

    // k is the attempt number and only scales the coarse sampling. With GDX_PROJ_COARSE the
    // samples choose Newton's start; without it Newton starts from the caller's parameter and
    // sampling follows if needed.
    KXX_CODE Pass(int options, int k, double start, GdxFootResult* out) const {
        GdxSamples smp;
        int i0 = 0, i1 = 0, n = 0;
        GdxFootResult c;
        const bool coarse_first = (options & GDX_PROJ_COARSE) != 0;
        if (coarse_first) {
            // An open cubic gets 6 * 2 * 1 = 12 points per segment on attempt 1 and 24 on attempt
            // 2.
            n = BaseCount() * 2 * k + (closed ? 1 : 0);
            bool done = false;
            if (const KXX_CODE rc = Coarse(n, &smp, &i0, &i1, &c, &done)) return rc;
            if (done || c.d < tolb) {
                *out = c;
                return 0;
            }
        } else {
            c.s = start < 0.0 ? 0.0 : start > 1.0 ? 1.0 : start;
        }
        GdxFootResult N;
        int r = 1;
        if (c.d > tolb) {
            r = Newton(c.s, &N);
        } else {
            N = c;
        }
        // Convergence alone is enough only when the start came from the samples. From the caller's
        // start Newton may have settled on a local minimum, so the coarse search still runs unless
        // the foot is within tolerance.
        if (N.d < tolb || (r > 0 && coarse_first)) {
            *out = N;
            return 0;
        }
        GdxFootResult best = N;
        if (!coarse_first) {
            n = BaseCount() + (closed ? 1 : 0);
            bool done = false;
            if (const KXX_CODE rc = Coarse(n, &smp, &i0, &i1, &best, &done)) return rc;
            if (done) {
                *out = best;
                return 0;
            }
        }
        const int m = smp.m;
        double lo = i0 > 0 ? smp.parms[i0 - 1] : smp.parms[0];
        double hi = i1 < m - 1 ? smp.parms[i1 + 1] : smp.parms[m - 1];
        if (lo > hi) std::swap(lo, hi);
        // A sweep evaluates n points from lo in steps of h, hands the best to Newton and narrows
        // the interval. Coming in with n = 6, the first sweep has h = width / 12; a bracket of t -
        // h to t + h, padded by h at both ends, is a third of the width, and the next sweep cuts
        // that into 24.
        for (int sweeps = 0;;) {
            if (N.d < best.d) best = N;
            n *= 2;
            const double h = (hi - lo) / n;
            double t = lo, A = best.s, B = hi, sweep_best = kMax;
            for (int j = 0; j < n; ++j) {
                double p[3];
                if (const KXX_CODE rc = Eval(t, p)) return rc;
                const double d = mth_GetSquaredDistance(3, p, point);
                if (d <= tolb) {
                    out->s = t, out->d = d;
                    for (int q = 0; q < 3; ++q) out->foot[q] = p[q];
                    return 0;
                }
                // A new best is bracketed with the previous best. Otherwise the nearest sample
                // that did not improve on best sets the bracket one step to either side, so the
                // interval can still move when Newton's point beats the whole sweep.
                if (d < best.d) {
                    B = A, A = t, best.d = d, best.s = t;
                    for (int q = 0; q < 3; ++q) best.foot[q] = p[q];
                } else if (d < sweep_best) {
                    A = t - h, B = t + h, sweep_best = d;
                }
                t = t + h > hi ? hi : t + h;
            }
            r = Newton(best.s, &N);
            lo = std::max(0.0, std::min(A, B) - h);
            hi = std::min(1.0, std::max(A, B) + h);
            ++sweeps;
            if (sweeps >= limit || N.d <= tolb || r >= 0 || h <= gdx_Tol(CONVERGE_TOL)) break;
        }
        if (N.d < best.d) best = N;
        *out = best;
        // An unconverged answer is still accepted within the model-space tolerance; beyond it the
        // caller may try again with more samples.
        return best.d > tola && r <= 0 ? GDX_NOCONVERGE : 0;
    }
    // The search above refines around one sample only; another stretch of the curve can hold a
    // nearer minimum (across a kink, say). Every stretch of the sampled polyline that comes
    // nearer than the answer, at a local minimum of the polyline's distance, is refined too.
    KXX_CODE RefineOtherCandidates(GdxFootResult* res) const {
        GdxSamples smp;
        if (const KXX_CODE rc = gdx__SampleCurve(
                curve, degree == 1 ? 2 : 2 * BaseCount() + (closed ? 1 : 0), spans, &smp))
            return rc;
        const int m = smp.m;
        if (m < 2) return 0;
        std::vector<double> dist(static_cast<std::size_t>(m - 1)),
            at(static_cast<std::size_t>(m - 1));
        for (int i = 0; i + 1 < m; ++i) {
            const double *a = &smp.pts[3 * i], *b = &smp.pts[3 * i + 3];
            double ab[3], ap[3];
            mth_SubtractVector(3, b, a, ab);
            mth_SubtractVector(3, point, a, ap);
            const double len2 = mth_DotVector(3, ab, ab);
            // Clamping keeps the foot on the chord, and f carries over to the parameter: samples
            // at 0.2 and 0.4 with f = 0.25 start Newton at 0.25. A zero-length chord takes f = 0
            // to avoid dividing by zero.
            const double f =
                len2 > 0.0 ? std::clamp(mth_DotVector(3, ap, ab) / len2, 0.0, 1.0) : 0.0;
            double q[3];
            for (int c = 0; c < 3; ++c) q[c] = a[c] + f * ab[c];
            dist[i] = mth_GetSquaredDistance(3, q, point);
            at[i] = smp.parms[i] + f * (smp.parms[i + 1] - smp.parms[i]);
        }
        // For squared distances 5, 3, 4, 1, 2 and res->d = 3.5, only the segments with 3 and 1 are
        // candidates. res->d falls as nearer points are found, which can rule out later segments.
        for (int i = 0; i + 1 < m; ++i) {
            if (!(dist[i] < res->d)) continue;
            if ((i > 0 && dist[i - 1] < dist[i]) || (i + 2 < m && dist[i + 1] < dist[i])) continue;
            GdxFootResult N;
            Newton(at[i], &N);
            if (N.d < res->d) *res = N;
        }
        return 0;
    }
};
KXX_CODE ProjectPointCurveBody(int options, MDA_PTR curve, const double* point, double start,
                               int limit, double* foot, double* parm) {
    double range[2];
    if (const KXX_CODE rc = gdx_GetCurvePBounds(0, curve, range)) return rc;
    int type = 0, form = 0;
    if (const KXX_CODE rc = mda_ReadTypeForm(curve, &type, &form)) return rc;
    const MDA_TF tf = ddf_MakeTF(type, form);
    if (tf == GDX_CONIC_TF)
        return gdx__ProjectPointInfiniteConic(options, curve, point, limit, foot, parm);
    if (tf == GDX_ARC_TF) return gdx__ProjectPointArc(options, curve, point, foot, parm);
    if (tf == GDX_TRIM_CURVE_TF)
        return gdx__ProjectPointTrimCurve(options, curve, point, limit, foot, parm);
    if (tf == GDX_POLYLINE_TF && range[1] == 0.0) {
        // A single point.
        const KXX_CODE rc = gdx_EvalCurveDerivs(0, curve, 0.0, 0, foot);
        if (rc == 0) *parm = 0.0;
        return rc;
    }
    int closed = 0, degree = 0;
    if (!(options & GDX_PROJ_OPEN))
        if (const KXX_CODE rc = gdx_GetCurveClosure(0, curve, &closed)) return rc;
    if (const KXX_CODE rc = gdx_GetCurveDegree(0, curve, &degree)) return rc;
    const double ta = gdx_Tol(MODEL_SPACE_PNT_TOL), tb = gdx_Tol(PNT_PROJ_TOL);
    // A size hint for the samples: the knot spans of a NURBS curve.
    int spans = 1;
    if (tf == GDX_NURB_CURVE_TF) {
        GdxLock lock;
        // A failed lock is not an error here: spans stays 1, and it only sizes the workspace.
        if (lock.lock(0, curve) == 0) spans = lock.as<gdx_nurb_curve>()->num_of_knots;
        lock.release();
    }
    const GdxProjection proj{curve, point, range, closed, degree, limit, spans, ta * ta, tb * tb};
    if (!(options & GDX_EVAL_NORMALISED)) start = gdx__ToNormalised(start, range[0], range[1]);
    GdxFootResult res;
    KXX_CODE rc = 0;
    int opts = options;
    // The caller's start matters in the first pass at most, since later ones have GDX_PROJ_COARSE
    // set. One pass runs even when limit is 0.
    for (int k = 1;; ++k) {
        rc = proj.Pass(opts, k, start, &res);
        opts |= GDX_PROJ_COARSE;
        if (rc != GDX_NOCONVERGE || k + 1 > limit) break;
    }
    // GDX_NOCONVERGE still delivers the best point found, so foot and parm are written along with
    // that code; other errors return before them.
    if (rc != 0 && rc != GDX_NOCONVERGE) return rc;
    if (res.d > proj.tolb)
        if (const KXX_CODE r = proj.RefineOtherCandidates(&res)) return r;
    for (int c = 0; c < 3; ++c) foot[c] = res.foot[c];
    *parm =
        (options & GDX_EVAL_NORMALISED) ? res.s : gdx__FromNormalised(res.s, range[0], range[1]);
    return rc;
}
}  // namespace

KXX_CODE gdx_ProjectPointCurve(int options, MDA_PTR curve, const double* point, double start,
                               int limit, double* foot, double* parm) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] {
        return ProjectPointCurveBody(options, curve, point, start, limit, foot, parm);
    });
}
