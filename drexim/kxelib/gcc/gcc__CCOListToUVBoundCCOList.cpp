#include <cmath>

#include "kxelib/gcc/gcc.h"
#include "kxelib/gdx/gdx_messages.h"
#include "kxelib/mpm/mpm.h"
#include "kxelib/mth/mth.h"

// Sorts CCOs by their ends on the rectangle's bounds: both on them (open), neither (inner), one
// only (broken). Ends that meet count as off the bounds: that CCO is a closed loop.
KXX_CODE gcc__CCOListToUVBoundCCOList(int /*options*/, const double* bounds, const CCO_LIST* list,
                                      double tol, CCO_LIST* open, CCO_LIST* inner,
                                      CCO_LIST* broken) {
    if (list->num_ccos <= 0) return mpm__SetError(0, GCC_EMPTY_CCO, MPM_ERROR);
    const auto inside = [&](const double* p) {
        return p[0] - bounds[0] >= -tol && p[0] - bounds[1] <= tol && p[1] - bounds[2] >= -tol &&
               p[1] - bounds[3] <= tol;
    };
    const auto on_bound = [&](const double* p) {
        return std::fabs(p[0] - bounds[0]) <= tol || std::fabs(p[0] - bounds[1]) <= tol ||
               std::fabs(p[1] - bounds[2]) <= tol || std::fabs(p[1] - bounds[3]) <= tol;
    };
    for (std::int32_t i = 0; i < list->num_ccos; ++i) {
        const CCO& c = list->ccos[i];
        if (!inside(c.start_pnt) || !inside(c.end_pnt))
            return mpm__SetError(0, GCC_PARM_OUT_OF_BOUNDS, MPM_ERROR);
        bool s = on_bound(c.start_pnt), e = on_bound(c.end_pnt);
        if (s && e && mth_GetDistance(3, c.start_pnt, c.end_pnt) <= tol) s = e = false;
        CCO_LIST* to = s && e ? open : s || e ? broken : inner;
        if (const KXX_CODE rc = gcc__CCOListAddCCO(0, list->orig_ptr, &c, to)) return rc;
    }
    return 0;
}
