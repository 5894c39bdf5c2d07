#include <algorithm>

#include "kxelib/mth/mth_int.h"

KXX_CODE mth_UnitizeVector(std::int32_t n, const double* v, double* out) {
    const double mag = mth_GetVectorMag(n, v);
    if (!(mag > kMthZeroTol)) {
        if (out != v && n > 0) std::copy_n(v, n, out);
        return MTH_ZERO_VECTOR;
    }
    // A nearly axis-parallel direction becomes the exact axis.
    const bool snap = mth__SnapsToAxis(
        n, [v](std::int32_t i) { return v[i]; }, mag);
    for (std::int32_t i = 0; i < n; ++i) out[i] = mth__UnitComponent(v[i], mag, snap);
    return 0;
}
