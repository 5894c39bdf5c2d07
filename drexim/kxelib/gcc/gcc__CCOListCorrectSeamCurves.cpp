/*
 * Corrects seam cells in place: gcc__CCOCellDetermineSeamPole picks them out, and their curves are
 * moved one by one. Once any has moved, gcc__CCOListFormContCCO rebuilds the list, since
 * neighbours that used to meet may now lie on opposite sides of the seam.
 */
#include "kxelib/gcc/gcc.h"
#include "kxelib/gdx/gdx_kernel.h"
#include "kxelib/gdx/gdx_messages.h"
#include "kxelib/gdx/gdx_cbs.h"
#include "kxelib/mpm/mpm.h"

// Straight cells lying on a seam are moved to the side of the seam their loop needs; the cells
// that moved take their new ends, and then the list is cut and chained again.
KXX_CODE gcc__CCOListCorrectSeamCurves(int /*options*/, CCO_LIST* list, MDA_PTR surface, double tol,
                                       int* corrected) {
    *corrected = 0;
    if (list->num_ccos <= 0) return mpm__SetError(0, GCC_EMPTY_CCO, MPM_ERROR);
    for (std::int32_t i = 0; i < list->num_ccos; ++i) {
        CCO& c = list->ccos[i];
        for (std::int32_t k = 0; k < c.num_cells; ++k) {
            CCO_CELL& cell = c.cells[k];
            std::int32_t side = 0;
            int seam = 0, pole = 0, full = 0;
            if (const KXX_CODE rc = gcc__CCOCellDetermineSeamPole(0, &cell, surface, tol, &side,
                                                                  &seam, &pole, &full))
                return rc;
            // A gap cell has no curve to move, so it is passed over even on a seam.
            if (seam == 0 || cell.curve == 0) continue;
            int moved = 0;
            if (const KXX_CODE rc =
                    gdx__ParmCurveCorrectSeam(0, cell.curve, surface, cell.cell_sense, &moved))
                return rc;
            if (moved == 0) continue;
            // With cell_sense 0 the cell runs against its curve, so its start is evaluated at
            // normalised parameter 1 and its end at 0.
            const double at[2] = {cell.cell_sense == 0 ? 1.0 : 0.0,
                                  cell.cell_sense == 0 ? 0.0 : 1.0};
            double* ends[2] = {cell.start_pnt, cell.end_pnt};
            for (int e = 0; e < 2; ++e)
                if (const KXX_CODE rc =
                        gdx_EvalCurveDerivs(GDX_EVAL_NORMALISED, cell.curve, at[e], 0, ends[e]))
                    return rc;
            // The CCO keeps its own copy of its outer ends, which must follow the first and last
            // cell or chaining would compare stale points. A single cell updates both.
            if (k == 0)
                for (int j = 0; j < 3; ++j) c.start_pnt[j] = cell.start_pnt[j];
            if (k + 1 == c.num_cells)
                for (int j = 0; j < 3; ++j) c.end_pnt[j] = cell.end_pnt[j];
            *corrected = 1;
        }
    }
    return *corrected != 0 ? gcc__CCOListFormContCCO(0, tol, surface, list) : 0;
}
