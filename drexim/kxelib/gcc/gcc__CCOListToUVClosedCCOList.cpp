#include <algorithm>
#include <utility>

#include "kxelib/gcc/gcc.h"
#include "kxelib/gdx/gdx_messages.h"
#include "kxelib/gdx/gdx_surface.h"
#include "kxelib/mpm/mpm.h"
#include "kxelib/mth/mth.h"

namespace {
// A closed loop that runs along a whole seam side (a face bounded by its seam) would stay beside
// the loop the closing makes of the open chains along the same bounds, and cover the rectangle a
// second time. Such loops lose their whole-side seam cells and join the open chains as the runs
// left between them; the closing lays the bounds again where the chains leave room.
KXX_CODE OpenAtWholeSeams(MDA_PTR surface, const double* bounds, double tol, CCO_LIST* open,
                          CCO_LIST* inner) {
    GccCCOList kept, runs;
    kept.list.orig_ptr = inner->orig_ptr;
    runs.list.orig_ptr = inner->orig_ptr;
    for (std::int32_t i = 0; i < inner->num_ccos; ++i) {
        const CCO& loop = inner->ccos[i];
        GccCCO held;
        CCO& cut = held.cco;
        int removed = 0;
        KXX_CODE rc = gcc__CCORemoveSeamPole(1, &loop, surface, tol, &cut, &removed);
        if (rc == 0 && removed == 0) rc = gcc__CCOListAddCCO(0, inner->orig_ptr, &loop, &kept.list);
        if (rc == 0 && removed != 0) {
            // Start at a gap left by a removed cell, so that no run is cut at the loop's end.
            const std::int32_t n = cut.num_cells;
            std::int32_t first = 0;
            while (first < n &&
                   mth_CheckCoinPointsTol(0, tol, 3, cut.cells[(first + n - 1) % n].end_pnt,
                                          cut.cells[first].start_pnt))
                ++first;
            if (first < n) std::rotate(cut.cells, cut.cells + first, cut.cells + n);
            GccCCOList pieces;
            rc = gcc__CCOSplitAtDiscont(0, inner->orig_ptr, tol, &cut, &pieces.list);
            for (std::int32_t k = 0; rc == 0 && k < pieces.list.num_ccos; ++k)
                rc = gcc__CCOListAddCCO(0, inner->orig_ptr, &pieces.list.ccos[k], &runs.list);
        }
        if (rc != 0) return rc;
    }
    if (runs.list.num_ccos == 0) return 0;
    GccCCOList broken;
    if (const KXX_CODE rc = gcc__CCOListToUVBoundCCOList(0, bounds, &runs.list, tol, open,
                                                         &kept.list, &broken.list))
        return rc;
    if (broken.list.num_ccos > 0) return mpm__SetError(0, GCC_CCO_INTERNAL_DISCONT, MPM_ERROR);
    std::swap(*inner, kept.list);
    return 0;
}
}  // namespace

// The boundary loops of a surface closed in u or v, as loops closed inside its parameter
// rectangle: straight pieces partly along a pole dropped, straight seam pieces moved to the side
// their loop needs, loops cut where they jump across a seam or a pole (options 0x4000 and 0x8000:
// at parameter jumps of u or v instead, poles kept), and the chains that end on the bounds closed
// along them through the corners. out stays empty when the loops need no closing. The input list
// is not changed.
KXX_CODE gcc__CCOListToUVClosedCCOList(int options, const CCO_LIST* list, MDA_PTR surface,
                                       const int* closure, double tol, CCO_LIST* out) {
    if (list->num_ccos <= 0) return mpm__SetError(0, GCC_EMPTY_CCO, MPM_ERROR);
    GccCCOList work;
    int changed = 0;
    if ((options & (0x4000 | 0x8000)) == 0) {
        if (const KXX_CODE rc =
                gcc__CCOListRemoveSeamPole(0x20, list, surface, tol, &work.list, &changed))
            return rc;
    } else {
        for (std::int32_t i = 0; i < list->num_ccos; ++i)
            if (const KXX_CODE rc =
                    gcc__CCOListAddCCO(0, list->orig_ptr, &list->ccos[i], &work.list))
                return rc;
    }
    int corrected = 0;
    if (const KXX_CODE rc = gcc__CCOListCorrectSeamCurves(0, &work.list, surface, tol, &corrected))
        return rc;
    // The seam correction cuts and chains the whole list; the pole removal only the loops it
    // shortened, so a loop beside them may still jump across the seam.
    if (corrected == 0)
        if (const KXX_CODE rc = gcc__CCOListFormContCCO(options, tol, surface, &work.list))
            return rc;
    if (work.list.num_ccos == 1 && work.list.ccos[0].cco_flag == 1) return 0;

    double bounds[4];
    if (const KXX_CODE rc = gdx_GetSurfPBounds(0, surface, bounds)) return rc;
    GccCCOList open, inner, broken;
    if (const KXX_CODE rc = gcc__CCOListToUVBoundCCOList(0, bounds, &work.list, tol, &open.list,
                                                         &inner.list, &broken.list))
        return rc;
    if (broken.list.num_ccos > 0) return mpm__SetError(0, GCC_CCO_INTERNAL_DISCONT, MPM_ERROR);
    if (open.list.num_ccos == 0) return 0;
    if (const KXX_CODE rc = OpenAtWholeSeams(surface, bounds, tol, &open.list, &inner.list))
        return rc;
    if (const KXX_CODE rc = gcc__CCOListToCloseBoundCCOList(options, bounds, closure, &open.list,
                                                            &inner.list, tol, out))
        return rc;
    for (std::int32_t i = 0; i < open.list.num_ccos; ++i)
        if (const KXX_CODE rc = gcc__CCOListAddCCO(0, list->orig_ptr, &open.list.ccos[i], out))
            return rc;
    if (const KXX_CODE rc = gcc__CCOListContSenseOrder(0, out, tol)) return rc;
    for (std::int32_t i = 0; i < inner.list.num_ccos; ++i)
        if (const KXX_CODE rc = gcc__CCOListAddCCO(0, list->orig_ptr, &inner.list.ccos[i], out))
            return rc;
    // The closing segments came first and carry no parent; the loops are still the surface's.
    out->orig_ptr = list->orig_ptr;
    return 0;
}
