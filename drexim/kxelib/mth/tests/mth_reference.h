#pragma once
// The inverse and the band decomposition and solve written the obvious way, step for step as the
// library defines them: the tests hold the library to their results bit for bit, and the
// benchmark times them as the plain loops.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <span>
#include <utility>

namespace mth_reference {

// Equal to the last bit, the sign of a zero and the payload of a NaN included.
inline bool SameBits(std::span<const double> a, std::span<const double> b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size_bytes()) == 0;
}

// Gauss-Jordan on copies A and B = I: the pivot is the largest entry above 1e-13 in its column
// (the first of equals), the pivot row is divided by it (A from the last column down to the pivot),
// the rows below with an entry above 1e-13 are eliminated (B, then A from the last column down),
// and the back substitution works on B alone. False for a singular matrix.
template <int N>
bool InverseOfOrder(const double* in, double* out) {
    constexpr int n = N;
    double a[n][n], b[n][n];
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            a[r][c] = in[r * n + c];
            b[r][c] = r == c ? 1.0 : 0.0;
        }
    for (int k = 0; k < n; ++k) {
        int p = -1;
        double best = 1e-13;
        for (int r = k; r < n; ++r)
            if (std::fabs(a[r][k]) > best) {
                best = std::fabs(a[r][k]);
                p = r;
            }
        if (p < 0) return false;
        if (p != k)
            for (int c = 0; c < n; ++c) {
                std::swap(a[k][c], a[p][c]);
                std::swap(b[k][c], b[p][c]);
            }
        for (int c = 0; c < n; ++c) b[k][c] /= a[k][k];
        for (int c = n - 1; c >= k; --c) a[k][c] /= a[k][k];
        for (int r = k + 1; r < n; ++r) {
            if (!(std::fabs(a[r][k]) > 1e-13)) continue;
            for (int c = 0; c < n; ++c) b[r][c] -= a[r][k] * b[k][c];
            for (int c = n - 1; c >= k; --c) a[r][c] -= a[r][k] * a[k][c];
        }
    }
    for (int k = n - 1; k >= 1; --k)
        for (int r = 0; r < k; ++r)
            for (int c = 0; c < n; ++c) b[r][c] -= a[r][k] * b[k][c];
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) out[r * n + c] = b[r][c];
    return true;
}

// The same for the orders 1 to 6; false for the others.
inline bool Inverse(int n, const double* in, double* out) {
    switch (n) {
        case 1:
            return InverseOfOrder<1>(in, out);
        case 2:
            return InverseOfOrder<2>(in, out);
        case 3:
            return InverseOfOrder<3>(in, out);
        case 4:
            return InverseOfOrder<4>(in, out);
        case 5:
            return InverseOfOrder<5>(in, out);
        case 6:
            return InverseOfOrder<6>(in, out);
        default:
            return false;
    }
}

// Element (i, j) of a band array of half bandwidth m, 0-based.
inline double& BandAt(double* band, int m, int i, int j) {
    return band[static_cast<std::size_t>(i) * (2 * m + 1) + m + (j - i)];
}

// Doolittle's decomposition without pivoting, in the order of its definition: row 0's column of L,
// then for each row its U part and the column of L below it. Every sum of products starts at 0.0,
// adds its terms in increasing p and is then subtracted; each pivot is tested against 1e-9 before
// it divides, and the last one at the end. False when a pivot is too small.
inline bool BandLu(double* band, int n, int m) {
    auto at = [&](int i, int j) -> double& { return BandAt(band, m, i, j); };
    if (n <= 1 || m <= 0) return true;
    if (!(std::fabs(at(0, 0)) > 1e-9)) return false;
    for (int i = 1; i <= m; ++i) at(i, 0) /= at(0, 0);
    for (int k = 1; k < n; ++k) {
        const int jmax = std::min(k + m, n - 1);
        for (int j = k; j <= jmax; ++j) {
            double s = 0.0;
            for (int p = std::max(j - m, 0); p < k; ++p) s += at(k, p) * at(p, j);
            at(k, j) -= s;
        }
        if (k == n - 1) break;
        for (int i = k + 1; i <= jmax; ++i) {
            if (!(std::fabs(at(k, k)) > 1e-9)) return false;
            double s = 0.0;
            for (int p = std::max(i - m, 0); p < k; ++p) s += at(i, p) * at(p, k);
            at(i, k) = (at(i, k) - s) / at(k, k);
        }
    }
    return std::fabs(at(n - 1, n - 1)) > 1e-9;
}

// Forward substitution into x, y copied back into b, then the back substitution.
inline void BandSolve(double* band, int n, int m, double* b, double* x) {
    auto at = [&](int i, int j) -> double& { return BandAt(band, m, i, j); };
    x[0] = b[0];
    for (int i = 1; i < n; ++i) {
        double s = 0.0;
        for (int p = std::max(i - m, 0); p < i; ++p) s += at(i, p) * x[p];
        x[i] = b[i] - s;
    }
    for (int i = 0; i < n; ++i) b[i] = x[i];
    x[n - 1] = b[n - 1] / at(n - 1, n - 1);
    for (int i = n - 2; i >= 0; --i) {
        double s = 0.0;
        for (int p = i + 1; p <= std::min(i + m, n - 1); ++p) s += at(i, p) * x[p];
        x[i] = (b[i] - s) / at(i, i);
    }
}

}  // namespace mth_reference
