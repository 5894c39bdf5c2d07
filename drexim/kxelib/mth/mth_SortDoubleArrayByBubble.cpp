#include <algorithm>
#include <utility>

#include "kxelib/mth/mth_int.h"

// Each pass leaves the smallest (largest) remaining key in row i. Equal keys are never exchanged
// with each other, but the sort is not stable.
KXX_CODE mth_SortDoubleArrayByBubble(std::int32_t order, std::int32_t rows, std::int32_t columns,
                                     double* table, std::int32_t key_column, std::int32_t* tags) {
    if (order != 1 && order != 2) return mth__Post(MTH_INVALID_OPT, MPM_ERROR);
    const auto row = [table, columns](std::int32_t r) {
        return table + static_cast<std::ptrdiff_t>(r) * columns;
    };
    for (std::int32_t i = 0; i < rows - 1; ++i) {
        for (std::int32_t j = rows - 1; j > i; --j) {
            const double ki = row(i)[key_column];
            const double kj = row(j)[key_column];
            if (order == 1 ? ki > kj : ki < kj) {
                std::swap_ranges(row(i), row(i) + columns, row(j));
                if (tags != nullptr) std::swap(tags[i], tags[j]);
            }
        }
    }
    return 0;
}
