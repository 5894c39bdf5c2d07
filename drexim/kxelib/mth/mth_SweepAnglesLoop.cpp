#include <algorithm>

#include "kxelib/mth/mth_int.h"

// Angle ranges of a loop of sub-curves about the origin. With the origin inside, one range per
// sub-curve; outside or on the loop, the ranges of the whole loop, split at the origin and joined
// again across it. A count of 0 comes without a range array.
KXX_CODE mth_SweepAnglesLoop(std::int32_t /*options*/, std::int32_t stride, std::int32_t sub_count,
                             const std::int32_t* sub_counts, std::int32_t total,
                             const double* points, double tolerance, std::int32_t* range_count,
                             double** ranges, std::int32_t* on_boundary) {
    static constexpr double kOrigin[3] = {0.0, 0.0, 0.0};
    std::int32_t position = 1;
    if (const KXX_CODE rc =
            mth_PointInLoop(0, stride, kOrigin, total, points, tolerance, &position)) {
        return rc;
    }
    *on_boundary = position == 0 ? 1 : 0;

    if (position == -1) {
        MthArray<double> out =
            mth__Allocate<double>(2 * static_cast<std::size_t>(std::max(sub_count, 1)));
        if (!out) return mth__Post(MTH_NOMEMORY, MPM_FATAL);
        std::int32_t first = 0;
        for (std::int32_t c = 0; c < sub_count; ++c) {
            std::int32_t runs = 0;
            double* run_ranges = nullptr;
            if (const KXX_CODE rc = mth_SweepAnglesContPoints(
                    0, stride, sub_counts[c], points + static_cast<std::ptrdiff_t>(first) * stride,
                    tolerance, &runs, &run_ranges)) {
                return rc;
            }
            const MthArray<double> owned(run_ranges);
            if (runs != 1) {
                *range_count = 0;
                return 0;
            }
            out[2 * c] = owned[0];
            out[2 * c + 1] = owned[1];
            first += sub_counts[c];
        }
        *range_count = sub_count;
        *ranges = out.release();
        return 0;
    }

    std::int32_t runs = 0;
    double* run_ranges = nullptr;
    if (const KXX_CODE rc =
            mth_SweepAnglesContPoints(0, stride, total, points, tolerance, &runs, &run_ranges)) {
        return rc;
    }
    MthArray<double> owned(run_ranges);
    if (runs == 2) return mth_SweepAnglesMerge(1, 2, owned.get(), range_count, ranges);
    if (runs != 1) {
        *range_count = 0;
        return 0;
    }
    // The run's array holds exactly its one range: it is handed over as the copy.
    *range_count = 1;
    *ranges = owned.release();
    return 0;
}
