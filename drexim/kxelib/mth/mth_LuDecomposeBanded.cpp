#include <algorithm>

#include "kxelib/mth/mth_int.h"

namespace {

// One row k of Doolittle's elimination, addressed from its diagonal element d = &A(k, k): in band
// storage A(k - e, k + j) lies at d[j - 2m.e] and A(k + g, k - e) at d[2m.g - e]. `before` rows
// (at most m) lie above k and `after` (at most m) below it. Every sum of products starts at 0.0 and
// adds its terms in increasing column p (decreasing e), then is subtracted. False when U(k, k) is
// not above 1e-9 and there are rows below to divide by it.
//
// M > 0 fixes the half bandwidth, so that every offset is a constant and the loops of a row in the
// middle of the band unroll; M = 0 takes it from m.
template <int M>
bool mth__LuRow(double* d, std::int32_t m_rt, std::int32_t before, std::int32_t after) {
    const std::ptrdiff_t m = M > 0 ? M : m_rt;
    const std::ptrdiff_t m2 = 2 * m;
    // U(k, k + j) = A(k, k + j) - sum of L(k, p).U(p, k + j), p = max(k + j - m, 0) to k - 1.
    for (std::ptrdiff_t j = 0; j <= after; ++j) {
        double sum = 0.0;
        for (std::ptrdiff_t e = std::min<std::ptrdiff_t>(m - j, before); e >= 1; --e)
            sum += d[-e] * d[j - m2 * e];
        d[j] -= sum;
    }
    if (after == 0) return true;
    const double pivot = d[0];
    if (!(std::fabs(pivot) > kMthBandPivotTol)) return false;
    // L(k + g, k) = (A(k + g, k) - sum of L(k + g, p).U(p, k), p = max(k + g - m, 0) to k - 1)
    // / U(k, k).
    for (std::ptrdiff_t g = 1; g <= after; ++g) {
        double* l = d + m2 * g;
        double sum = 0.0;
        for (std::ptrdiff_t e = std::min<std::ptrdiff_t>(m - g, before); e >= 1; --e)
            sum += l[-e] * d[-m2 * e];
        *l = (*l - sum) / pivot;
    }
    return true;
}

// Rows 0 to n - 1 with the half bandwidth M (0: m). Row 0 only divides its column of L; the rows
// that the band's ends cut short take their bounds from k.
template <int M>
KXX_CODE mth__LuRows(double* band, std::int32_t n, std::int32_t m) {
    const std::ptrdiff_t w = 2 * static_cast<std::ptrdiff_t>(m) + 1;
    const std::int32_t last = n - 1;
    if (!(std::fabs(band[m]) > kMthBandPivotTol)) return MTH_SINGULAREQS;
    for (std::int32_t g = 1; g <= std::min(m, last); ++g) band[m + 2 * m * g] /= band[m];
    const auto row = [band, last, m, w](std::int32_t k) {
        return mth__LuRow<0>(band + k * w + m, m, std::min(k, m), std::min(last - k, m));
    };
    const std::int32_t head = std::min(m, n);         // rows with fewer than m rows above
    const std::int32_t tail = std::max(head, n - m);  // rows with fewer than m rows below
    std::int32_t k = 1;
    for (; k < head; ++k)
        if (!row(k)) return MTH_SINGULAREQS;
    double* d = band + k * w + m;
    for (; k < tail; ++k, d += w)
        if (!mth__LuRow<M>(d, m, m, m)) return MTH_SINGULAREQS;
    for (; k < n; ++k)
        if (!row(k)) return MTH_SINGULAREQS;
    if (!(std::fabs(band[last * w + m]) > kMthBandPivotTol)) return MTH_SINGULAREQS;
    return 0;
}

}  // namespace

// Doolittle elimination without pivoting, in place: L (unit diagonal, not stored) left of the
// diagonal, U on and right of it. Each pivot is tested against 1e-9 before it divides; on
// MTH_SINGULAREQS the array holds a partial decomposition, which the curve fitters recover from.
// Row k is completed before row k + 1 is started: its U part, then the column of L below U(k, k).
KXX_CODE mth_LuDecomposeBanded(std::int32_t /*options*/, double* band, std::int32_t n,
                               std::int32_t m) {
    if (n <= 1 || m <= 0) return 0;
    // The bandwidths of the curve and surface fitters get rows with constant offsets.
    switch (m) {
        case 1:
            return mth__LuRows<1>(band, n, m);
        case 2:
            return mth__LuRows<2>(band, n, m);
        case 3:
            return mth__LuRows<3>(band, n, m);
        case 4:
            return mth__LuRows<4>(band, n, m);
        default:
            return mth__LuRows<0>(band, n, m);
    }
}
