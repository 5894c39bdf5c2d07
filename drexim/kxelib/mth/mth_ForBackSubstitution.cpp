#include <algorithm>

#include "kxelib/mth/mth_int.h"

namespace {

// y(i) = b(i) - sum of L(i, i - e).y(i - e) over e = `before` down to 1, the row addressed from its
// diagonal element d; y is built in x.
inline void mth__ForwardRow(const double* d, std::int32_t before, const double* b, double* x,
                            std::ptrdiff_t i) {
    double sum = 0.0;
    for (std::ptrdiff_t e = before; e >= 1; --e) sum += d[-e] * x[i - e];
    x[i] = b[i] - sum;
}

// x(i) = (y(i) - sum of U(i, i + e).x(i + e) over e = 1 to `after`) / U(i, i).
inline void mth__BackRow(const double* d, std::int32_t after, const double* y, double* x,
                         std::ptrdiff_t i) {
    double sum = 0.0;
    for (std::ptrdiff_t e = 1; e <= after; ++e) sum += d[e] * x[i + e];
    x[i] = (y[i] - sum) / d[0];
}

// The rows with M rows before them (forward: above; back: below), with the last M unknowns held in
// registers: each row then waits for its neighbour's result, not for that result's trip through
// memory.
template <int M>
void mth__ForwardRows(const double* d, std::ptrdiff_t w, const double* b, double* x,
                      std::ptrdiff_t from, std::ptrdiff_t to) {
    double recent[M];  // recent[e - 1] = y(i - e)
    mth__Unrolled<0, M>([&](auto e) { recent[e] = x[from - 1 - e]; });
    for (std::ptrdiff_t i = from; i < to; ++i, d += w) {
        double sum = 0.0;
        mth__Unrolled<0, M>([&](auto q) { sum += d[q - M] * recent[M - 1 - q]; });
        const double y = b[i] - sum;
        x[i] = y;
        mth__Unrolled<1, M>([&](auto q) { recent[M - q] = recent[M - 1 - q]; });
        recent[0] = y;
    }
}

template <int M>
void mth__BackRows(const double* d, std::ptrdiff_t w, const double* y, double* x,
                   std::ptrdiff_t from, std::ptrdiff_t to) {
    double recent[M];  // recent[e - 1] = x(i + e)
    mth__Unrolled<0, M>([&](auto e) { recent[e] = x[from + 1 + e]; });
    for (std::ptrdiff_t i = from; i > to; --i, d -= w) {
        double sum = 0.0;
        mth__Unrolled<0, M>([&](auto q) { sum += d[q + 1] * recent[q]; });
        const double xi = (y[i] - sum) / d[0];
        x[i] = xi;
        mth__Unrolled<1, M>([&](auto q) { recent[M - q] = recent[M - 1 - q]; });
        recent[0] = xi;
    }
}

// Both substitutions with the half bandwidth M (0: m, the rows one by one).
template <int M>
void mth__Substitute(const double* band, std::int32_t n, std::int32_t m, double* b, double* x) {
    const std::ptrdiff_t w = 2 * static_cast<std::ptrdiff_t>(m) + 1;
    const double* diagonal = band + m;
    const std::int32_t head = M > 0 ? std::min(m, n) : n;  // the rows taken one by one
    x[0] = b[0];
    std::int32_t i = 1;
    for (; i < head; ++i) mth__ForwardRow(diagonal + i * w, std::min(i, m), b, x, i);
    if constexpr (M > 0) {
        if (i < n) mth__ForwardRows<M>(diagonal + i * w, w, b, x, i, n);
    }
    if (b != x) std::copy_n(x, n, b);
    x[n - 1] = b[n - 1] / diagonal[(n - 1) * w];
    const std::int32_t full = M > 0 ? n - 1 - m : -1;  // the last row with m rows below
    for (i = n - 2; i >= 0 && i > full; --i)
        mth__BackRow(diagonal + i * w, std::min(n - 1 - i, m), b, x, i);
    if constexpr (M > 0) {
        if (i >= 0) mth__BackRows<M>(diagonal + i * w, w, b, x, i, -1);
    }
}

}  // namespace

// Solves with the factors of mth_LuDecomposeBanded; one decomposition serves every right-hand
// side. b is left holding y of L.y = b; x may be b (the fitters solve in place): each y(i) and x(i)
// is written only after the value it replaces has been read. Every sum of products starts at 0.0
// and adds its terms in increasing column.
KXX_CODE mth_ForBackSubstitution(std::int32_t /*options*/, const double* band, std::int32_t n,
                                 std::int32_t m, double* b, double* x) {
    if (n < 1) return 0;
    mth__ForBandwidth(m, [&](auto M) { mth__Substitute<M>(band, n, m, b, x); });
    return 0;
}
