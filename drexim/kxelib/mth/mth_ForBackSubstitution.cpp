#include <algorithm>

#include "kxelib/mth/mth_int.h"

// Solves with the factors of mth_LuDecomposeBanded; one decomposition serves every right-hand
// side. b is left holding y of L.y = b; x may be b (the fitters solve in place).
KXX_CODE mth_ForBackSubstitution(std::int32_t /*options*/, const double* band, std::int32_t n,
                                 std::int32_t m, double* b, double* x) {
    if (n < 1) return 0;
    const std::ptrdiff_t w = 2 * static_cast<std::ptrdiff_t>(m) + 1;
    // Element (i, j) of the factors, 0-based.
    const auto el = [band, w, m](std::int32_t i, std::int32_t j) {
        return band[i * w + m + (j - i)];
    };
    x[0] = b[0];
    for (std::int32_t i = 1; i < n; ++i) {
        double sum = 0.0;
        for (std::int32_t p = std::max(i - m, 0); p < i; ++p) sum += el(i, p) * x[p];
        x[i] = b[i] - sum;
    }
    if (b != x) std::copy_n(x, n, b);
    x[n - 1] = b[n - 1] / el(n - 1, n - 1);
    for (std::int32_t i = n - 2; i >= 0; --i) {
        double sum = 0.0;
        const std::int32_t pmax = std::min(i + m, n - 1);
        for (std::int32_t p = i + 1; p <= pmax; ++p) sum += el(i, p) * x[p];
        x[i] = (b[i] - sum) / el(i, i);
    }
    return 0;
}
