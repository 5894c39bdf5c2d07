/*
 * Euclidean length of v, the root of its dot product with itself.
 */
#include "kxelib/mth/mth_int.h"

double mth_GetVectorMag(std::int32_t n, const double* v) {
    return std::sqrt(mth_DotVector(n, v, v));
}
