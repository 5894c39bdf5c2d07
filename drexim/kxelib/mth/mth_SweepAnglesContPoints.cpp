#include <new>
#include <vector>

#include "kxelib/mth/mth_int.h"

namespace {

struct MthRun {
    std::int32_t start;
    std::int32_t length;
};

// Splits the polyline into runs: points at the origin and segments through it separate them.
bool mth__SplitRuns(std::int32_t stride, std::int32_t n, const double* points, double tolerance,
                    std::vector<MthRun>& runs) {
    const auto p = [points, stride](std::int32_t i) {
        return points + static_cast<std::ptrdiff_t>(i) * stride;
    };
    static constexpr double kOrigin[2] = {0.0, 0.0};
    const auto at_origin = [&](std::int32_t i) {
        return mth_CheckCoinPointsTol(0, tolerance, 2, p(i), kOrigin) != 0;
    };
    try {
        std::int32_t k = 0;
        while (k < n && at_origin(k)) ++k;
        if (k == n) return true;
        runs.push_back({k, 1});
        bool inside = true;
        for (std::int32_t j = k + 1; j < n; ++j) {
            if (at_origin(j)) {
                inside = false;
                continue;
            }
            if (!inside) {
                runs.push_back({j, 1});
                inside = true;
                continue;
            }
            double foot[2];
            double t = 0.0;
            const double d = mth_PointToLineDistProjParm(1, 2, kOrigin, p(j - 1), p(j), foot, &t);
            if (d < tolerance && t > 0.0 && t < 1.0) {
                runs.push_back({j, 1});  // the segment through the origin belongs to neither run
            } else {
                ++runs.back().length;
            }
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

}  // namespace

// One swept range per run of the polyline; no range array when every point lies at the origin.
KXX_CODE mth_SweepAnglesContPoints(std::int32_t /*options*/, std::int32_t stride, std::int32_t n,
                                   const double* points, double tolerance, std::int32_t* run_count,
                                   double** ranges) {
    std::vector<MthRun> runs;
    if (!mth__SplitRuns(stride, n, points, tolerance, runs)) {
        return mth__Post(MTH_NOMEMORY, MPM_FATAL);
    }
    const auto count = static_cast<std::int32_t>(runs.size());
    if (count == 0) {
        *run_count = 0;
        return 0;
    }
    MthArray<double> out = mth__Allocate<double>(2 * runs.size());
    if (!out) return mth__Post(MTH_NOMEMORY, MPM_FATAL);
    for (std::int32_t r = 0; r < count; ++r) {
        const double* first = points + static_cast<std::ptrdiff_t>(runs[r].start) * stride;
        if (const KXX_CODE rc = mth__SweepAnglesContPoints(
                0, stride, runs[r].length, first, tolerance, &out[2 * r], &out[2 * r + 1])) {
            return rc;
        }
    }
    *run_count = count;
    *ranges = out.release();
    return 0;
}
