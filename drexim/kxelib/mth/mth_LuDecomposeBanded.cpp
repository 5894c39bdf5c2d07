#include <algorithm>

#include "kxelib/mth/mth_int.h"

// Doolittle elimination without pivoting, in place: L (unit diagonal, not stored) left of the
// diagonal, U on and right of it. Each pivot is tested against 1e-9 before it divides; on
// MTH_SINGULAREQS the array holds a partial decomposition, which the curve fitters recover from.
//
// Each sum of products starts at 0.0 and adds its terms in increasing p before it is subtracted.
// The sums of one row are accumulated side by side, a block of columns at a time, which keeps
// that order while the inner loops run over neighbouring band entries.
KXX_CODE mth_LuDecomposeBanded(std::int32_t /*options*/, double* band, std::int32_t n,
                               std::int32_t m) {
    if (n <= 1 || m <= 0) return 0;
    const std::ptrdiff_t w = 2 * static_cast<std::ptrdiff_t>(m) + 1;
    // Element (i, j), 1-based as in the elimination below.
    const auto el = [band, w, m](std::int32_t i, std::int32_t j) -> double& {
        return band[(i - 1) * w + m + (j - i)];
    };
    constexpr std::int32_t kBlock = 16;
    double sums[kBlock];
    if (!(std::fabs(el(1, 1)) > kMthBandPivotTol)) return MTH_SINGULAREQS;
    for (std::int32_t i = 2; i <= m + 1; ++i) el(i, 1) /= el(1, 1);
    for (std::int32_t k = 2; k <= n; ++k) {
        const std::int32_t jmax = std::min(k + m, n);
        const std::int32_t pmin = std::max(k - m, 1);
        // U(k, j) = A(k, j) - sum of L(k, p).U(p, j) over p = max(j - m, 1) to k - 1.
        for (std::int32_t j0 = k; j0 <= jmax; j0 += kBlock) {
            const std::int32_t j1 = std::min(j0 + kBlock - 1, jmax);
            std::fill_n(sums, j1 - j0 + 1, 0.0);
            for (std::int32_t p = pmin; p <= k - 1; ++p) {
                const double l = el(k, p);
                const double* u = &el(p, j0);
                const std::int32_t last = std::min(p + m, j1);  // U(p, j) lies in the band
                for (std::int32_t j = j0; j <= last; ++j) sums[j - j0] += l * u[j - j0];
            }
            for (std::int32_t j = j0; j <= j1; ++j) el(k, j) -= sums[j - j0];
        }
        if (k == n) break;
        // L(i, k) = (A(i, k) - sum of L(i, p).U(p, k) over p = max(i - m, 1) to k - 1) / U(k, k).
        const double pivot = el(k, k);
        if (!(std::fabs(pivot) > kMthBandPivotTol)) return MTH_SINGULAREQS;
        for (std::int32_t i0 = k + 1; i0 <= jmax; i0 += kBlock) {
            const std::int32_t i1 = std::min(i0 + kBlock - 1, jmax);
            std::fill_n(sums, i1 - i0 + 1, 0.0);
            for (std::int32_t p = std::max(i0 - m, 1); p <= k - 1; ++p) {
                const double u = el(p, k);
                const std::int32_t last = std::min(p + m, i1);  // L(i, p) lies in the band
                for (std::int32_t i = i0; i <= last; ++i) sums[i - i0] += el(i, p) * u;
            }
            for (std::int32_t i = i0; i <= i1; ++i) el(i, k) = (el(i, k) - sums[i - i0]) / pivot;
        }
    }
    if (!(std::fabs(el(n, n)) > kMthBandPivotTol)) return MTH_SINGULAREQS;
    return 0;
}
