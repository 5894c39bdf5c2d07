#include <algorithm>
#include <limits>
#include <utility>

#include "kxelib/mth/mth_int.h"

namespace {

void mth__YRange(std::int32_t stride, std::int32_t n, const double* points, double* lo,
                 double* hi) {
    *lo = std::numeric_limits<double>::infinity();
    *hi = -std::numeric_limits<double>::infinity();
    for (std::int32_t i = 0; i < n; ++i) {
        const double y = points[static_cast<std::ptrdiff_t>(i) * stride + 1];
        *lo = std::min(*lo, y);
        *hi = std::max(*hi, y);
    }
}

}  // namespace

// Which of two loops encloses the other, by their crossings with a horizontal line through the
// middle of the inner y range: read from the left, the first loop crossed an odd number of times
// before the other is met is the outer one. Only loops whose y ranges nest strictly are examined.
KXX_CODE mth_LoopInnerOuter(std::int32_t /*options*/, std::int32_t stride, std::int32_t n1,
                            const double* loop1, std::int32_t n2, const double* loop2,
                            std::int32_t* relation) {
    double ymin1 = 0.0, ymax1 = 0.0, ymin2 = 0.0, ymax2 = 0.0;
    mth__YRange(stride, n1, loop1, &ymin1, &ymax1);
    mth__YRange(stride, n2, loop2, &ymin2, &ymax2);
    const bool nested = (ymin1 < ymin2 && ymax1 > ymax2) || (ymin2 < ymin1 && ymax2 > ymax1);
    if (!nested) {
        *relation = 2;
        return 0;
    }
    const double y = (std::max(ymin1, ymin2) + std::min(ymax1, ymax2)) / 2.0;
    MTH_LOOP_CROSSINGS crossings;
    KXX_CODE rc = mth__FindLineLoopIntersect(1, y, stride, n1, loop1, &crossings);
    if (rc == 0) rc = mth__FindLineLoopIntersect(2, y, stride, n2, loop2, &crossings);
    if (rc != 0) {
        *relation = 0;
        return rc;
    }
    MTH_LOOP_CROSSING* records = crossings.records.get();
    const std::int32_t count = crossings.count;
    // Exchange sort by x; equal abscissae keep their order.
    for (std::int32_t i = 0; i < count - 1; ++i) {
        for (std::int32_t j = count - 1; j > i; --j) {
            if (records[i].x > records[j].x) std::swap(records[i], records[j]);
        }
    }
    std::int32_t result = 2;
    std::int32_t run = 1;
    for (std::int32_t i = 1; i < count; ++i) {
        if (records[i].loop == records[i - 1].loop) {
            ++run;
        } else if (run % 2 == 1) {
            result = records[i - 1].loop == 1 ? 1 : -1;
            break;
        } else {
            run = 1;
        }
    }
    *relation = result;
    return 0;
}
