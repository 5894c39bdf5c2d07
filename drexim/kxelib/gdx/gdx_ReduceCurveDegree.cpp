/*
 * Lowers the degree of a NURBS curve in place, one degree per pass. A pass builds a separate
 * curve, samples it against the curve it started from, and is refused if a sampled distance
 * exceeds the tolerance; only an accepted result is copied back. The tolerance therefore applies
 * to each pass by itself, and the reported deviation is the largest distance measured, not a sum
 * over passes.
 */
#include <cfloat>
#include <vector>

#include "kxelib/gdx/gdx_curvegeom_int.h"

namespace {
struct GdxKnotRun {
    double u;
    int mult;
};

// One pass: the curve cut into Bezier segments, each reduced by one degree, the joints made as
// smooth as before by knot removal. `reduced` is left null when the pass is refused.
KXX_CODE gdx__ReduceOnce(const gdx_nurb_curve* curve, double tol, double* deviation,
                         gdx_nurb_curve** reduced) {
    *reduced = nullptr;
    const int p = curve->degree, model = mda_PtrModel(curve->hdr.db_ptr);
    const double* U = curve->knots;
    const int nk = curve->num_of_knots, n = curve->num_of_ctrl_pts;
    std::vector<GdxKnotRun> runs;  // interior knots
    // Interior knots lie at indices p + 1 to n - 1: degree 3 with knots 0 0 0 0 1 1 2 3 3 3 3
    // gives the runs {1, 2} and {2, 1}.
    for (int i = p + 1; i < n;) {
        int m = 1;
        while (i + m < n && U[i + m] == U[i]) ++m;
        runs.push_back({U[i], m});
        i += m;
    }
    gdx_nurb_curve* bez = nullptr;
    if (const KXX_CODE rc = gdx__CopyNurbCurve(0, model, curve, &bez)) return rc;
    struct Free {
        gdx_nurb_curve*& c;
        ~Free() { gdx__Discard(c); }
    } free_bez{bez};
    // With interior knots raised to multiplicity p, segment s occupies control points s * p to s *
    // p + p and shares its end points with its neighbours. The indexing of B below depends on
    // this.
    for (const GdxKnotRun& r : runs)
        if (r.mult < p) {
            int mult = 0;
            if (const KXX_CODE rc = gdx_InsertKnotCurve(0, bez, r.u, p - r.mult, &mult)) return rc;
        }
    const int segs = static_cast<int>(runs.size()) + 1;
    const int q = p - 1;
    gdx_nurb_curve* red = nullptr;
    if (const KXX_CODE rc = gdx__NewNurbCurve(model, q, segs * q + 1, &red)) return rc;
    struct FreeRed {
        gdx_nurb_curve*& c;
        ~FreeRed() { gdx__Discard(c); }
    } free_red{red};
    red->type = curve->type, red->rational = curve->rational, red->periodic = curve->periodic;
    red->closed = curve->closed, red->xy_planar = curve->xy_planar, red->planar = curve->planar;
    red->bounds[0] = curve->bounds[0], red->bounds[1] = curve->bounds[1];
    for (int k = 0; k < 3; ++k) red->plane_normal[k] = curve->plane_normal[k];
    double* K = red->knots;
    int kk = 0;
    // p copies at each end and q at each joint suit the new degree: for p = 3 and one joint, 3 + 2
    // + 3 = 8 knots for 5 control points.
    for (int j = 0; j < p; ++j) K[kk++] = U[p];
    for (const GdxKnotRun& r : runs)
        for (int j = 0; j < q; ++j) K[kk++] = r.u;
    for (int j = 0; j < p; ++j) K[kk++] = U[nk - 1 - p];
    // Reduce every Bezier segment, its first point the previous segment's end.
    double* R = red->ctrl_pts;
    for (int c = 0; c < 4; ++c) R[c] = bez->ctrl_pts[c];
    for (int s = 0; s < segs; ++s) {
        const double* B = bez->ctrl_pts + 4 * (s * p);
        double* Rs = R + 4 * (s * q);
        const auto alpha = [p](int i) { return static_cast<double>(i) / p; };
        for (int c = 0; c < 4; ++c) Rs[4 * q + c] = B[4 * p + c];
        // Inner points are solved from both ends towards the middle by inverting degree elevation.
        // For odd p the two sides meet at one point and are averaged: cubic values 0, 1, 2, 3 give
        // 1.5 from either side, so the quadratic is 0, 1.5, 3.
        int i = 1, j = p - 2;
        for (; j > i; ++i, --j)
            for (int c = 0; c < 4; ++c) {
                Rs[4 * i + c] = (B[4 * i + c] - alpha(i) * Rs[4 * (i - 1) + c]) / (1 - alpha(i));
                Rs[4 * j + c] =
                    (B[4 * (j + 1) + c] - (1 - alpha(j + 1)) * Rs[4 * (j + 1) + c]) / alpha(j + 1);
            }
        if (p % 2 == 1 && i == j) {
            for (int c = 0; c < 4; ++c)
                Rs[4 * i + c] =
                    0.5 * ((B[4 * i + c] - alpha(i) * Rs[4 * (i - 1) + c]) / (1 - alpha(i)) +
                           (B[4 * (i + 1) + c] - (1 - alpha(i + 1)) * Rs[4 * (i + 1) + c]) /
                               alpha(i + 1));
            if (Rs[4 * i + 3] < tol) return 0;
        }
    }
    // The joints as smooth as before: a knot of multiplicity m keeps m - 1 copies.
    for (const GdxKnotRun& r : runs)
        if (p - r.mult > 0) {
            // The huge tolerance keeps removal from being refused for its error; the sampling
            // below judges the result instead.
            int removed = 0;
            if (const KXX_CODE rc = gdx_RemoveOneKnotCurve(0, red, r.u, p - r.mult,
                                                           std::sqrt(0.1 * DBL_MAX), &removed))
                return rc;
        }
    // Three samples in every span and the joints between.
    std::vector<double> ts;
    double ua = U[p], prev = U[p];
    for (int s = 0; s <= static_cast<int>(runs.size()); ++s) {
        const double ub = s < static_cast<int>(runs.size()) ? runs[s].u : U[nk - 1 - p];
        for (double g : {0.211325, 0.5, 0.788675}) ts.push_back(ua + g * (ub - ua));
        if (s > 0) ts.insert(ts.end(), {(prev + ua) / 2, ua});
        prev = ua, ua = ub;
    }
    double worst = 0.0;
    for (double t : ts) {
        double a[3], b[3];
        gdx__EvalNurbCurveDerivs(0, curve, t, 0, a);
        gdx__EvalNurbCurveDerivs(0, red, t, 0, b);
        const double d = mth_GetDistance(3, a, b);
        if (!(d <= tol)) {  // a NaN distance or tolerance refuses the pass
            // What was measured before the refusal is still reported.
            *deviation = std::max(*deviation, worst);
            return 0;
        }
        worst = std::max(worst, d);
    }
    *deviation = std::max(*deviation, worst);
    *reduced = red;
    // FreeRed holds red by reference, so clearing it leaves the guard nothing to discard and the
    // curve passes to the caller.
    red = nullptr;
    return 0;
}
KXX_CODE ReduceCurveDegreeBody(int /*options*/, gdx_nurb_curve* curve, int passes, double tolerance,
                               double* deviation) {
    *deviation = 0.0;
    // A refused pass is not an error: 0 is returned with the curve at the last accepted degree, so
    // callers must read curve->degree to see how many passes took effect.
    for (int pass = 0; pass < passes && curve->degree > 1; ++pass) {
        gdx_nurb_curve* red = nullptr;
        if (const KXX_CODE rc = gdx__ReduceOnce(curve, tolerance, deviation, &red)) return rc;
        if (red == nullptr) return 0;
        // The counts only shrink: the arrays are written over.
        for (int i = 0; i < red->num_of_knots; ++i) curve->knots[i] = red->knots[i];
        for (int i = 0; i < 4 * red->num_of_ctrl_pts; ++i) curve->ctrl_pts[i] = red->ctrl_pts[i];
        curve->num_of_knots = red->num_of_knots;
        curve->num_of_ctrl_pts = red->num_of_ctrl_pts;
        curve->degree = red->degree;
        curve->order = red->degree + 1;
        gdx__Discard(red);
    }
    return 0;
}
}  // namespace

KXX_CODE gdx_ReduceCurveDegree(int options, gdx_nurb_curve* curve, int passes, double tolerance,
                               double* deviation) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] {
        return ReduceCurveDegreeBody(options, curve, passes, tolerance, deviation);
    });
}
