/*
 * Fits a straight line to 2D points by least squares and returns it as two end points. Two points
 * are passed through as they are; for more, one loop gathers the extents and sums, and the
 * coordinate with the larger spread becomes the independent variable, so steep and vertical lines
 * work too.
 */
#include <algorithm>
#include <limits>

#include "kxelib/mth/mth_int.h"

// The line comes back as the segment spanning the points along the better-conditioned coordinate;
// with bit 2 the second output is the direction. 1 when the points define no line.
KXX_CODE mth_LeastSquaresLine2D(std::int32_t options, const double* points, std::int32_t n,
                                std::int32_t stride, double tolerance, double* first,
                                double* second) {
    const auto px = [points, stride](std::int32_t k) {
        return points[static_cast<std::ptrdiff_t>(k) * stride];
    };
    const auto py = [points, stride](std::int32_t k) {
        return points[static_cast<std::ptrdiff_t>(k) * stride + 1];
    };
    if (n < 2) return 1;
    // Here tolerance is a distance and the given order is kept, while a fitted segment runs
    // towards increasing x or y.
    if (n == 2) {
        const double p0[2] = {px(0), py(0)};
        const double p1[2] = {px(1), py(1)};
        if (!(mth_GetDistance(2, p0, p1) > tolerance)) return 1;
        first[0] = p0[0];
        first[1] = p0[1];
        second[0] = p1[0];
        second[1] = p1[1];
    } else {
        constexpr double kBig = std::numeric_limits<double>::max();
        double xmin = kBig, xmax = -kBig, ymin = kBig, ymax = -kBig;
        double sx = 0.0, sy = 0.0, sxx = 0.0, sxy = 0.0, syy = 0.0;
        for (std::int32_t k = 0; k < n; ++k) {
            const double x = px(k);
            const double y = py(k);
            xmin = std::min(xmin, x);
            xmax = std::max(xmax, x);
            ymin = std::min(ymin, y);
            ymax = std::max(ymax, y);
            sx += x;
            sy += y;
            sxx += x * x;
            sxy += x * y;
            syy += y * y;
        }
        const double count = n;
        const double dx = count * sxx - sx * sx;
        const double dy = count * syy - sy * sy;
        // dx and dy are n squared times the variances of x and y, so tolerance is compared with a
        // squared, count-dependent size.
        if (!(std::fabs(dx) > tolerance) && !(std::fabs(dy) > tolerance)) return 1;
        if (std::fabs(dx) > std::fabs(dy)) {
            const double a = (count * sxy - sx * sy) / dx;
            const double c = (sxx * sy - sx * sxy) / dx;
            first[0] = xmin;
            first[1] = a * xmin + c;
            second[0] = xmax;
            second[1] = a * xmax + c;
        } else {
            // Fits x = a * y + c, also on a tie. For (0, 1), (1, 3), (2, 5), dx is 6 and dy 24, so
            // a = 12 / 24 = 0.5 and c = -12 / 24 = -0.5, giving the ends (0, 1) and (2, 5).
            const double a = (count * sxy - sx * sy) / dy;
            const double c = (syy * sx - sy * sxy) / dy;
            first[0] = a * ymin + c;
            first[1] = ymin;
            second[0] = a * ymax + c;
            second[1] = ymax;
        }
    }
    // The direction keeps the length of the segment; it is not a unit vector.
    if (options & 2) {
        second[0] -= first[0];
        second[1] -= first[1];
    }
    return 0;
}
