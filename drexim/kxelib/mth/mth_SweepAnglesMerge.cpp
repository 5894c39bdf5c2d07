#include <algorithm>

#include "kxelib/mth/mth_int.h"

// Sorts the ranges by start and joins those that overlap by more than the angle tolerance (bit 1:
// also those that touch within it), then the last with the first across 2pi. The result is not
// normalised again: after a wrap the last range may end above 2pi.
KXX_CODE mth_SweepAnglesMerge(std::int32_t options, std::int32_t n, double* ranges,
                              std::int32_t* out_count, double** out_ranges) {
    if (const KXX_CODE rc = mth_SortDoubleArrayByBubble(1, n, 2, ranges, 0, nullptr)) return rc;
    MthArray<double> out = mth__Allocate<double>(2 * static_cast<std::size_t>(std::max(n, 1)));
    if (!out) return mth__Post(MTH_NOMEMORY, MPM_FATAL);
    const double slack = (options & 1) ? kMthSweepTol : -kMthSweepTol;
    std::int32_t count = 0;
    for (std::int32_t r = 0; r < n; ++r) {
        const double s = ranges[2 * r];
        const double e = ranges[2 * r + 1];
        if (count > 0 && s < out[2 * count - 1] + slack) {
            out[2 * count - 1] = std::max(out[2 * count - 1], e);
        } else {
            out[2 * count] = s;
            out[2 * count + 1] = e;
            ++count;
        }
    }
    if (count >= 2) {
        double& last_end = out[2 * count - 1];
        if (last_end > kMthTwoPi - kMthSweepTol && out[0] + kMthTwoPi < last_end + slack) {
            last_end = std::max(last_end, out[1] + kMthTwoPi);
            std::copy(out.get() + 2, out.get() + 2 * count, out.get());
            --count;
        }
    }
    *out_count = count;
    *out_ranges = out.release();
    return 0;
}
