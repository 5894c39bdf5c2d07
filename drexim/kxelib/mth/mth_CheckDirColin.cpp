#include "kxelib/mth/mth_int.h"

// Direction test: the tolerance is on 1 - cos of the turn at p1, so a path that turns back is not
// collinear; a repeated point is.
std::int32_t mth_CheckDirColin(std::int32_t n, double tolerance, const double* p0, const double* p1,
                               const double* p2) {
    // Three dimensions without the loops: the same sums and quotients in the same order, each
    // sum starting at its first square, which 0.0 plus it always equals.
    if (n == 3) {
        const double u0 = p0[0] - p1[0], u1 = p0[1] - p1[1], u2 = p0[2] - p1[2];
        const double v0 = p1[0] - p2[0], v1 = p1[1] - p2[1], v2 = p1[2] - p2[2];
        const double su = u0 * u0 + u1 * u1 + u2 * u2;
        const double sv = v0 * v0 + v1 * v1 + v2 * v2;
        if (su < kMthZeroTol || sv < kMthZeroTol) return 1;
        const double lu = std::sqrt(su);
        const double lv = std::sqrt(sv);
        const double uv =
            0.0 + (u0 / lu) * (v0 / lv) + (u1 / lu) * (v1 / lv) + (u2 / lu) * (v2 / lv);
        return 1.0 - uv <= tolerance ? 1 : 0;
    }
    double su = 0.0;
    double sv = 0.0;
    double uv = 0.0;
    for (std::int32_t i = 0; i < n; ++i) {
        const double u = p0[i] - p1[i];
        const double v = p1[i] - p2[i];
        su += u * u;
        sv += v * v;
    }
    if (su < kMthZeroTol || sv < kMthZeroTol) return 1;
    const double lu = std::sqrt(su);
    const double lv = std::sqrt(sv);
    for (std::int32_t i = 0; i < n; ++i) uv += ((p0[i] - p1[i]) / lu) * ((p1[i] - p2[i]) / lv);
    return 1.0 - uv <= tolerance ? 1 : 0;
}
