#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "kxelib/gdx/gdx_curvegeom_int.h"

namespace {
constexpr double kStraightCos = 1.0 - 1e-7;

// The three growing output arrays of the walk; whatever is still held is freed on the way out.
struct WalkArrays {
    double* pts = nullptr;
    double* parms = nullptr;
    double* marks = nullptr;
    int count = 0;
    int capacity = 0;
    ~WalkArrays() {
        std::free(pts);
        std::free(parms);
        std::free(marks);
    }
    // Room for capacity + 2 points.
    KXX_CODE Resize(int capacity_) {
        const std::size_t room = static_cast<std::size_t>(capacity_) + 2;
        auto* p = static_cast<double*>(std::realloc(pts, sizeof(double) * 3 * room));
        if (p != nullptr) pts = p;
        auto* u = static_cast<double*>(std::realloc(parms, sizeof(double) * room));
        if (u != nullptr) parms = u;
        auto* m = static_cast<double*>(std::realloc(marks, sizeof(double) * room));
        if (m != nullptr) marks = m;
        if (p == nullptr || u == nullptr || m == nullptr)
            return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
        capacity = capacity_;
        return 0;
    }
    void Add(const double* point, double parm, double mark) {
        for (int k = 0; k < 3; ++k) pts[3 * count + k] = point[k];
        parms[count] = parm;
        marks[count] = mark;
        ++count;
    }
};

// The evaluator's point, and derivative for nder 1: a point that is not finite is refused, since
// no curve can pass through it.
KXX_CODE Evaluate(GDX_CURVE_EVALUATOR eval, double t, int nder, double* out) {
    if (const KXX_CODE rc = eval(t, nder, out)) return rc;
    return std::isfinite(out[0]) && std::isfinite(out[1]) && std::isfinite(out[2]) ? 0 : GDX_BADDATA;
}

double Cosine(const double* a, const double* b) { return mth_CosineTwoVectors(a, b, 3); }

void Diff(const double* b, const double* a, double* d) {
    for (int k = 0; k < 3; ++k) d[k] = b[k] - a[k];
}

// Extra samples between two walk samples, -2 for a straight step (decided by the caller).
int ExtraSamples(double cos_t, double cos_c, double cos_s, double ratio, double chord,
                 double sigma) {
    const bool shorter = chord < sigma;
    if (cos_t < 0.6) return shorter ? 5 : 7;
    if (cos_t < 0.95) return shorter ? 4 : 6;
    if (cos_t >= kStraightCos && cos_c >= kStraightCos && cos_s >= kStraightCos) return -2;
    if (cos_c < 0.9) return shorter ? 4 : 6;
    if (ratio > 7.0 || ratio < 0.14) return shorter ? 4 : 6;
    if (chord > 3.0 * sigma) return chord < 4.0 * sigma ? 1 : chord < 6.0 * sigma ? 3 : 4;
    return 0;
}

// Steps of the walk: enough for a sagitta of a few tolerances on a circle as long as the curve.
int WalkSteps(double length, double tol, bool planar, int p) {
    const double c = (!planar && p == 2) ? 6.0 * tol : 9.0 * tol;
    const double x = std::max(1.0 - kGdxTwoPiC * c / length, -1.0);
    const double theta = std::acos(x);
    int n = 1300.0 * theta < kGdxTwoPiC ? 1300 : static_cast<int>(std::floor(kGdxTwoPiC / theta)) + 1;
    if (length > 1000.0 * tol)
        n = std::max(n, 200);
    else if (length > 100.0 * tol)
        n = std::max(n, 80);
    return std::max(n, 2);
}
}  // namespace

