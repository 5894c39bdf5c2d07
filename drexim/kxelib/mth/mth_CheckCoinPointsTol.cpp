#include "kxelib/mth/mth_int.h"

// Uses the straight-line distance; one equal to the tolerance still counts as coincident.
std::int32_t mth_CheckCoinPointsTol(std::int32_t /*options*/, double tolerance, std::int32_t n,
                                    const double* a, const double* b) {
    return mth_GetDistance(n, a, b) <= tolerance ? 1 : 0;
}
