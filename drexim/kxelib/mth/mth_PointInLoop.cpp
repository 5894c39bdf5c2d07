#include "kxelib/mth/mth_int.h"

// Position of a point against a loop: 0 within the tolerance of an edge, else -1 inside and 1
// outside (also whenever the inside test cannot decide).
KXX_CODE mth_PointInLoop(std::int32_t /*options*/, std::int32_t stride, const double* point,
                         std::int32_t n, const double* loop, double tolerance,
                         std::int32_t* position) {
    const auto at = [loop, stride](std::int32_t i) {
        return loop + static_cast<std::ptrdiff_t>(i) * stride;
    };
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t prev = i == 0 ? n - 1 : i - 1;
        double foot[2];
        double t = 0.0;
        const double d = mth_PointToLineDistProjParm(1, 2, point, at(prev), at(i), foot, &t);
        if (d <= tolerance && t >= 0.0 && t <= 1.0) {
            *position = 0;
            return 0;
        }
    }
    // The point as a loop of one point inside the loop.
    std::int32_t relation = 0;
    if (const KXX_CODE rc = mth_LoopInnerOuter(0, stride, 1, point, n, loop, &relation)) return rc;
    *position = relation == -1 ? -1 : 1;
    return 0;
}
