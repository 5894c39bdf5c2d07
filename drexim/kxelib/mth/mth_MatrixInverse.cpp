#include <algorithm>
#include <new>
#include <vector>

#include "kxelib/mth/mth_int.h"

namespace {

// Gauss-Jordan elimination with partial pivoting on the augmented rows [A | B], B starting as the
// identity and ending as the inverse. Whole rows are worked on: the entries left of the diagonal
// that this touches are never read again, and the rows stay contiguous for the vector unit; the
// pivot row is copied aside so that the row operations read it unaliased. N > 0 fixes the order
// at compile time for the small matrices of the geometry code. False when a column has no pivot
// above the zero tolerance.
template <int N>
bool mth__InverseKernel(std::int32_t n_rt, double* m, double* pivot_row) {
    const std::int32_t n = N > 0 ? N : n_rt;
    const std::size_t width = 2 * static_cast<std::size_t>(n);
    const auto row = [m, width](std::int32_t r) { return m + static_cast<std::size_t>(r) * width; };
    for (std::int32_t k = 0; k < n; ++k) {
        // The largest entry above the tolerance; the first of equal candidates wins.
        std::int32_t pivot = -1;
        double best = kMthZeroTol;
        for (std::int32_t r = k; r < n; ++r) {
            const double v = std::fabs(row(r)[k]);
            if (v > best) {
                best = v;
                pivot = r;
            }
        }
        if (pivot < 0) return false;
        double* rk = row(k);
        if (pivot != k) std::swap_ranges(rk, rk + width, row(pivot));
        const double p = rk[k];
        for (std::size_t c = 0; c < width; ++c) pivot_row[c] = rk[c] = rk[c] / p;
        // Rows whose entry is within the tolerance are left as they are.
        for (std::int32_t r = k + 1; r < n; ++r) {
            double* rr = row(r);
            const double f = rr[k];
            if (!(std::fabs(f) > kMthZeroTol)) continue;
            for (std::size_t c = 0; c < width; ++c) rr[c] -= f * pivot_row[c];
        }
    }
    for (std::int32_t k = n - 1; k >= 1; --k) {
        std::copy_n(row(k) + n, n, pivot_row);
        for (std::int32_t r = 0; r < k; ++r) {
            double* rr = row(r);
            const double f = rr[k];
            for (std::int32_t c = 0; c < n; ++c) rr[n + c] -= f * pivot_row[c];
        }
    }
    return true;
}

// Fills the augmented rows of `in` beside the identity.
void mth__Augment(std::int32_t n, const double* in, double* m) {
    for (std::int32_t r = 0; r < n; ++r) {
        double* mr = m + 2 * static_cast<std::size_t>(r) * n;
        std::copy_n(in + static_cast<std::size_t>(r) * n, n, mr);
        std::fill_n(mr + n, n, 0.0);
        mr[n + r] = 1.0;
    }
}

void mth__TakeInverse(std::int32_t n, const double* m, double* out) {
    for (std::int32_t r = 0; r < n; ++r) {
        std::copy_n(m + (2 * static_cast<std::size_t>(r) + 1) * n, n,
                    out + static_cast<std::size_t>(r) * n);
    }
}

template <int N>
bool mth__InverseFixed(const double* in, double* out) {
    double m[N * 2 * N];
    double pivot_row[2 * N];
    mth__Augment(N, in, m);
    if (!mth__InverseKernel<N>(N, m, pivot_row)) return false;
    mth__TakeInverse(N, m, out);
    return true;
}

}  // namespace

// Works on a copy, so out may be in.
KXX_CODE mth_MatrixInverse(std::int32_t /*options*/, std::int32_t n, const double* in,
                           double* out) {
    if (n < 1) return mth__Post(MTH_INVALID_RANGE, MPM_ERROR);
    bool regular = false;
    switch (n) {
        case 2:
            regular = mth__InverseFixed<2>(in, out);
            break;
        case 3:
            regular = mth__InverseFixed<3>(in, out);
            break;
        case 4:
            regular = mth__InverseFixed<4>(in, out);
            break;
        default: {
            // The augmented rows, then room for the pivot row.
            std::vector<double> m;
            bool allocated = true;
            try {
                m.resize(2 * static_cast<std::size_t>(n) * (static_cast<std::size_t>(n) + 1));
            } catch (const std::bad_alloc&) {
                allocated = false;
            }
            if (!allocated) return mth__Post(MTH_NOMEMORY, MPM_ERROR);
            mth__Augment(n, in, m.data());
            double* pivot_row = m.data() + 2 * static_cast<std::size_t>(n) * n;
            regular = mth__InverseKernel<0>(n, m.data(), pivot_row);
            if (regular) mth__TakeInverse(n, m.data(), out);
        }
    }
    if (!regular) return mth__Post(MTH_SINGULAR_MATRIX, MPM_ERROR);
    return 0;
}
