/*
 * Thins out the interior knots of a NURBS curve on vector copies of its arrays. The body walks the
 * knot runs and gives each to RemoveOneKnot, which recomputes the nearby control points without
 * the knot and accepts them only if they agree within the tolerance. The curve is written once,
 * after the last run, and the count is reported only when that write succeeds.
 */
#include <algorithm>
#include <vector>

#include "kxelib/gdx/gdx_kernel_int.h"

namespace {
double SquaredDistance4(const double* a, const double* b) {
    double d = 0.0;
    for (int c = 0; c < 4; ++c) d += (a[c] - b[c]) * (a[c] - b[c]);
    return d;
}

// Tiller's removal of the knot run ending at index r (value u, multiplicity s), at most s times,
// on the arrays as they stand. Compacts both arrays and answers how often the knot went.
int RemoveOneKnot(std::vector<double>& U, std::vector<double>& P, int p, bool rational, int r,
                  int s, double tol2) {
    const int n = static_cast<int>(P.size() / 4) - 1, m = static_cast<int>(U.size()) - 1;
    const int order = p + 1;
    const double u = U[r];
    const double w0 = P[3];
    const double zero = gdx_Tol(ZERO_TOL);
    // Index of the first control point to drop. For p = 2, r = 3 and s = 1 it is (6 - 1 - 2) / 2 =
    // 1.
    const int fout = (2 * r - s - p) / 2;
    int first = r - p, last = r - s;
    std::vector<double> temp(4 * (2 * p + s + 3));
    auto Pt = [&P](int i) { return &P[4 * i]; };
    auto T = [&temp](int i) { return &temp[4 * i]; };
    int t = 0;
    // Knots and points are not shifted between passes, so the indices below carry t to step over
    // the copies already taken out.
    for (; t < s; ++t) {
        const int off = first - 1;
        std::copy_n(Pt(off), 4, T(0));
        std::copy_n(Pt(last + 1), 4, T(last + 1 - off));
        int i = first, j = last, ii = 1, jj = last - off;
        // Solves for new points from both ends of the affected stretch inward, each from its outer
        // neighbour, until the two sides meet.
        while (j - i > t) {
            const double ai = (u - U[i]) / (U[i + order + t] - U[i]);
            const double aj = (u - U[j - t]) / (U[j + order] - U[j - t]);
            const int coords = rational ? 4 : 3;
            for (int c = 0; c < coords; ++c) {
                T(ii)[c] = (Pt(i)[c] - (1.0 - ai) * T(ii - 1)[c]) / ai;
                T(jj)[c] = (Pt(j)[c] - aj * T(jj + 1)[c]) / (1.0 - aj);
            }
            // Without weights the fourth coordinate is not solved for but set to the first
            // point's, so it adds nothing to the distance when all weights are equal.
            if (!rational) T(ii)[3] = T(jj)[3] = w0;
            ++i, ++ii, --j, --jj;
        }
        double d2 = 0.0;
        // Either the two sides have crossed and their last points must coincide, or one old point
        // is left over and must lie on the blend of its new neighbours.
        if (j - i < t) {
            d2 = SquaredDistance4(T(ii - 1), T(jj + 1));
        } else {
            const double ai = (u - U[i]) / (U[i + order + t] - U[i]);
            double blend[4];
            for (int c = 0; c < 4; ++c)
                blend[c] = ai * T(ii + t + 1)[c] + (1.0 - ai) * T(ii - 1)[c];
            d2 = SquaredDistance4(Pt(i), blend);
        }
        if (d2 > tol2) break;
        if (rational) {
            // A weight at or below zero would leave a curve that cannot be evaluated.
            double lowest = HUGE_VAL;
            // Looks at just the points the next loop would store, before any of them is written,
            // so a refused pass leaves P as the last accepted pass made it.
            for (int a = first, b = last; b - a > t; ++a, --b)
                lowest = std::min({lowest, T(a - off)[3], T(b - off)[3]});
            if (lowest <= zero) break;
        }
        for (int a = first, b = last; b - a > t; ++a, --b) {
            std::copy_n(T(a - off), 4, Pt(a));
            std::copy_n(T(b - off), 4, Pt(b));
        }
        --first, ++last;
    }
    if (t == 0) return 0;
    for (int k = r + 1; k <= m; ++k) U[k - t] = U[k];
    U.resize(m + 1 - t);
    // The t points to drop lie around fout; i and j widen in turn to its right and left, then the
    // tail closes the gap. For t = 2 and fout = 4, points 4 and 5 go.
    int j = fout, i = j;
    for (int k = 1; k < t; ++k) (k % 2 == 1) ? ++i : --j;
    for (int k = i + 1; k <= n; ++k, ++j) std::copy_n(Pt(k), 4, Pt(j));
    P.resize(4 * (n + 1 - t));
    return t;
}
}  // namespace

// Every interior knot, left to right, is taken out as often as the curve stays within tol.
namespace {
KXX_CODE RemoveKnotsCurveBody(int /*options*/, gdx_nurb_curve* curve, double tol, int* count) {
    *count = 0;
    const int p = curve->degree;
    // Fewer than order + 1 control points means there is no interior knot.
    if (curve->num_of_ctrl_pts - 1 < curve->order) return 0;
    std::vector<double> U(curve->knots, curve->knots + curve->num_of_knots);
    std::vector<double> P(curve->ctrl_pts, curve->ctrl_pts + 4 * curve->num_of_ctrl_pts);
    const bool rational = curve->rational != 0;
    int removed = 0;
    for (int start = p + 1;;) {
        const int n = static_cast<int>(P.size() / 4) - 1;
        if (start > n || U[start] >= U[n + 1]) break;
        int r = start;
        while (r < n && U[r + 1] == U[start]) ++r;
        const int t = RemoveOneKnot(U, P, p, rational, r, r - start + 1, tol * tol);
        removed += t;
        // The arrays are now t shorter, so the next run has moved down. With r = 5 and one copy
        // gone, it starts at 5, not 6.
        start = r + 1 - t;
    }
    if (removed == 0) return 0;
    if (const KXX_CODE rc = gdx__SetNurbArrays(curve, static_cast<int>(U.size()), U.data(),
                                               static_cast<int>(P.size() / 4), P.data()))
        return rc;
    *count = removed;
    return 0;
}
}  // namespace

KXX_CODE gdx_RemoveKnotsCurve(int options, gdx_nurb_curve* curve, double tol, int* count) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY,
                              [&] { return RemoveKnotsCurveBody(options, curve, tol, count); });
}
