#include "kxelib/mth/mth_int.h"

// Index 0 already means a difference, so only a negative result is coincidence.
std::int32_t mth_CheckCoinPoint(std::int32_t n, const double* a, const double* b) {
    return mth_CompareDouble(n, a, b) < 0 ? 1 : 0;
}
