/*
 * Rewrites a NURBS curve one degree higher with its shape unchanged. New knots are built first,
 * then the control points from the old arrays, and the curve's arrays and degree are replaced
 * last. A line from 0 to 2 on knots 0 0 1 1 becomes points 0, 1, 2 on knots 0 0 0 1 1 1.
 */
#include <vector>

#include "kxelib/gdx/gdx_kernel_int.h"

// Raises p to p + 1 on a clamped curve; every new point from the curve's blossom.
namespace {
KXX_CODE ElevateCurveDegreeBody(int /*options*/, gdx_nurb_curve* curve) {
    const int p = curve->degree, n = curve->num_of_ctrl_pts - 1, m = curve->num_of_knots - 1;
    if (p >= GDX_MAX_DEG) return mpm__SetError(0, GDX_MAXDEGEXCEEDED, MPM_ERROR, GDX_MAX_DEG);
    const double* U = curve->knots;
    const double* P = curve->ctrl_pts;

    std::vector<double> Ue;
    Ue.insert(Ue.end(), p + 2, U[0]);
    int d = 0;
    for (int i = p + 1; i < m - p; ++i) {
        if (U[i] != U[i - 1]) {
            // d counts the distinct interior knots, each of which gains one copy. Degree 2 on 0 0
            // 0 1 2 2 2 has n = 3 and d = 1, giving ten new knots and 3 + 1 + 2 = 6 points.
            ++d;
            int j = i;
            while (j < m - p && U[j] == U[i]) ++j;
            Ue.insert(Ue.end(), j - i + 1, U[i]);
        }
    }
    Ue.insert(Ue.end(), p + 2, U[m]);
    const int count = n + d + 2;
    std::vector<double> Q(4 * count);
    for (int c = 0; c < 4; ++c) {
        Q[c] = P[c];
        Q[4 * (count - 1) + c] = P[4 * n + c];
    }
    // The new knots never decrease, so the search resumes from the last span. The half-open test
    // picks only spans of positive length.
    int k = 0;
    for (int i = 1; i < count - 1; ++i) {
        for (int j = k; j < m; ++j) {
            if (U[j] <= Ue[i] && Ue[i] < U[j + 1]) {
                k = j;
                break;
            }
        }
        double A[GDX_MAX_ORDER][4], B[GDX_MAX_ORDER][4];
        for (int q = 0; q <= p; ++q)
            for (int c = 0; c < 4; ++c) A[q][c] = B[q][c] = P[4 * (k - p + q) + c];
        // A takes the knots after Ue[i + 1], while B gathers the sum of the p + 1 blossoms that
        // each leave out one knot of Ue[i + 1 .. i + p + 1].
        for (int r = p; r >= 1; --r) {
            const double t1 = Ue[i + r + 1], t0 = Ue[i + r];
            // q runs downwards because each step needs the entry below it from the previous level.
            for (int q = p; q >= p - r + 1; --q) {
                const int j = k - (p - q);
                const double den = U[j + r] - U[j];
                for (int c = 0; c < 4; ++c) {
                    A[q][c] = ((t1 - U[j]) * A[q][c] + (U[j + r] - t1) * A[q - 1][c]) / den;
                    B[q][c] =
                        ((t0 - U[j]) * B[q][c] + (U[j + r] - t0) * B[q - 1][c]) / den + A[q][c];
                }
            }
        }
        for (int c = 0; c < 4; ++c) Q[4 * i + c] = B[p][c] / (p + 1);
    }
    // Restores the common weight exactly, free of rounding from the averaging.
    if (!curve->rational)
        for (int i = 0; i < count; ++i) Q[4 * i + 3] = P[3];
    if (const KXX_CODE rc =
            gdx__SetNurbArrays(curve, static_cast<int>(Ue.size()), Ue.data(), count, Q.data()))
        return rc;
    // The degree changes only after the arrays were accepted, so the two stay consistent on
    // failure.
    curve->degree = p + 1;
    curve->order = p + 2;
    return 0;
}
}  // namespace

KXX_CODE gdx_ElevateCurveDegree(int options, gdx_nurb_curve* curve) {
    return mpm__NoMemoryGuard(GDX_NOMEMORY, [&] { return ElevateCurveDegreeBody(options, curve); });
}
