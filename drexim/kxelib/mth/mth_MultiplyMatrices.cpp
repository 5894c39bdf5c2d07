#include "kxelib/mth/mth_int.h"

// C = op(A).op(B) with k = transpose-A + 2 transpose-B: 0 A.B, 1 At.B, 2 A.Bt, 3 At.Bt. The inner
// length always comes from A; the least-squares curve fitter works on blocks of larger arrays.
KXX_CODE mth_MultiplyMatrices(std::int32_t /*options*/, const double* a, std::int32_t a_stride,
                              std::int32_t a_rows, std::int32_t a_columns, std::int32_t a_transpose,
                              const double* b, std::int32_t b_stride, std::int32_t b_rows,
                              std::int32_t b_columns, std::int32_t b_transpose, double* c,
                              std::int32_t c_stride) {
    if ((a_transpose != 0 && a_transpose != 1) || (b_transpose != 0 && b_transpose != 1)) return 0;
    const std::ptrdiff_t as = a_stride;
    const std::ptrdiff_t bs = b_stride;
    // Element (r, k) of op(A) and (k, j) of op(B), by (row step, column step) of the stored arrays.
    const std::ptrdiff_t a_r = a_transpose ? 1 : as;
    const std::ptrdiff_t a_k = a_transpose ? as : 1;
    const std::ptrdiff_t b_k = b_transpose ? 1 : bs;
    const std::ptrdiff_t b_j = b_transpose ? bs : 1;
    const std::int32_t rows = a_transpose ? a_columns : a_rows;
    const std::int32_t inner = a_transpose ? a_rows : a_columns;
    const std::int32_t columns = b_transpose ? b_rows : b_columns;
    for (std::int32_t r = 0; r < rows; ++r) {
        for (std::int32_t j = 0; j < columns; ++j) {
            double sum = 0.0;
            for (std::int32_t k = 0; k < inner; ++k)
                sum += a[r * a_r + k * a_k] * b[k * b_k + j * b_j];
            c[static_cast<std::ptrdiff_t>(r) * c_stride + j] = sum;
        }
    }
    return 0;
}
