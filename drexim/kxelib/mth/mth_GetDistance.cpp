/*
 * Euclidean distance between two n-dimensional points, the root of mth_GetSquaredDistance.
 */
#include "kxelib/mth/mth_int.h"

double mth_GetDistance(std::int32_t n, const double* a, const double* b) {
    return std::sqrt(mth_GetSquaredDistance(n, a, b));
}
