#include <algorithm>
#include <new>
#include <utility>
#include <vector>

#include "kxelib/mth/mth_int.h"

namespace {

// Gauss-Jordan elimination with partial pivoting on the augmented rows [A | B], B starting as the
// identity and ending as the inverse. Whole rows are worked on: the entries left of the diagonal
// that this touches are never read again, and the rows stay contiguous for the vector unit; the
// pivot row is copied aside so that the row operations read it unaliased. False when a column has
// no pivot above the zero tolerance.
bool mth__InverseKernel(std::int32_t n, double* m, double* pivot_row) {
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

// The same elimination for the orders of the geometry code (2 to 4). Each row of A and of B is held
// in vectors of W doubles indexed by constants, so that the whole matrix stays in registers and a
// row exchange is a renaming. Only the vectors that hold columns read again are computed: those
// right of the pivot in A, all of B. Lanes beyond the order are padding and are never read back.
template <int N, int W>
[[gnu::always_inline]] inline bool mth__InverseSmall(const double* in, double* out) {
    using Row = typename MthLanes<W>::type;
    constexpr int kVectors = (N + W - 1) / W;
    Row a[N][kVectors];
    Row b[N][kVectors];
    // Element c of row r of `in`, 0.0 past the order.
    const auto at = [in](int r, int c) { return c < N ? in[r * N + c] : 0.0; };
    mth__Unrolled<0, N>([&](auto r) {
        mth__Unrolled<0, kVectors>([&](auto v) {
            constexpr int c = v * W;
            if constexpr (W == 2) {
                a[r][v] = Row{at(r, c), at(r, c + 1)};
                b[r][v] = Row{c == r ? 1.0 : 0.0, c + 1 == r ? 1.0 : 0.0};
            } else {
                a[r][v] = Row{at(r, c), at(r, c + 1), at(r, c + 2), at(r, c + 3)};
                b[r][v] = Row{c == r ? 1.0 : 0.0, c + 1 == r ? 1.0 : 0.0, c + 2 == r ? 1.0 : 0.0,
                              c + 3 == r ? 1.0 : 0.0};
            }
        });
    });
    const auto column = [&](auto k) {
        constexpr int kv = k / W;
        constexpr int kl = k % W;
        constexpr int right = (k + 1) / W;  // first vector that holds a column right of k
        // The largest entry above the tolerance; the first of equal candidates wins.
        int pivot = -1;
        double best = kMthZeroTol;
        mth__Unrolled<k, N>([&](auto r) {
            const double v = std::fabs(a[r][kv][kl]);
            if (v > best) {
                best = v;
                pivot = r;
            }
        });
        if (pivot < 0) return false;
        mth__Unrolled<k + 1, N>([&](auto r) {
            if (pivot == r) {
                mth__Unrolled<0, kVectors>([&](auto v) {
                    std::swap(a[k][v], a[r][v]);
                    std::swap(b[k][v], b[r][v]);
                });
            }
        });
        const double p = a[k][kv][kl];
        const Row pp = p - Row{};  // every lane p, bit for bit
        if constexpr (k + 1 < N) mth__Unrolled<right, kVectors>([&](auto v) { a[k][v] /= pp; });
        mth__Unrolled<0, kVectors>([&](auto v) { b[k][v] /= pp; });
        // Rows whose entry is within the tolerance are left as they are: the difference is
        // computed for every row and kept by a mask, so that no branch splits the registers.
        mth__Unrolled<k + 1, N>([&](auto r) {
            const Row ff = a[r][kv][kl] - Row{};
            const auto eliminate = (ff < -kMthZeroTol) | (ff > kMthZeroTol);
            mth__Unrolled<0, kVectors>(
                [&](auto v) { b[r][v] = eliminate ? b[r][v] - ff * b[k][v] : b[r][v]; });
            mth__Unrolled<right, kVectors>(
                [&](auto v) { a[r][v] = eliminate ? a[r][v] - ff * a[k][v] : a[r][v]; });
        });
        return true;
    };
    const bool regular = [&]<int... K>(std::integer_sequence<int, K...>) {
        return (column(std::integral_constant<int, K>{}) && ...);
    }
    (std::make_integer_sequence<int, N>{});
    if (!regular) return false;
    mth__Unrolled<1, N>([&](auto step) {
        constexpr int k = N - step;  // N - 1 down to 1
        mth__Unrolled<0, k>([&](auto r) {
            const Row ff = a[r][k / W][k % W] - Row{};
            mth__Unrolled<0, kVectors>([&](auto v) { b[r][v] -= ff * b[k][v]; });
        });
    });
    mth__Unrolled<0, N>([&](auto r) {
        mth__Unrolled<0, kVectors>([&](auto v) {
            constexpr int first = v * W;
            mth__Unrolled<first, std::min(first + W, N)>(
                [&](auto c) { out[r * N + c] = b[r][v][c - first]; });
        });
    });
    return true;
}

#if defined(__GNUC__) && defined(__x86_64__)
#define MTH_AVX_ROWS 1
// Order 4 with each row in one 256-bit register, where the processor has them.
[[gnu::target("avx")]] bool mth__Inverse4Avx(const double* in, double* out) {
    return mth__InverseSmall<4, 4>(in, out);
}

bool mth__HasAvx() {
    __builtin_cpu_init();  // may run before the run-time library's own start-up
    return __builtin_cpu_supports("avx") != 0;
}
#endif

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

template <int N, int W>
[[gnu::noinline]] bool mth__InverseFixed(const double* in, double* out) {
    return mth__InverseSmall<N, W>(in, out);
}

// Any order, with the augmented rows on the heap: 0, MTH_NOMEMORY or MTH_SINGULAR_MATRIX.
[[gnu::noinline]] KXX_CODE mth__InverseGeneral(std::int32_t n, const double* in, double* out) {
    // The augmented rows, then room for the pivot row.
    std::vector<double> m;
    try {
        m.resize(2 * static_cast<std::size_t>(n) * (static_cast<std::size_t>(n) + 1));
    } catch (const std::bad_alloc&) {
        return MTH_NOMEMORY;
    }
    mth__Augment(n, in, m.data());
    double* pivot_row = m.data() + 2 * static_cast<std::size_t>(n) * n;
    if (!mth__InverseKernel(n, m.data(), pivot_row)) return MTH_SINGULAR_MATRIX;
    mth__TakeInverse(n, m.data(), out);
    return 0;
}

}  // namespace

#ifdef MTH_AVX_ROWS
bool mth__UseAvx = mth__HasAvx();
#else
bool mth__UseAvx = false;
#endif

// Works on a copy, so out may be in. Each order has its own function, so that the frame of this
// one stays small.
KXX_CODE mth_MatrixInverse(std::int32_t /*options*/, std::int32_t n, const double* in,
                           double* out) {
    if (n < 1) return mth__Post(MTH_INVALID_RANGE, MPM_ERROR);
    KXX_CODE code = MTH_SINGULAR_MATRIX;
    switch (n) {
        case 2:
            if (mth__InverseFixed<2, 2>(in, out)) code = 0;
            break;
        case 3:
            if (mth__InverseFixed<3, 2>(in, out)) code = 0;
            break;
        case 4:
#ifdef MTH_AVX_ROWS
            if (mth__UseAvx) {
                if (mth__Inverse4Avx(in, out)) code = 0;
                break;
            }
#endif
            if (mth__InverseFixed<4, 2>(in, out)) code = 0;
            break;
        default:
            code = mth__InverseGeneral(n, in, out);
    }
    if (code != 0) return mth__Post(code, MPM_ERROR);
    return 0;
}

#undef MTH_AVX_ROWS
