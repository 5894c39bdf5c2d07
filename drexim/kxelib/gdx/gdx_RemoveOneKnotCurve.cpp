#include <algorithm>
#include <cfloat>

#include "kxelib/gdx/gdx_curvegeom_int.h"

namespace {
using Hp = double[4];
double gdx__Dist2(const double* a, const double* b) {
    double s = 0.0;
    for (int k = 0; k < 4; ++k) s += (a[k] - b[k]) * (a[k] - b[k]);
    return s;
}
}  // namespace

// Knot removal after Tiller: each copy removed only while the recomputed polygon closes within
// the tolerance.
KXX_CODE gdx_RemoveOneKnotCurve(int /*options*/, gdx_nurb_curve* curve, double u, int count,
                                double tolerance, int* removed) {
    *removed = 0;
    const int p = curve->degree, n = curve->num_of_ctrl_pts - 1, m = curve->num_of_knots - 1;
    double* U = curve->knots;
    double* Pw = curve->ctrl_pts;
    const auto P = [Pw](int i) { return Pw + 4 * i; };
    const double D = tolerance > std::sqrt(0.1 * DBL_MAX)
                         ? DBL_MAX
                         : tolerance * tolerance / (static_cast<double>(count) * count);
    if (u == U[p] || u == U[n + 1]) return 0;
    const int r = gdx__SeqFindKnotSpan(U, m, p + 1, u, 1);
    if (U[r] != u) return 0;
    int s = 0;
    while (r - s >= 0 && U[r - s] == u) ++s;
    const int tries = std::min(s, count);
    const int fout = (2 * r - s - p) / 2;
    int last = r - s, first = r - p;
    Hp T[2 * GDX_MAX_ORDER + 3];
    int t = 0;
    for (; t < tries; ++t) {
        const int off = first - 1;
        for (int k = 0; k < 4; ++k) T[0][k] = P(off)[k], T[last + 1 - off][k] = P(last + 1)[k];
        int i = first, j = last, ii = 1, jj = last - off;
        while (j - i > t) {
            const double ai = (u - U[i]) / (U[i + p + 1 + t] - U[i]);
            const double aj = (u - U[j - t]) / (U[j + p + 1] - U[j - t]);
            for (int k = 0; k < 4; ++k) {
                T[ii][k] = (P(i)[k] - (1.0 - ai) * T[ii - 1][k]) / ai;
                T[jj][k] = (P(j)[k] - aj * T[jj + 1][k]) / (1.0 - aj);
            }
            ++i, ++ii, --j, --jj;
        }
        bool within = false;
        if (j - i < t) {
            within = gdx__Dist2(T[ii - 1], T[jj + 1]) <= D;
            if (within)
                for (int k = 0; k < 4; ++k)
                    T[ii - 1][k] = T[jj + 1][k] = 0.5 * (T[ii - 1][k] + T[jj + 1][k]);
        } else {
            const double ai = (u - U[i]) / (U[i + p + 1 + t] - U[i]);
            double q[4];
            for (int k = 0; k < 4; ++k) q[k] = ai * T[ii + t + 1][k] + (1.0 - ai) * T[ii - 1][k];
            within = gdx__Dist2(P(i), q) <= D;
        }
        if (!within) break;
        if (curve->rational) {
            double wmin = 1e25;
            for (int a = first, b = last; b - a > t; ++a, --b)
                wmin = std::min({wmin, T[a - off][3], T[b - off][3]});
            if (!(wmin > 1e4 * gdx_Tol(ZERO_TOL))) break;
        }
        for (int a = first, b = last; b - a > t; ++a, --b)
            for (int k = 0; k < 4; ++k) P(a)[k] = T[a - off][k], P(b)[k] = T[b - off][k];
        --first, ++last;
    }
    if (t == 0) return 0;
    for (int k = r + 1; k <= m; ++k) U[k - t] = U[k];
    int j = fout, i = j;
    for (int k = 1; k < t; ++k) {
        if (k % 2 == 1)
            ++i;
        else
            --j;
    }
    for (int k = i + 1; k <= n; ++k, ++j)
        for (int c = 0; c < 4; ++c) P(j)[c] = P(k)[c];
    curve->num_of_ctrl_pts -= t;
    curve->num_of_knots -= t;
    if (const KXX_CODE rc = mda_Realloc(0, curve, curve->ctrl_pts,
                                        sizeof(double) * 4 * curve->num_of_ctrl_pts,
                                        &curve->ctrl_pts))
        return rc;
    if (const KXX_CODE rc = mda_Realloc(0, curve, curve->knots,
                                        sizeof(double) * curve->num_of_knots, &curve->knots))
        return rc;
    *removed = t;
    return 0;
}
