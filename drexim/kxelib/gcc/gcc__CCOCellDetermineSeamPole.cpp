#include "kxelib/gcc/gcc.h"
#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/gdx_surface.h"
#include "kxelib/mth/mth.h"

// Whether a cell runs straight along one side of the rectangle (side: 1 u min, 2 v max, 3 u max,
// 4 v min), and whether that side is a seam or a pole edge; full when it covers the side corner to
// corner.
KXX_CODE gcc__CCOCellDetermineSeamPole(int /*options*/, const CCO_CELL* cell, MDA_PTR surface,
                                       double tol, std::int32_t* side, int* on_seam, int* on_pole,
                                       int* full) {
    *side = 0, *on_seam = 0, *on_pole = 0, *full = 0;
    double b[4];
    if (const KXX_CODE rc = gdx_GetSurfPBounds(0, surface, b)) return rc;
    const double seg[6] = {cell->start_pnt[0], cell->start_pnt[1], cell->start_pnt[2],
                           cell->end_pnt[0],   cell->end_pnt[1],   cell->end_pnt[2]};
    std::int32_t direction = 0, partial = 0;
    if (const KXX_CODE rc = mth_PointsOnBounds(0, seg, b, tol, side, &direction, &partial))
        return rc;
    if (*side == 0) return 0;
    *full = partial == 0 ? 1 : 0;
    int linear = 1;  // a gap cell is straight
    if (cell->curve != 0)
        if (const KXX_CODE rc = gdx_IsCurveLinear(0, cell->curve, tol, &linear)) return rc;
    if (linear == 0) return 0;
    int u_closed = 0, v_closed = 0;
    if (const KXX_CODE rc = gdx_GetSurfaceClosure(0, surface, &u_closed, &v_closed)) return rc;
    const bool along_u_seam = u_closed == 1 && (*side == 1 || *side == 3);
    const bool along_v_seam = v_closed == 1 && (*side == 2 || *side == 4);
    if (along_u_seam || along_v_seam) {
        *on_seam = 1;
        return 0;
    }
    int poles = 0;
    if (const KXX_CODE rc = gdx_GetSurfPoles(0, surface, &poles)) return rc;
    static constexpr int kPoleBit[5] = {0, 8, 4, 2, 1};
    *on_pole = (poles & kPoleBit[*side]) != 0 ? 1 : 0;
    return 0;
}
