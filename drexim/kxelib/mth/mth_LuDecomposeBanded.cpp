#include <algorithm>

#include "kxelib/mth/mth_int.h"

namespace {

// One row k of Doolittle's elimination, addressed from its diagonal element d = &A(k, k): in band
// storage A(k - e, k + j) lies at d[j - 2m.e] and A(k + g, k - e) at d[2m.g - e]. `before` rows
// (at most m) lie above k and `after` (at most m) below it. Every sum of products starts at 0.0 and
// adds its terms in increasing column p (decreasing e), then is subtracted. False when U(k, k) is
// not above 1e-9 and there are rows below to divide by it.
//
// Neighbouring sums go side by side in the two lanes of a vector: the second sum of a pair has at
// most one term fewer, its first, which the first lane takes alone.
bool mth__LuRow(double* d, std::ptrdiff_t m, std::ptrdiff_t before, std::ptrdiff_t after) {
    using Pair = MthLanes<2>::type;
    const std::ptrdiff_t m2 = 2 * m;
    // U(k, k + j) = A(k, k + j) - sum of L(k, p).U(p, k + j), p = max(k + j - m, 0) to k - 1.
    std::ptrdiff_t j = 0;
    for (; j < after; j += 2) {
        std::ptrdiff_t e = std::min(m - j, before);
        Pair sum = {0.0, 0.0};
        if (e > std::min(m - j - 1, before)) {
            sum[0] += d[-e] * d[j - m2 * e];
            --e;
        }
        for (; e >= 1; --e) {
            const double* u = d + j - m2 * e;
            sum += (d[-e] - Pair{}) * Pair{u[0], u[1]};
        }
        d[j] -= sum[0];
        d[j + 1] -= sum[1];
    }
    if (j == after) {
        double sum = 0.0;
        for (std::ptrdiff_t e = std::min(m - j, before); e >= 1; --e) sum += d[-e] * d[j - m2 * e];
        d[j] -= sum;
    }
    if (after == 0) return true;
    const double pivot = d[0];
    if (!(std::fabs(pivot) > kMthBandPivotTol)) return false;
    // L(k + g, k) = (A(k + g, k) - sum of L(k + g, p).U(p, k), p = max(k + g - m, 0) to k - 1)
    // / U(k, k).
    const Pair pivots = pivot - Pair{};
    std::ptrdiff_t g = 1;
    for (; g < after; g += 2) {
        double* l0 = d + m2 * g;
        double* l1 = l0 + m2;
        std::ptrdiff_t e = std::min(m - g, before);
        Pair sum = {0.0, 0.0};
        if (e > std::min(m - g - 1, before)) {
            sum[0] += l0[-e] * d[-m2 * e];
            --e;
        }
        for (; e >= 1; --e) sum += Pair{l0[-e], l1[-e]} * (d[-m2 * e] - Pair{});
        const Pair l = (Pair{*l0, *l1} - sum) / pivots;
        *l0 = l[0];
        *l1 = l[1];
    }
    if (g == after) {
        double* l = d + m2 * g;
        double sum = 0.0;
        for (std::ptrdiff_t e = std::min(m - g, before); e >= 1; --e) sum += l[-e] * d[-m2 * e];
        *l = (*l - sum) / pivot;
    }
    return true;
}

// Rows from to to - 1, each with M rows above and below, for a constant M. The factors that the
// next row reads are carried over in registers as well as stored: each row waits for its
// neighbour's results, not for their trip through memory. near_l[g][e] holds L(k + g, k - e) and
// near_u[e][j] U(k - e, k + j); the arithmetic is mth__LuRow's, term for term.
template <int M>
bool mth__LuRowsCarried(double* d, std::ptrdiff_t w, std::int32_t from, std::int32_t to) {
    constexpr std::ptrdiff_t m2 = 2 * M;
    double near_l[M][M + 1];
    double near_u[M + 1][M];
    mth__Unrolled<0, M>([&](auto g) {
        mth__Unrolled<1, M + 1 - g>([&](auto e) { near_l[g][e] = d[m2 * g - e]; });
    });
    mth__Unrolled<1, M + 1>([&](auto e) {
        mth__Unrolled<0, M + 1 - e>([&](auto j) { near_u[e][j] = d[j - m2 * e]; });
    });
    for (std::int32_t k = from; k < to; ++k, d += w) {
        double u[M + 1];
        mth__Unrolled<0, M + 1>([&](auto j) {
            double sum = 0.0;
            mth__Unrolled<j, M>([&](auto q) {
                constexpr int e = M - q;  // M - j down to 1
                sum += near_l[0][e] * near_u[e][j];
            });
            u[j] = d[j] - sum;
            d[j] = u[j];
        });
        if (!(std::fabs(u[0]) > kMthBandPivotTol)) return false;
        double l[M + 1];
        mth__Unrolled<1, M + 1>([&](auto g) {
            double sum = 0.0;
            mth__Unrolled<g, M>([&](auto q) {
                constexpr int e = M - q;  // M - g down to 1
                sum += near_l[g][e] * near_u[e][0];
            });
            l[g] = (d[m2 * g] - sum) / u[0];
            d[m2 * g] = l[g];
        });
        // Move on to row k + 1.
        mth__Unrolled<0, M>([&](auto g) {
            mth__Unrolled<0, M - g>([&](auto q) {
                constexpr int e = M - g - q;  // M - g down to 1: the older entries first
                if constexpr (e == 1) {
                    near_l[g][e] = l[g + 1];
                } else {
                    near_l[g][e] = near_l[g + 1][e - 1];
                }
            });
        });
        mth__Unrolled<0, M>([&](auto q) {
            constexpr int e = M - q;  // M down to 1
            mth__Unrolled<0, M + 1 - e>([&](auto j) {
                if constexpr (e == 1) {
                    near_u[e][j] = u[j + 1];
                } else {
                    near_u[e][j] = near_u[e - 1][j + 1];
                }
            });
        });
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
    for (std::int32_t g = 1; g <= std::min(m, last); ++g) band[m + (w - 1) * g] /= band[m];
    const auto row = [band, last, m, w](std::int32_t k) {
        return mth__LuRow(band + k * w + m, m, std::min(k, m), std::min(last - k, m));
    };
    const std::int32_t head = std::min(m, n);         // rows with fewer than m rows above
    const std::int32_t tail = std::max(head, n - m);  // rows with fewer than m rows below
    std::int32_t k = 1;
    for (; k < head; ++k)
        if (!row(k)) return MTH_SINGULAREQS;
    if constexpr (M > 0) {
        if (k < tail && !mth__LuRowsCarried<M>(band + k * w + m, w, k, tail))
            return MTH_SINGULAREQS;
        k = std::max(k, tail);
    } else {
        for (double* d = band + k * w + m; k < tail; ++k, d += w)
            if (!mth__LuRow(d, m, m, m)) return MTH_SINGULAREQS;
    }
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
    return mth__ForBandwidth(m, [&](auto M) { return mth__LuRows<M>(band, n, m); });
}
