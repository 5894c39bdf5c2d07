/*
 * Sorts a copy of the boxes by their minimum along the axis, then sweeps once, either extending
 * the last range or opening a new one. Extents [1, 3], [3, 4], [0, 2] become [0, 3] and [3, 4].
 */
#include <algorithm>

#include "kxelib/mth/mth_int.h"

// Merged extents of overlapping boxes along one axis. Boxes that only touch stay separate ranges.
// The range array is the caller's, to be released with free; nothing is written on failure.
KXX_CODE mth_FindActiveRanges(std::int32_t /*options*/, std::int32_t n, const double* boxes,
                              std::int32_t axis, std::int32_t* range_count, double** ranges) {
    if (n < 1) return mth__Post(MTH_INVALID_RANGE, MPM_FATAL);
    constexpr std::int32_t kBox = 6;
    // The sort moves rows in place, so it works on a copy and the caller's boxes keep their order.
    MthArray<double> sorted = mth__Allocate<double>(static_cast<std::size_t>(n) * kBox);
    if (!sorted) return mth__Post(MTH_NOMEMORY, MPM_FATAL);
    for (std::int32_t b = 0; b < n; ++b) {
        const double* box = boxes + static_cast<std::ptrdiff_t>(b) * kBox;
        // All three axes must be ordered, not just the one being merged.
        for (int c = 0; c < 3; ++c) {
            if (box[c] > box[c + 3]) {
                sorted.reset();
                return mth__Post(MTH_MINMAX, MPM_ERROR);
            }
        }
        std::copy_n(box, kBox, sorted.get() + static_cast<std::ptrdiff_t>(b) * kBox);
    }
    if (const KXX_CODE rc = mth_SortDoubleArrayByBubble(1, n, kBox, sorted.get(), axis, nullptr)) {
        return rc;
    }
    MthArray<double> out = mth__Allocate<double>(2);
    if (!out) {
        sorted.reset();
        return mth__Post(MTH_NOMEMORY, MPM_FATAL);
    }
    std::int32_t count = 1;
    out[0] = sorted[axis];
    out[1] = sorted[axis + 3];
    for (std::int32_t b = 1; b < n; ++b) {
        const double s = sorted[static_cast<std::ptrdiff_t>(b) * kBox + axis];
        const double e = sorted[static_cast<std::ptrdiff_t>(b) * kBox + axis + 3];
        // Taken afresh on each pass, because growing the array may move it; it is not used after
        // mth__Grow.
        double& last_end = out[2 * count - 1];
        if (!(s < last_end)) {
            if (!mth__Grow(out, 2 * static_cast<std::size_t>(count + 1))) {
                sorted.reset();
                out.reset();
                return mth__Post(MTH_NOMEMORY, MPM_FATAL);
            }
            out[2 * count] = s;
            out[2 * count + 1] = e;
            // Counted only once both ends are stored.
            ++count;
        } else if (e > last_end) {
            // A box nested in the range ends earlier and must not shorten it.
            last_end = e;
        }
    }
    *range_count = count;
    *ranges = out.release();
    return 0;
}
