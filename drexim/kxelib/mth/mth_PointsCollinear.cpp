#include "kxelib/mth/mth_int.h"

// By direction of travel: a run that turns back is not collinear, repeated points are.
std::int32_t mth_PointsCollinear(const double* points, std::int32_t count, std::int32_t dimension,
                                 double /*point_tolerance*/, double direction_tolerance) {
    const auto point = [points, dimension](std::int32_t k) {
        return points + static_cast<std::ptrdiff_t>(k) * dimension;
    };
    for (std::int32_t k = 1; k <= count - 2; ++k) {
        if (!mth_CheckDirColin(dimension, direction_tolerance, point(k - 1), point(k),
                               point(k + 1))) {
            return 0;
        }
    }
    return 1;
}
