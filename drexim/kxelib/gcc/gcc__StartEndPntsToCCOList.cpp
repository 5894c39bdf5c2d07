#include <cstring>

#include "kxelib/gcc/gcc.h"
#include "kxelib/mth/mth.h"

namespace {
// Adds one gap segment from start to end to the list.
KXX_CODE gcc__AddGapSegment(const double* start, const double* end, CCO_LIST* list) {
    CCO gap{};
    KXX_CODE rc = gcc__CCOCreateStartEnd(0, start, end, &gap);
    if (rc == 0) rc = gcc__CCOListAddCCO(0, 0, &gap, list);
    gcc__CCOFree(0, &gap);
    return rc;
}
}  // namespace

// For each pair (a, b) the segments run from b counter-clockwise along the bounds, through the
// corners, to a: the walk goes clockwise from a, each segment made pointing back.
KXX_CODE gcc__StartEndPntsToCCOList(int options, const double* points, std::int32_t count,
                                    const double* bounds, double tol, CCO_LIST* list) {
    const double corner[4][3] = {{bounds[0], bounds[3], 0},
                                 {bounds[1], bounds[3], 0},
                                 {bounds[1], bounds[2], 0},
                                 {bounds[0], bounds[2], 0}};
    for (std::int32_t k = 0; k + 1 < count; k += 2) {
        const double* a = points + 3 * k;
        const double* b = a + 3;
        std::int32_t sa = 0, sb = 0;
        gcc__StartEndPntLocateBound(options, a, bounds, tol, &sa);
        gcc__StartEndPntLocateBound(options, b, bounds, tol, &sb);
        const double* cur = a;
        std::int32_t side = sa;
        if (sa == sb) {
            if (mth_GetDistance(3, a, corner[sa]) > mth_GetDistance(3, b, corner[sa])) {
                if (const KXX_CODE rc = gcc__AddGapSegment(b, a, list)) return rc;
                continue;
            }
            if (const KXX_CODE rc = gcc__AddGapSegment(corner[sa], a, list)) return rc;
            cur = corner[sa];
            side = (sa + 1) % 4;
        }
        for (; side != sb; side = (side + 1) % 4) {
            if (const KXX_CODE rc = gcc__AddGapSegment(corner[side], cur, list)) return rc;
            cur = corner[side];
        }
        if (mth_GetDistance(3, b, cur) > tol)
            if (const KXX_CODE rc = gcc__AddGapSegment(b, cur, list)) return rc;
    }
    return 0;
}
