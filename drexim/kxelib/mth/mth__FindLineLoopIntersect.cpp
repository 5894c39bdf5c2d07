#include <algorithm>

#include "kxelib/mth/mth_int.h"

// Adds the crossings of one loop with the line at height y (exact comparisons). A place where the
// boundary crosses the line adds an odd number of records, a place where it only touches the line
// an even number; a horizontal edge on the line counts as one place with its two ends.
KXX_CODE mth__FindLineLoopIntersect(std::int32_t loop, double y, std::int32_t stride,
                                    std::int32_t n, const double* points,
                                    MTH_LOOP_CROSSINGS* crossings) {
    const auto px = [points, stride](std::int32_t i) {
        return points[static_cast<std::ptrdiff_t>(i) * stride];
    };
    const auto py = [points, stride](std::int32_t i) {
        return points[static_cast<std::ptrdiff_t>(i) * stride + 1];
    };
    const auto fail = [crossings]() {
        crossings->records.reset();
        crossings->capacity = 0;
        crossings->count = 0;
        return mth__Post(MTH_NOMEMORY, MPM_FATAL);
    };
    if (crossings->capacity == 0) {
        crossings->records = mth__Allocate<MTH_LOOP_CROSSING>(kMthCrossingStep);
        if (!crossings->records) return fail();
        crossings->capacity = kMthCrossingStep;
    }
    const auto add = [crossings, loop](double x) {
        crossings->records[crossings->count++] = MTH_LOOP_CROSSING{loop, x};
    };
    enum class Side { kNone, kAbove, kBelow };
    const std::int32_t entry = crossings->count;
    Side side = Side::kNone;
    // A chain on the line that starts at point 0 is entered by the closing edge, which comes last:
    // whether the boundary crosses or touches there is settled after the last edge.
    bool deferred = false;  // point 0 alone on the line
    std::int32_t k = 0;
    bool deferred_far = false;  // a horizontal chain from point 0; its far end
    std::int32_t far_k = 0;
    double far_x = 0.0;
    for (std::int32_t i = 0; i < n; ++i) {
        // An edge adds at most two records, the settling after the last edge one more.
        if (crossings->count + 3 > crossings->capacity) {
            const std::int32_t grown = crossings->capacity + kMthCrossingStep;
            if (!mth__Grow(crossings->records, static_cast<std::size_t>(grown))) return fail();
            crossings->capacity = grown;
        }
        const std::int32_t j = i + 1 < n ? i + 1 : 0;
        const double yi = py(i);
        const double yj = py(j);
        if (y < std::min(yi, yj) || y > std::max(yi, yj)) continue;
        if (yi == yj) {
            add(px(i));
            add(px(j));
        } else if (yi == y) {
            add(px(i));
            if (crossings->count == entry + 1 && side == Side::kNone) {
                deferred = true;
                k = j;
            } else if (side == Side::kNone) {
                deferred_far = true;
                far_k = j;
                far_x = px(i);
            } else if ((side == Side::kBelow && yj < y) || (side == Side::kAbove && yj > y)) {
                add(px(i));  // the boundary touches the line at point i
            }
        } else if (yj == y) {
            side = yi > y ? Side::kAbove : Side::kBelow;
        } else {
            add(px(i) + (y - yi) * (px(j) - px(i)) / (yj - yi));
        }
    }
    const auto touches = [&](std::int32_t next) {
        return (side == Side::kBelow && py(next) < y) || (side == Side::kAbove && py(next) > y);
    };
    if (deferred && touches(k)) add(crossings->records[entry].x);
    if (deferred_far && touches(far_k)) add(far_x);
    return 0;
}
