/*
 * Removes up to tries copies of the knot u from all control lines together and returns how many
 * went. Each pass solves new points inwards from both ends of the affected stretch into the
 * scratch array T, and tests whether the halves agree on every line. Only a pass that succeeds
 * everywhere is written to P, so a failed one leaves the lines at the previous state. Knots and
 * points are closed up once at the end; m and n come by value, so the stored counts have to be
 * lowered by the returned t outside.
 */
#include <algorithm>
#include <vector>

#include "kxelib/gdx/gdx_kernel_int.h"

// Knot removal after Tiller, on every control line of a direction at once: a copy goes only
// when the recomputed polygon of every line closes within the tolerance.
int gdx__RemoveKnotFromLines(double* U, int m, int p, double u, int r, int s, int tries, double D,
                             bool rational, double wlimit, int lines, int n, std::size_t stride,
                             double* P) {
    // More than p + 2 copies leave several functions without support, which this removal does
    // not handle: its polygon would start before the lines.
    if (s > p + 2) return 0;
    const int fout = (2 * r - s - p) / 2;
    int last = r - s, first = r - p;
    constexpr int kRoom = 2 * GDX_MAX_ORDER + 3;
    std::vector<double> T(static_cast<std::size_t>(lines) * kRoom * 4);
    const auto pt = [&](int l, int i) { return P + l * stride + 4 * static_cast<std::size_t>(i); };
    const auto tp = [&](int l, int i) { return &T[(static_cast<std::size_t>(l) * kRoom + i) * 4]; };
    double ai[kRoom], aj[kRoom];
    int t = 0;
    for (; t < tries; ++t) {
        // T holds each line's stretch shifted by off, so place 0 is the unchanged point just
        // before first.
        const int off = first - 1;
        // The coefficients depend on the knots alone: once for every line.
        for (int i = first, j = last; j - i >= t; ++i, --j) {
            ai[i - off] = (u - U[i]) / (U[i + p + 1 + t] - U[i]);
            if (j - i > t) aj[j - off] = (u - U[j - t]) / (U[j + p + 1] - U[j - t]);
        }
        bool all = true;
        for (int l = 0; l < lines && all; ++l) {
            double* T0 = tp(l, 0);
            std::copy_n(pt(l, off), 4, T0);
            std::copy_n(pt(l, last + 1), 4, tp(l, last + 1 - off));
            int i = first, j = last, ii = 1, jj = last - off;
            while (j - i > t) {
                const double a = ai[ii], b = aj[jj];
                for (int k = 0; k < 4; ++k) {
                    tp(l, ii)[k] = (pt(l, i)[k] - (1.0 - a) * tp(l, ii - 1)[k]) / a;
                    tp(l, jj)[k] = (pt(l, j)[k] - b * tp(l, jj + 1)[k]) / (1.0 - b);
                }
                ++i, ++ii, --j, --jj;
            }
            double d2 = 0.0;
            // No point is left between the halves, so their innermost points must coincide; they
            // are averaged to share the error. Otherwise one old point remains, which must be
            // reproduced by blending its new neighbours.
            if (j - i < t) {
                for (int k = 0; k < 4; ++k) {
                    const double e = tp(l, ii - 1)[k] - tp(l, jj + 1)[k];
                    d2 += e * e;
                }
                if (d2 <= D)
                    for (int k = 0; k < 4; ++k)
                        tp(l, ii - 1)[k] = tp(l, jj + 1)[k] =
                            0.5 * (tp(l, ii - 1)[k] + tp(l, jj + 1)[k]);
            } else {
                const double a = ai[ii];
                for (int k = 0; k < 4; ++k) {
                    const double e =
                        pt(l, i)[k] - (a * tp(l, ii + t + 1)[k] + (1.0 - a) * tp(l, ii - 1)[k]);
                    d2 += e * e;
                }
            }
            // D is a squared distance over all four coordinates, weight included.
            all = d2 <= D;
            if (all && rational) {
                double wmin = 1e25;
                for (int a = first, b = last; b - a > t; ++a, --b)
                    wmin = std::min({wmin, tp(l, a - off)[3], tp(l, b - off)[3]});
                all = wmin > wlimit;
            }
        }
        if (!all) break;
        for (int l = 0; l < lines; ++l)
            for (int a = first, b = last; b - a > t; ++a, --b) {
                std::copy_n(tp(l, a - off), 4, pt(l, a));
                std::copy_n(tp(l, b - off), 4, pt(l, b));
            }
        // Each removed copy widens the stretch by one point on both sides.
        --first, ++last;
    }
    if (t == 0) return 0;
    for (int k = r + 1; k <= m; ++k) U[k - t] = U[k];
    // The dropped points spread alternately around fout: with fout = 4 and t = 3, i0 becomes 5 and
    // j0 becomes 3, so points from 6 on move to 3 and 3, 4 and 5 disappear.
    int j0 = fout, i0 = fout;
    for (int k = 1; k < t; ++k) {
        if (k % 2 == 1)
            ++i0;
        else
            --j0;
    }
    for (int l = 0; l < lines; ++l)
        for (int k = i0 + 1, j = j0; k <= n; ++k, ++j) std::copy_n(pt(l, k), 4, pt(l, j));
    return t;
}
