#include <cstdlib>
#include <new>

#include "kxelib/gcc/gcc.h"
#include "kxelib/gdx/gdx_messages.h"
#include "kxelib/mpm/mpm.h"
#include "kxelib/mth/mth.h"

namespace {
// The signed area of a loop's polygon, counter-clockwise positive.
KXX_CODE gcc__LoopArea(const CCO& cco, double* area) {
    double* points = nullptr;
    std::int32_t count = 0;
    const KXX_CODE rc = gcc__CCOApprox(0, &cco, 0.01, &points, &count);
    const GccBlock<double> held(points);
    *area = rc == 0 && count > 0 ? mth_Get2DArea(count, 3, points) : 0.0;
    return rc;
}
}  // namespace

// One list per group of the loops' relation, the outer loop first; with GCC_ORIENT_LOOPS outer
// loops are turned counter-clockwise and inner loops clockwise. lists: calloc'd, count lists, each
// and the array the caller's to free (also what was made before a failure).
KXX_CODE gcc__CCOListToOuterCCOLists(int options, const CCO_LIST* list, CCO_LIST** lists,
                                     std::int32_t* count) {
    *lists = nullptr;
    *count = 0;
    if ((options & (GCC_ORIENT_LOOPS | GCC_KEEP_LOOPS)) == 0)
        return mpm__SetError(0, GCC_INVALID_OPTION, MPM_ERROR);
    if (list->num_ccos <= 0) return mpm__SetError(0, GCC_EMPTY_CCO, MPM_ERROR);
    std::int32_t* relation = nullptr;
    if (const KXX_CODE rc = gcc__CCOListLoopsRelation(0, list, &relation)) return rc;
    const GccBlock<std::int32_t> held(relation);
    const std::int32_t groups = relation[0];
    auto* out = static_cast<CCO_LIST*>(std::calloc(groups > 0 ? groups : 1, sizeof(CCO_LIST)));
    if (out == nullptr) return mpm__SetError(0, GCC_NOMEMORY, MPM_FATAL);
    *lists = out;
    *count = groups;
    KXX_CODE rc = 0;
    for (std::int32_t g = 0, at = 1; rc == 0 && g < groups; ++g) {
        const std::int32_t size = relation[at];
        for (std::int32_t m = 0; rc == 0 && m < size; ++m) {
            GccCCO loop;
            rc = gcc__CCOsCat(4, &list->ccos[relation[at + 1 + m]], &loop.cco);
            if (rc == 0 && (options & GCC_ORIENT_LOOPS) != 0) {
                double area = 0.0;
                rc = gcc__LoopArea(loop.cco, &area);
                if (rc == 0 && (m == 0 ? area < 0.0 : area > 0.0))
                    rc = gcc__CCOReverse(0, &loop.cco);
            }
            if (rc == 0) rc = gcc__CCOListAddCCO(0, list->orig_ptr, &loop.cco, &out[g]);
        }
        at += size + 1;
    }
    return rc;
}
