#include "kxelib/gcc/gcc.h"
#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/mth/mth.h"

// One straight line: every cell's curve straight and every cell's end running on from the first
// cell's start and end. A gap cell is straight by making.
KXX_CODE gcc__CCOIsLinear(int /*options*/, double tolerance, const CCO* cco, int* linear) {
    *linear = 1;
    for (std::int32_t i = 0; i < cco->num_cells && *linear == 1; ++i) {
        const CCO_CELL& c = cco->cells[i];
        if (i > 0 && !mth_CheckDirColin(3, tolerance, cco->cells[0].start_pnt,
                                        cco->cells[0].end_pnt, c.end_pnt))
            *linear = 0;
        if (c.curve == 0) continue;
        int straight = 0;
        if (const KXX_CODE rc = gdx_IsCurveLinear(0, c.curve, tolerance, &straight)) {
            *linear = 0;
            return rc;
        }
        if (straight == 0) *linear = 0;
    }
    return 0;
}
