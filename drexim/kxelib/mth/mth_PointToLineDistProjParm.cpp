#include "kxelib/mth/mth_int.h"

namespace {
// The distance in N dimensions (N = 0: n of them), so that the usual two and three unroll.
template <int N>
double MthPointToLineIn(std::int32_t form, std::int32_t n_given, const double* q, const double* a,
                   const double* b_or_d, double* foot, double* parameter) {
    const std::int32_t n = N > 0 ? N : n_given;
    *parameter = 0.0;
    const bool direction_form = form == 2;
    const auto dir = [&](std::int32_t i) { return direction_form ? b_or_d[i] : b_or_d[i] - a[i]; };
    double length2 = 0.0;
    for (std::int32_t i = 0; i < n; ++i) length2 += dir(i) * dir(i);
    const double length = std::sqrt(length2);
    if (length < kMthZeroTol) {
        for (std::int32_t i = 0; i < n; ++i) foot[i] = a[i];
        return mth_GetDistance(n, a, q);
    }
    // The unit direction with the axis snap of mth_UnitizeVector, taken component by component;
    // up to four components are divided once for the snap test and both uses (tessellation asks
    // this for every point it adds).
    double small[4];
    const bool kept = n <= 4;
    bool snap = false;
    if (kept) {
        std::int32_t negligible = 0;
        for (std::int32_t i = 0; i < n; ++i) {
            small[i] = dir(i) / length;
            if (std::fabs(small[i]) < kMthZeroTol) ++negligible;
        }
        snap = negligible == n - 1;
        if (snap)
            for (std::int32_t i = 0; i < n; ++i)
                small[i] = std::fabs(small[i]) < kMthZeroTol ? 0.0 : small[i] < 0.0 ? -1.0 : 1.0;
    } else {
        snap = mth__SnapsToAxis(n, dir, length);
    }
    const auto u = [&](std::int32_t i) {
        return kept ? small[i] : mth__UnitComponent(dir(i), length, snap);
    };
    double proj = 0.0;
    for (std::int32_t i = 0; i < n; ++i) proj += u(i) * (q[i] - a[i]);
    double distance2 = 0.0;
    for (std::int32_t i = 0; i < n; ++i) {
        const double f = a[i] + proj * u(i);
        const double d = f - q[i];
        distance2 += d * d;
        foot[i] = f;
    }
    *parameter = proj / length;
    return std::sqrt(distance2);
}
}  // namespace

// The line is unbounded: foot point and parameter are not clamped to the segment. The parameter is
// in units of |B - A| (0 at A, 1 at B) or of |D| in the direction form (form 2).
double mth_PointToLineDistProjParm(std::int32_t form, std::int32_t n, const double* q,
                                   const double* a, const double* b_or_d, double* foot,
                                   double* parameter) {
    if (n == 3) return MthPointToLineIn<3>(form, n, q, a, b_or_d, foot, parameter);
    if (n == 2) return MthPointToLineIn<2>(form, n, q, a, b_or_d, foot, parameter);
    return MthPointToLineIn<0>(form, n, q, a, b_or_d, foot, parameter);
}
