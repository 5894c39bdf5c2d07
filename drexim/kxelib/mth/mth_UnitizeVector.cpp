#include <algorithm>

#include "kxelib/mth/mth_int.h"

KXX_CODE mth_UnitizeVector(std::int32_t n, const double* v, double* out) {
    // mth_GetVectorMag's sum, here without its two calls for the short vectors of geometry.
    double sum = 0.0;
    if (n <= 4)
        for (std::int32_t i = 0; i < n; ++i) sum += v[i] * v[i];
    const double mag = n <= 4 ? std::sqrt(sum) : mth_GetVectorMag(n, v);
    if (!(mag > kMthZeroTol)) {
        if (out != v && n > 0) std::copy_n(v, n, out);
        return MTH_ZERO_VECTOR;
    }
    // A nearly axis-parallel direction becomes the exact axis. Up to four components are divided
    // once for the snap test and the result (frames are unitized at every surface evaluation).
    if (n <= 4) {
        double u[4];
        std::int32_t negligible = 0;
        for (std::int32_t i = 0; i < n; ++i) {
            u[i] = v[i] / mag;
            if (std::fabs(u[i]) < kMthZeroTol) ++negligible;
        }
        const bool snap = negligible == n - 1;
        for (std::int32_t i = 0; i < n; ++i)
            out[i] = !snap ? u[i] : std::fabs(u[i]) < kMthZeroTol ? 0.0 : u[i] < 0.0 ? -1.0 : 1.0;
        return 0;
    }
    const bool snap = mth__SnapsToAxis(
        n, [v](std::int32_t i) { return v[i]; }, mag);
    for (std::int32_t i = 0; i < n; ++i) out[i] = mth__UnitComponent(v[i], mag, snap);
    return 0;
}
