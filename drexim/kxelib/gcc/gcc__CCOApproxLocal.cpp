/*
 * Turns a CCO into points in a local frame, cell by cell, and hands back one flat coordinate array
 * plus a point count per cell. The helper transforms a temporary copy of the cell's curve, so the
 * cell's own curve stays where it is; the main function appends each result to a growing buffer.
 * The outputs are written only once every cell has succeeded.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "kxelib/gcc/gcc.h"
#include "kxelib/gdx/gdx_approx.h"
#include "kxelib/gdx/gdx_int.h"

namespace {
// The cell's curve carried into the frame and approximated, in the cell's order of travel.
KXX_CODE gcc__CellPointsLocal(const CCO_CELL& cell, const double* matrix, std::int32_t* count,
                              double** points) {
    MDA_PTR copy = 0;
    if (const KXX_CODE rc = gdx_CopyEntity(0, mda_PtrModel(cell.curve), cell.curve, &copy)) return rc;
    gdx_approx_params params;
    params.method = GDX_APPROX_PER_SEG;
    params.tolerance = gdx_Tol(MODEL_SPACE_PNT_TOL);
    KXX_CODE rc = gdx_TransformCurve(0, copy, matrix);
    if (rc == 0) rc = gdx_LinearApproxCurvePoints(0, &params, copy, count, points);
    if (gdx_DeleteEntity(0, copy) != 0 && rc == 0) {
        std::free(*points);
        rc = gdx__CleanupError("gcc__CCOApproxLocal", __LINE__);
    }
    if (rc != 0) return rc;
    // Differing senses mean the cell runs against its curve. Whole triples are swapped from both
    // ends inwards: with 3 points, 0 and 2 trade places and 1 stays.
    if (cell.cell_sense != cell.ec_sense)
        for (std::int32_t k = 0, j = *count - 1; k < j; ++k, --j)
            std::swap_ranges(*points + 3 * k, *points + 3 * k + 3, *points + 3 * j);
    return 0;
}
}  // namespace

KXX_CODE gcc__CCOApproxLocal(int /*options*/, const CCO* cco, const double* matrix,
                             std::int32_t* num_curves, std::int32_t** counts,
                             std::int32_t* num_points, double** points) {
    const std::int32_t n = cco->num_cells > 0 ? cco->num_cells : 0;
    // At least one element is requested, since malloc(0) may return null and an empty CCO would
    // then pass for a memory failure.
    auto* per_cell = static_cast<std::int32_t*>(std::malloc(sizeof(std::int32_t) * std::max(n, 1)));
    if (per_cell == nullptr) return mpm__SetError(0, GCC_NOMEMORY, MPM_FATAL);
    double* all = nullptr;
    std::size_t total = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        std::int32_t count = 0;
        double* cell_points = nullptr;
        KXX_CODE rc = gcc__CellPointsLocal(cco->cells[i], matrix, &count, &cell_points);
        if (rc == 0 && count > 0) {
            // A failed realloc leaves the old block valid, so all is replaced only after the
            // check.
            auto* grown = static_cast<double*>(std::realloc(all, sizeof(double) * 3 * (total + count)));
            if (grown == nullptr) {
                rc = mpm__SetError(0, GCC_NOMEMORY, MPM_FATAL);
            } else {
                all = grown;
                std::memcpy(all + 3 * total, cell_points, sizeof(double) * 3 * count);
                total += count;
            }
        }
        std::free(cell_points);
        if (rc != 0) {
            std::free(all);
            std::free(per_cell);
            return rc;
        }
        // Cells of 5 and 3 points give counts {5, 3}, a total of 8 and 24 doubles.
        per_cell[i] = count;
    }
    *num_curves = n;
    *counts = per_cell;
    *num_points = static_cast<std::int32_t>(total);
    *points = all;
    return 0;
}
