/*
 * Packs a square matrix, stored by rows stride elements apart, into the row-by-row band layout
 * that the banded LU routines read. Each row takes 2 * half + 1 slots with its diagonal element in
 * the middle, so entry (i, c) lands in slot c - i + half of row i.
 */
#include <algorithm>

#include "kxelib/mth/mth_int.h"

// A half bandwidth below 1 is computed from the non-zero entries and written back. The band array
// is the caller's, to be released with free.
KXX_CODE mth_FullMatrixToBanded(std::int32_t /*options*/, const double* a, std::int32_t stride,
                                std::int32_t n, std::int32_t* m, double** band) {
    const auto at = [a, stride](std::int32_t r, std::int32_t c) {
        return a[static_cast<std::ptrdiff_t>(r) * stride + c];
    };
    std::int32_t half = *m;
    // A half bandwidth of 1 or more is taken as given: entries farther from the diagonal are not
    // copied.
    if (half < 1) {
        half = 0;
        for (std::int32_t i = 0; i < n; ++i) {
            std::int32_t first = n - 1;
            for (std::int32_t c = 0; c <= n - 2; ++c) {
                if (at(i, c) != 0.0) {
                    first = c;
                    break;
                }
            }
            std::int32_t last = first;
            for (std::int32_t c = n - 1; c > first; --c) {
                if (at(i, c) != 0.0) {
                    last = c;
                    break;
                }
            }
            // The wider side counts: in row 2 of 5 with non-zeros from column 1 to column 4, the
            // reaches are 2 and 1, so half becomes at least 2.
            half = std::max({half, last - i, i - first});
        }
        *m = half;
    }
    const std::size_t width = 2 * static_cast<std::size_t>(half) + 1;
    MthArray<double> packed =
        mth__Allocate<double>(static_cast<std::size_t>(std::max(n, 0)), width);
    if (!packed) return mth__Post(MTH_NOMEMORY, MPM_FATAL);
    double* out = packed.get();
    for (std::int32_t i = 0; i < n; ++i) {
        // Slots beyond the first or last column hold 0.0, which keeps all rows equally wide;
        // 64-bit columns keep i + half from overflowing.
        for (std::int64_t c = std::int64_t{i} - half; c <= std::int64_t{i} + half; ++c) {
            *out++ = (c < 0 || c > n - 1) ? 0.0 : at(i, static_cast<std::int32_t>(c));
        }
    }
    *band = packed.release();
    return 0;
}
