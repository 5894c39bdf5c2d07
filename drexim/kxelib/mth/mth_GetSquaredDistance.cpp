/*
 * Sums the squared coordinate differences without taking a root; n below 1 gives 0.
 */
#include "kxelib/mth/mth_int.h"

double mth_GetSquaredDistance(std::int32_t n, const double* a, const double* b) {
    double sum = 0.0;
    for (std::int32_t i = 0; i < n; ++i) {
        const double d = b[i] - a[i];
        sum += d * d;
    }
    return sum;
}
