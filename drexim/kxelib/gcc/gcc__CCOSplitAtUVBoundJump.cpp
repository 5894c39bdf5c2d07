#include <vector>

#include "kxelib/gcc/gcc.h"
#include "kxelib/gdx/gdx_messages.h"
#include "kxelib/gdx/gdx_parmspace.h"
#include "kxelib/mpm/mpm.h"

// Cuts a parameter CCO at every joint whose points jump (direction 0: across a seam or along a
// pole; 1 or 2: to the upper bound of u or v), the joint's points replaced by the test's. The
// closing joint only moves its points. Only a CCO found free of jumps, closing joint included,
// comes out marked as a whole loop. The CCO handed in is left as it was.
KXX_CODE gcc__CCOSplitAtUVJumps(int direction, MDA_PTR parent, MDA_PTR surface, const CCO* cco,
                                CCO_LIST* list) {
    if (cco->num_cells <= 0) return mpm__SetError(0, GCC_EMPTY_CCO, MPM_ERROR);
    std::vector<CCO_CELL> cells(cco->cells, cco->cells + cco->num_cells);
    const auto jump = [&](CCO_CELL& before, CCO_CELL& after, bool* found) -> KXX_CODE {
        int split = 0;
        double second[3], first[3];
        KXX_CODE rc = 0;
        if (direction != 0) {
            rc = gdx__PointsUVSplitParmJump(direction, before.end_pnt, after.start_pnt, surface,
                                            &split, second, first);
        } else {
            rc = gdx__PointsUVCrossSurfSeam(0, before.end_pnt, after.start_pnt, surface, &split,
                                            second, first);
            if (rc == 0 && split == 0)
                rc = gdx__PointsUVPoleJump(0, before.end_pnt, after.start_pnt, surface, &split,
                                           second, first);
        }
        if (rc != 0) return rc;
        *found = split == 1;
        if (*found)
            for (int k = 0; k < 3; ++k)
                before.end_pnt[k] = first[k], after.start_pnt[k] = second[k];
        return 0;
    };
    bool jumped = false, found = false;
    if (const KXX_CODE rc = jump(cells.back(), cells.front(), &found)) return rc;
    jumped = found;
    gcc__CCOListFree(0, list);
    const std::int32_t n = cco->num_cells;
    for (std::int32_t i = 0, from = 0; i < n; ++i) {
        found = false;
        if (i + 1 < n)
            if (const KXX_CODE rc = jump(cells[i], cells[i + 1], &found)) return rc;
        if (found) jumped = true;
        if (!found && i + 1 < n) continue;
        CCO piece{};
        KXX_CODE rc = gcc__CCOCreate(0, cco->orig_ptr, i - from + 1, &cells[from], &piece);
        piece.cco_flag = jumped ? 0 : 1;
        if (rc == 0) rc = gcc__CCOListAddCCO(0, parent, &piece, list);
        gcc__CCOFree(0, &piece);
        if (rc != 0) return rc;
        from = i + 1;
    }
    return 0;
}

KXX_CODE gcc__CCOSplitAtUVBoundJump(int /*options*/, MDA_PTR parent, MDA_PTR surface,
                                    const CCO* cco, CCO_LIST* list) {
    return gcc__CCOSplitAtUVJumps(0, parent, surface, cco, list);
}
