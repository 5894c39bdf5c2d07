/*
 * Multiplies row-major matrices, A of m x n by B of n x p, into C of m x p. The entry function
 * picks a kernel instance by shape, and the kernel either builds a whole row of C at once or forms
 * one element at a time.
 */
#include "kxelib/mth/mth_int.h"

namespace {

// C = A.B; each element sums its products in increasing index order. The loop bounds are constants
// for the small fixed shapes of the geometry code, so these unroll.
template <int M, int N, int P>
void mth__ProductKernel(std::int32_t m_rt, std::int32_t n_rt, std::int32_t p_rt, const double* a,
                        const double* b, double* c) {
    // A positive template argument replaces the run-time size; 0 falls back to the argument passed
    // in.
    const std::int32_t m = M > 0 ? M : m_rt;
    const std::int32_t n = N > 0 ? N : n_rt;
    const std::int32_t p = P > 0 ? P : p_rt;
    constexpr int kRow = P > 0 ? P : 1;
    for (std::int32_t i = 0; i < m; ++i) {
        const double* ai = a + static_cast<std::size_t>(i) * n;
        double* ci = c + static_cast<std::size_t>(i) * p;
        if constexpr (P > 0) {
            // The row is gathered locally and stored only once complete, so c may be a itself, but
            // not b, whose rows are read again for the next i.
            double row[kRow] = {};
            for (std::int32_t k = 0; k < n; ++k) {
                const double aik = ai[k];
                const double* bk = b + static_cast<std::size_t>(k) * p;
                for (std::int32_t j = 0; j < p; ++j) row[j] += aik * bk[j];
            }
            for (std::int32_t j = 0; j < p; ++j) ci[j] = row[j];
        } else {
            for (std::int32_t j = 0; j < p; ++j) {
                double sum = 0.0;
                for (std::int32_t k = 0; k < n; ++k)
                    sum += ai[k] * b[static_cast<std::size_t>(k) * p + j];
                // Stored while row i of A is still needed for the next j, so here c must overlap
                // neither input.
                ci[j] = sum;
            }
        }
    }
}

}  // namespace

KXX_CODE mth_MatrixProduct(std::int32_t /*options*/, std::int32_t m, std::int32_t n, std::int32_t p,
                           const double* a, const double* b, double* c) {
    if (m == 4 && n == 4 && p == 4) {
        mth__ProductKernel<4, 4, 4>(m, n, p, a, b, c);
    } else if (m == 3 && n == 3 && p == 3) {
        mth__ProductKernel<3, 3, 3>(m, n, p, a, b, c);
    } else {
        mth__ProductKernel<0, 0, 0>(m, n, p, a, b, c);
    }
    return 0;
}
