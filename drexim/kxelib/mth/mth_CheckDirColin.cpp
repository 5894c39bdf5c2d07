#include "kxelib/mth/mth_int.h"

// Direction test: the tolerance is on 1 - cos of the turn at p1, so a path that turns back is not
// collinear; a repeated point is.
std::int32_t mth_CheckDirColin(std::int32_t n, double tolerance, const double* p0, const double* p1,
                               const double* p2) {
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
