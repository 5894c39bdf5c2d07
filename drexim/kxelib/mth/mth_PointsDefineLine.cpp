/*
 * Tests whether packed points of two or three coordinates lie on one line, first searching all
 * pairs for the widest span, then measuring the others against it. The indices i and j are written
 * only on success.
 */
#include <cmath>

#include "kxelib/mth/mth_int.h"

// The line through the farthest pair (the first pair found at the maximum), if every other point
// lies within the deviation tolerance of it. Quadratic in the count.
std::int32_t mth_PointsDefineLine(const double* points, std::int32_t count, std::int32_t dimension,
                                  double span_tolerance, double deviation_tolerance,
                                  std::int32_t* i, std::int32_t* j) {
    if (count < 2 || (dimension != 2 && dimension != 3)) return 0;
    const auto point = [points, dimension](std::int32_t k) {
        return points + static_cast<std::ptrdiff_t>(k) * dimension;
    };
    // Below any squared distance, so even coincident points replace it; their span of 0 is then
    // judged by the tolerance test.
    double best = -1.0;
    std::int32_t bi = 0;
    std::int32_t bj = 1;
    for (std::int32_t p = 0; p < count; ++p) {
        for (std::int32_t q = p + 1; q < count; ++q) {
            const double d2 = mth_GetSquaredDistance(dimension, point(p), point(q));
            if (d2 > best) {
                best = d2;
                bi = p;
                bj = q;
            }
        }
    }
    // Written as a negated comparison so that a NaN span also returns 0.
    if (!(std::sqrt(best) > span_tolerance)) return 0;
    // Both sides stay squared, sparing a root per point: a tolerance of 0.1 allows a squared
    // deviation of 0.01.
    const double limit2 = deviation_tolerance * deviation_tolerance;
    for (std::int32_t k = 0; k < count; ++k) {
        if (k == bi || k == bj) continue;
        double foot[3];
        double t = 0.0;
        if (dimension == 2) {
            (void)mth_PointToLine2D(0, point(bi), point(bj), point(k), foot, &t);
        } else {
            (void)mth_PointToLine(0, point(bi), point(bj), point(k), foot, &t);
        }
        if (mth_GetSquaredDistance(dimension, point(k), foot) > limit2) return 0;
    }
    *i = bi;
    *j = bj;
    return 1;
}