KXX_CODE gdx__GetPntsForG1NurbCurvApprox(int /*options*/, GDX_CURVE_EVALUATOR eval, double t0,
                                         double t1, int p, double tol, double ptol, int parm_mode,
                                         int* count, double** points, double** parms,
                                         double* length, int* closed_smoothly, int* planar,
                                         int* straight, double** marks) {
    *count = 0;
    *points = *parms = *marks = nullptr;
    *length = 0.0;
    *closed_smoothly = *planar = *straight = 0;
    // The number of steps follows from the tolerance: one that is not a number or below zero
    // gives none.
    if (!(tol >= 0.0) || !(ptol >= 0.0)) return GDX_BADDATA;

    // Survey: 15 uniform samples and the length of their polygon.
    double S[15][3];
    double L = 0.0;
    for (int i = 0; i < 15; ++i) {
        double d[6];
        if (const KXX_CODE rc = Evaluate(eval, i == 14 ? t1 : t0 + i * (t1 - t0) / 14.0, 0, d)) return rc;
        for (int k = 0; k < 3; ++k) S[i][k] = d[k];
        if (i > 0) L += mth_GetDistance(3, S[i - 1], S[i]);
    }

    if (L <= ptol || L <= 10.0 * tol) {
        const bool shortc = L > ptol;
        WalkArrays out;
        if (const KXX_CODE rc = out.Resize(shortc ? 13 : 0)) return rc;
        if (!shortc) {  // a point, or two
            out.Add(S[0], 0.0, 0.0);
            if (L > gdx_Tol(ZERO_TOL)) out.Add(S[14], 0.0, 0.0);
            *length = out.count == 1 ? 0.0 : L;
        } else {
            out.Add(S[0], 0.0, 0.0);
            for (int i = 1; i < 15; ++i) {
                double* last = out.pts + 3 * (out.count - 1);
                const double d = mth_GetDistance(3, last, S[i]);
                if (d > ptol) {
                    out.Add(S[i], parm_mode == 2 ? out.parms[out.count - 1] + d
                                  : i == 14         ? 1.0
                                                    : i / 14.0,
                            0.0);
                } else if (i == 14) {
                    if (out.count > 1) --out.count;  // S_14 replaces the last kept point
                    const double before = out.parms[out.count - 1];
                    const double gap = mth_GetDistance(3, out.pts + 3 * (out.count - 1), S[14]);
                    out.Add(S[14], parm_mode == 1 ? 1.0 : before + gap, 0.0);
                }
            }
            if (parm_mode == 2) {
                const double last = out.parms[out.count - 1];
                // Ends that meet leave no chord to divide by: the two points span [0, 1].
                if (last > 0.0)
                    for (int i = 0; i < out.count; ++i) out.parms[i] /= last;
                out.parms[out.count - 1] = 1.0;
            }
            *length = out.count == 2 ? ptol : L;
            *parms = std::exchange(out.parms, nullptr);
        }
        *count = out.count;
        *points = std::exchange(out.pts, nullptr);
        return 0;
    }

    double normal[3], offset = 0.0;
    const int r = mth_PointsInPlane(0, &S[0][0], 15, ptol, normal, &offset);
    if (r < 0) {  // collinear or degenerate: a line between the ends
        auto* two = static_cast<double*>(std::malloc(sizeof(double) * 6));
        if (two == nullptr) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
        for (int k = 0; k < 3; ++k) two[k] = S[0][k], two[3 + k] = S[14][k];
        *points = two;
        *count = 2;
        *length = L;
        *straight = 1;
        return 0;
    }
    const bool flat = r != 0;

    const int n = WalkSteps(L, tol, flat, p);
    WalkArrays out;
    if (const KXX_CODE rc = out.Resize(3 * n)) return rc;
    const double sigma = L / (n - 1);
    const double h = (t1 - t0) / (n - 1);
    const bool closed = mth_GetDistance(3, S[0], S[14]) <= ptol;
    const double stretch_mark = 1000.0 * tol;

    double A[6], B[6];
    if (const KXX_CODE rc = Evaluate(eval, t0, 1, A)) return rc;
    out.Add(A, t0, 0.0);
    double start_deriv[3] = {A[3], A[4], A[5]};
    double stretch_deriv[3] = {0.0, 0.0, 0.0};
    bool stretch = false;
    double prev_chord = 0.0, walk = 0.0, ta = t0;
    for (int i = 1; i <= n - 1; ++i) {
        const double t = i == n - 1 ? t1 : t0 + i * h;
        if (const KXX_CODE rc = Evaluate(eval, t, 1, B)) return rc;
        double chord_v[3], mean_t[3];
        Diff(B, A, chord_v);
        for (int k = 0; k < 3; ++k) mean_t[k] = 0.5 * (A[3 + k] + B[3 + k]);
        const double chord = mth_GetDistance(3, A, B);
        if (i == 1) prev_chord = chord;
        const double ratio = (prev_chord > 10000.0 * chord || chord == 0.0) ? 1.0 : prev_chord / chord;
        const double cos_t = Cosine(A + 3, B + 3);
        const double cos_c = Cosine(chord_v, mean_t);
        const double cos_s = stretch ? Cosine(stretch_deriv, B + 3) : 1.0;
        walk += chord;
        prev_chord = chord;

        int k = ExtraSamples(cos_t, cos_c, cos_s, ratio, chord, sigma);
        if (k == -2) {
            if (!stretch) {
                out.marks[out.count - 1] = stretch_mark;
                for (int c = 0; c < 3; ++c) stretch_deriv[c] = A[3 + c];
            }
            stretch = i < n - 1;
            k = stretch ? -1 : 0;
        }
        // A step adds up to k + 2 points (the end of a run, k extras, B); near the end of the walk
        // the growth by the remaining steps alone may be less than that.
        if (out.count + k >= out.capacity)
            if (const KXX_CODE rc = out.Resize(std::max(out.capacity + 2 * (n - i) + 2, out.count + k)))
                return rc;
        if (stretch && k >= 0) {  // the straight run ends at the previous sample
            out.Add(A, ta, stretch_mark);
            stretch = false;
        }
        if (k > 0) {
            const double u = out.parms[out.count - 1];
            for (int j = 1; j <= k; ++j) {
                const double s = u + j * (t - u) / (k + 1);
                double q[6];
                if (const KXX_CODE rc = Evaluate(eval, s, 0, q)) return rc;
                out.Add(q, s, 0.0);
            }
        }
        if (k >= 0) out.Add(B, t, 0.0);
        std::copy(B, B + 6, A);
        ta = t;
    }

    *length = std::max(walk, L);
    if (closed && Cosine(start_deriv, A + 3) >= kStraightCos) {
        double* first = out.pts;
        double* last = out.pts + 3 * (out.count - 1);
        for (int k = 0; k < 3; ++k) first[k] = last[k] = 0.5 * (first[k] + last[k]);
        *closed_smoothly = 1;
    }
    *planar = flat ? 1 : 0;
    *count = out.count;
    *points = std::exchange(out.pts, nullptr);
    *parms = std::exchange(out.parms, nullptr);
    *marks = std::exchange(out.marks, nullptr);
    return 0;
}
