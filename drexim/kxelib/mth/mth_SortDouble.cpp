#include <utility>

#include "kxelib/mth/mth_int.h"

// Selection sort in place, the first of equal values taken: order 1 ascending, else descending.
void mth_SortDouble(std::int32_t order, std::int32_t n, double* values) {
    const bool ascending = order == 1;
    for (std::int32_t i = 0; i < n; ++i) {
        std::int32_t k = i;
        for (std::int32_t j = i + 1; j < n; ++j) {
            if (ascending ? values[j] < values[k] : values[j] > values[k]) k = j;
        }
        std::swap(values[i], values[k]);
    }
}
