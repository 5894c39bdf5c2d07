#include <algorithm>

#include "kxelib/mth/mth_int.h"

KXX_CODE mth_UnitizeVector(std::int32_t n, const double* v, double* out) {
    // Three components, the usual case, without the loops: the same sum, quotients and snap.
    // The sum starts at the first square, which 0.0 + x * x always equals.
    if (n == 3) {
        const double x = v[0], y = v[1], z = v[2];
        const double mag = std::sqrt(x * x + y * y + z * z);
        if (!(mag > kMthZeroTol)) {
            if (out != v) out[0] = x, out[1] = y, out[2] = z;
            return MTH_ZERO_VECTOR;
        }
        const double u0 = x / mag, u1 = y / mag, u2 = z / mag;
        const bool n0 = std::fabs(u0) < kMthZeroTol, n1 = std::fabs(u1) < kMthZeroTol,
                   n2 = std::fabs(u2) < kMthZeroTol;
        if (int(n0) + int(n1) + int(n2) != 2) {
            out[0] = u0, out[1] = u1, out[2] = u2;
            return 0;
        }
        const auto axis = [](bool negligible, double u) {
            return negligible ? 0.0 : u < 0.0 ? -1.0 : 1.0;
        };
        out[0] = axis(n0, u0), out[1] = axis(n1, u1), out[2] = axis(n2, u2);
        return 0;
    }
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
