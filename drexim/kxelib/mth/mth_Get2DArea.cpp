#include "kxelib/mth/mth_int.h"

// Signed area, positive counter-clockwise: the mean of the trapezoid sums over each axis. The
// trimmed-surface layer orients its loops by the sign.
double mth_Get2DArea(std::int32_t n, std::int32_t stride, const double* points) {
    if (n < 1) return 0.0;
    const auto x = [points, stride](std::int32_t i) {
        return points[static_cast<std::ptrdiff_t>(i) * stride];
    };
    const auto y = [points, stride](std::int32_t i) {
        return points[static_cast<std::ptrdiff_t>(i) * stride + 1];
    };
    double sum = 0.0;
    for (std::int32_t i = 1; i < n; ++i) sum -= (x(i) - x(i - 1)) * (y(i) + y(i - 1));
    sum -= (x(0) - x(n - 1)) * (y(0) + y(n - 1));
    for (std::int32_t i = 1; i < n; ++i) sum += (y(i) - y(i - 1)) * (x(i) + x(i - 1));
    sum += (y(0) - y(n - 1)) * (x(0) + x(n - 1));
    return sum / 4.0;
}
