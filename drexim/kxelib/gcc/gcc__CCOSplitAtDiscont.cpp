#include "kxelib/gcc/gcc.h"
#include "kxelib/gdx/gdx_messages.h"
#include "kxelib/mpm/mpm.h"
#include "kxelib/mth/mth.h"

// The runs of cells that meet end to start within the tolerance, one CCO each, added to list
// (emptied first) with the parent. The joint from the last cell back to the first is not a cut.
KXX_CODE gcc__CCOSplitAtDiscont(int /*options*/, MDA_PTR parent, double tol, const CCO* cco,
                                CCO_LIST* list) {
    if (cco->num_cells <= 0) return mpm__SetError(0, GCC_EMPTY_CCO, MPM_ERROR);
    gcc__CCOListFree(0, list);
    const std::int32_t n = cco->num_cells;
    for (std::int32_t i = 0, from = 0; i < n; ++i) {
        if (i + 1 < n &&
            mth_CheckCoinPointsTol(0, tol, 3, cco->cells[i].end_pnt, cco->cells[i + 1].start_pnt))
            continue;
        CCO run{};
        KXX_CODE rc = gcc__CCOCreate(0, cco->orig_ptr, i - from + 1, &cco->cells[from], &run);
        if (rc == 0) rc = gcc__CCOListAddCCO(0, parent, &run, list);
        gcc__CCOFree(0, &run);
        if (rc != 0) return rc;
        from = i + 1;
    }
    return 0;
}
