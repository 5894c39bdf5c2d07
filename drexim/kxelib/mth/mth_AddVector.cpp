/*
 * Adds component by component; n of 0 or less writes nothing.
 */
#include "kxelib/mth/mth_int.h"

void mth_AddVector(std::int32_t n, const double* a, const double* b, double* out) {
    for (std::int32_t i = 0; i < n; ++i) out[i] = a[i] + b[i];
}
