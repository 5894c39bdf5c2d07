/*
 * Orders doubles for qsort by comparison; a NaN compares equal to everything.
 */
#include "kxelib/ugn/ugn.h"

int ugn_DoubleCompare(const void* a, const void* b) {
    const double x = *static_cast<const double*>(a);
    const double y = *static_cast<const double*>(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}
