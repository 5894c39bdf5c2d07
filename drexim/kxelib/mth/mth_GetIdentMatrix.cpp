/*
 * Fills a row-major matrix with zeros and puts ones on its main diagonal, as far as the shorter
 * side reaches; a non-positive size writes nothing.
 */
#include <algorithm>

#include "kxelib/mth/mth_int.h"

void mth_GetIdentMatrix(std::int32_t rows, std::int32_t columns, double* out) {
    if (rows <= 0 || columns <= 0) return;
    std::fill_n(out, static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns), 0.0);
    const std::int32_t diagonal = std::min(rows, columns);
    for (std::int32_t i = 0; i < diagonal; ++i)
        out[static_cast<std::size_t>(i) * columns + i] = 1.0;
}
