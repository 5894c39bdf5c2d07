#include <cmath>
#include <limits>

#include "kxelib/mth/mth_int.h"

namespace {

// A line through a vertex meets both segments at it. The repeat is kept (the vertex reported
// twice) only where the angle at the end point of the segment at hand is acute; on rectangles every
// repeat is dropped, so a line crossing a closed line string through a vertex reports it once.
bool mth__KeepVertexRepeat(const double* pts, std::int32_t first, std::int32_t last,
                           std::int32_t j) {
    const double* e = pts + 2 * static_cast<std::ptrdiff_t>(j);
    const double* before = e - 2;
    const double* after = pts + 2 * static_cast<std::ptrdiff_t>(j + 1 <= last ? j + 1 : first + 1);
    const double dot =
        (e[0] - before[0]) * (e[0] - after[0]) + (e[1] - before[1]) * (e[1] - after[1]);
    return dot > 0.0;
}

}  // namespace

// Parameters on the segment line where it meets the line strings, in visiting order (not sorted).
// The tessellation sorts them and takes pairs as the pieces inside closed strings; the exchange
// core clips leaders with the first two. Segments parallel to the line give no hit.
KXX_CODE mth_GetLineStringInter2D(const double* line, std::int32_t m, const std::int32_t* counts,
                                  const double* points, std::int32_t* hit_count, double** hits) {
    const double dx = line[2] - line[0];
    const double dy = line[3] - line[1];
    std::size_t capacity = 2 * static_cast<std::size_t>(m > 0 ? m : 0);
    std::int32_t found = 0;
    MthArray<double> ts;
    MthArray<std::int32_t> strings;  // the line string of each hit, when there are several
    const auto fail = [&]() {
        ts.reset();
        strings.reset();
        return mth__Post(MTH_NOMEMORY, MPM_FATAL);
    };
    if (capacity > 0) {
        ts = mth__Allocate<double>(capacity);
        if (!ts) return fail();
        if (m > 1) {
            strings = mth__Allocate<std::int32_t>(capacity);
            if (!strings) return fail();
        }
    }
    std::int32_t first = 0;
    for (std::int32_t k = 0; k < m; ++k) {
        const std::int32_t last = first + counts[k] - 1;
        for (std::int32_t j = first + 1; j <= last; ++j) {
            const double* p0 = points + 2 * static_cast<std::ptrdiff_t>(j - 1);
            const double* p1 = p0 + 2;
            const double ex = p1[0] - p0[0];
            const double ey = p1[1] - p0[1];
            const double wx = p0[0] - line[0];
            const double wy = p0[1] - line[1];
            const double det = ex * dy - ey * dx;
            if (!(std::fabs(det) > kMthZeroTol)) continue;
            const double r = 1.0 / det;
            const double t = (ex * wy - ey * wx) * r;
            const double u = (dx * wy - dy * wx) * r;
            if (!(t >= 0.0 && t <= 1.0 && u >= 0.0 && u <= 1.0)) continue;
            if (std::fabs(u) <= kMthZeroTol || std::fabs(1.0 - u) <= kMthZeroTol) {
                bool repeat = false;
                for (std::int32_t h = 0; h < found && !repeat; ++h) {
                    repeat = std::fabs(ts[h] - t) <= kMthZeroTol && (m == 1 || strings[h] == k);
                }
                if (repeat && !mth__KeepVertexRepeat(points, first, last, j)) continue;
            }
            if (static_cast<std::size_t>(found) == capacity) {
                if (found == std::numeric_limits<std::int32_t>::max()) return fail();
                capacity *= 2;
                if (!mth__Grow(ts, capacity)) return fail();
                if (m > 1 && !mth__Grow(strings, capacity)) return fail();
            }
            ts[found] = t;
            if (m > 1) strings[found] = k;
            ++found;
        }
        first += counts[k] > 0 ? counts[k] : 0;
    }
    *hit_count = found;
    *hits = found > 0 ? ts.release() : nullptr;
    return 0;
}
