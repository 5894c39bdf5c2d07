#include <cstring>
#include <vector>

#include "kxelib/gcc/gcc.h"
#include "kxelib/gdx/gdx_messages.h"
#include "kxelib/mpm/mpm.h"
#include "kxelib/mth/mth.h"

// The gap segments along the bounds that close the open CCOs into loops; a single open CCO whose
// ends already meet goes to the output as it is.
KXX_CODE gcc__CCOListToCloseBoundCCOList(int options, const double* bounds, const int* closure,
                                         const CCO_LIST* open, const CCO_LIST* inner, double tol,
                                         CCO_LIST* out) {
    if (open->num_ccos <= 0) return mpm__SetError(0, GCC_EMPTY_CCO, MPM_ERROR);
    std::vector<double> points(6 * static_cast<std::size_t>(open->num_ccos));
    if (open->num_ccos == 1) {
        const CCO& c = open->ccos[0];
        if (mth_GetDistance(3, c.start_pnt, c.end_pnt) < tol)
            return gcc__CCOListAddCCO(0, open->orig_ptr, &c, out);
        int swap = 0;
        if (const KXX_CODE rc =
                gcc__CCOUVDetermineStart(options, bounds, closure, &c, inner, tol, &swap))
            return rc;
        std::memcpy(points.data(), swap == 1 ? c.end_pnt : c.start_pnt, 3 * sizeof(double));
        std::memcpy(points.data() + 3, swap == 1 ? c.start_pnt : c.end_pnt, 3 * sizeof(double));
    } else if (const KXX_CODE rc = gcc__CCOListToSortStartEndPnts(options, bounds, closure, open,
                                                                  tol, points.data())) {
        return rc;
    }
    return gcc__StartEndPntsToCCOList(options, points.data(), 2 * open->num_ccos, bounds, tol, out);
}
