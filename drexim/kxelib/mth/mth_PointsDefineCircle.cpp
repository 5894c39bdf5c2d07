#include <algorithm>
#include <limits>

#include "kxelib/mth/mth_int.h"

// The centre is the mean of the circumcentres of all consecutive triples, each the meeting point
// of the perpendicular bisectors of its two chords; the normal follows the right-hand rule of the
// first three points. A repeated or collinear triple has no centre: 0. On a 0 after the first
// triple, centre and normal hold partial values and the radius is not written.
std::int32_t mth_PointsDefineCircle(const double* points, std::int32_t count,
                                    std::int32_t dimension, double parallel_tolerance,
                                    double radius_tolerance, double* centre, double* radius,
                                    double* normal) {
    if (count < 3 || (dimension != 2 && dimension != 3)) return 0;
    const auto point = [points, dimension](std::int32_t k) {
        return points + static_cast<std::ptrdiff_t>(k) * dimension;
    };
    for (std::int32_t c = 0; c < dimension; ++c) centre[c] = 0.0;
    for (int c = 0; c < 3; ++c) normal[c] = 0.0;

    // Midpoint and unit direction of the chord from point k to point k + 1, in space (z 0 for
    // plane points). A zero chord keeps a zero direction.
    const auto chord = [&](std::int32_t k, double* mid, double* dir) {
        double d[3] = {0.0, 0.0, 0.0};
        for (std::int32_t c = 0; c < 3; ++c) mid[c] = 0.0;
        for (std::int32_t c = 0; c < dimension; ++c) {
            mid[c] = (point(k)[c] + point(k + 1)[c]) / 2.0;
            d[c] = point(k + 1)[c] - point(k)[c];
        }
        for (int c = 0; c < 3; ++c) dir[c] = 0.0;
        (void)mth_UnitizeVector(dimension, d, dir);
    };
    double mid[3];
    double dir[3];
    chord(0, mid, dir);
    for (std::int32_t k = 1; k <= count - 2; ++k) {
        double prev_mid[3];
        double prev_back[3];  // -C'
        for (int c = 0; c < 3; ++c) {
            prev_mid[c] = mid[c];
            prev_back[c] = -dir[c];
        }
        chord(k, mid, dir);
        double n[3];
        mth_CrossVector(dir, prev_back, n);
        (void)mth_UnitizeVector(3, n, n);
        double bisector1[3];
        double bisector2[3];
        mth_CrossVector(n, prev_back, bisector1);
        mth_CrossVector(n, dir, bisector2);
        double meet[3];
        const KXX_CODE rc = dimension == 3
                                ? mth_Intersect3DLines(2, parallel_tolerance, prev_mid, bisector1,
                                                       mid, bisector2, nullptr, nullptr, meet)
                                : mth_Intersect2DLines(2, parallel_tolerance, prev_mid, bisector1,
                                                       mid, bisector2, nullptr, nullptr, meet);
        if (rc != 0) return 0;
        for (std::int32_t c = 0; c < dimension; ++c) centre[c] += meet[c];
        if (mth_DotVector(3, n, normal) < 0.0) mth_MultiplyVector(3, n, -1.0, n);
        mth_AddVector(3, normal, n, normal);
    }
    const double triples = count - 2;
    for (std::int32_t c = 0; c < dimension; ++c) centre[c] /= triples;
    for (int c = 0; c < 3; ++c) normal[c] /= triples;
    (void)mth_UnitizeVector(3, normal, normal);

    double lo = std::numeric_limits<double>::max();
    double hi = 0.0;
    double sum = 0.0;
    for (std::int32_t k = 0; k < count; ++k) {
        const double r = mth_GetDistance(dimension, centre, point(k));
        lo = std::min(lo, r);
        hi = std::max(hi, r);
        if (hi - lo > radius_tolerance) return 0;
        sum += r;
    }
    *radius = sum / count;
    return 1;
}
