#include <cmath>
#include <cstdlib>
#include <memory>

#include "kxelib/gcc/gcc.h"
#include "kxelib/gdx/gdx_messages.h"
#include "kxelib/mpm/mpm.h"
#include "kxelib/mth/mth.h"

namespace {
struct FreePoints {
    void operator()(double* p) const { std::free(p); }
};
using Points = std::unique_ptr<double, FreePoints>;

KXX_CODE gcc__Polygon(const CCO* cco, double tol, Points* pts, std::int32_t* n) {
    double* p = nullptr;
    const KXX_CODE rc = gcc__CCOApprox(0, cco, tol, &p, n);
    pts->reset(p);
    return rc;
}
}  // namespace

// Which way round a single open CCO is closed along the bounds: swap 1 joins its start to its
// end (the points handed on are end, start), so that the closed loop runs the way its inner
// loops, or its own turning, ask for.
KXX_CODE gcc__CCOUVDetermineStart(int options, const double* bounds, const int* closure,
                                  const CCO* cco, const CCO_LIST* inner, double tol, int* swap) {
    if (cco->num_cells <= 0) return mpm__SetError(0, GCC_EMPTY_CCO, MPM_FATAL);
    *swap = 0;
    const bool with_inner = (options & 0x2000) == 0 && inner != nullptr && inner->num_ccos > 0;
    int linear = 0;
    if (const KXX_CODE rc = gcc__CCOIsLinear(0, tol, cco, &linear)) return rc;
    const double* s = cco->start_pnt;
    const double* e = cco->end_pnt;
    if (linear == 0) {
        CCO_LIST one{cco->orig_ptr, 1, const_cast<CCO*>(cco)};
        double ends[6];
        if (const KXX_CODE rc =
                gcc__CCOListToSortStartEndPnts(options, bounds, closure, &one, tol, ends))
            return rc;
        const bool at_start = mth_GetDistance(3, ends, s) < tol;
        Points poly;
        std::int32_t n = 0;
        if (const KXX_CODE rc = gcc__Polygon(cco, 0.01, &poly, &n)) return rc;
        const int orientation = mth_Get2DArea(n, 3, poly.get()) < 0.0 ? 1 : 2;
        if (!with_inner) {
            *swap = at_start ? 0 : 1;
            return 0;
        }
        Points hole;
        std::int32_t m = 0;
        if (const KXX_CODE rc = gcc__Polygon(&inner->ccos[0], 0.1, &hole, &m)) return rc;
        std::int32_t relation = 0;
        if (const KXX_CODE rc = mth_LoopInnerOuter(0, 3, n, poly.get(), m, hole.get(), &relation))
            return rc;
        if (relation == 1 && at_start && orientation == 1) *swap = 1;
        if (relation == 2 && at_start && orientation == 2) *swap = 1;
        return 0;
    }
    if (!with_inner) return 0;
    const double du = bounds[1] - bounds[0], dv = bounds[3] - bounds[2];
    const double* h = inner->ccos[0].start_pnt;
    // From one bound to the other: the two ends' offsets from the lower bound add up to the range,
    // wherever the range starts.
    const bool spans_v = std::fabs(s[0] - e[0]) < tol &&
                         std::fabs((s[1] - bounds[2]) + (e[1] - bounds[2]) - dv) < tol;
    const bool spans_u = std::fabs(s[1] - e[1]) < tol &&
                         std::fabs((s[0] - bounds[0]) + (e[0] - bounds[0]) - du) < tol;
    // The bounds close the side of the CCO on which the inner loop lies: below it a CCO running
    // from u max (or, beside it, one running up to v max) is turned, above it one running from
    // u min (beside it, one running down to v min).
    if (spans_u && ((s[1] <= h[1] && std::fabs(s[0] - bounds[1]) < tol) ||
                    (s[1] > h[1] && std::fabs(s[0] - bounds[0]) < tol))) {
        *swap = 1;
        return 0;
    }
    if (spans_v && ((s[0] <= h[0] && std::fabs(e[1] - bounds[3]) < tol) ||
                    (s[0] > h[0] && std::fabs(e[1] - bounds[2]) < tol)))
        *swap = 1;
    return 0;
}
