#include "kxelib/mth/mth_int.h"

// Sums in index order; n of 0 or less gives 0.0.
double mth_DotVector(std::int32_t n, const double* a, const double* b) {
    double sum = 0.0;
    for (std::int32_t i = 0; i < n; ++i) sum += a[i] * b[i];
    return sum;
}
