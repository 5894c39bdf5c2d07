#include "kxelib/mth/mth_int.h"

// Stops at the first difference; one of exactly kMthZeroTol passes as equal.
std::int32_t mth_CompareDouble(std::int32_t n, const double* a, const double* b) {
    for (std::int32_t i = 0; i < n; ++i) {
        if (std::fabs(a[i] - b[i]) > kMthZeroTol) return i;
    }
    return -1;
}
