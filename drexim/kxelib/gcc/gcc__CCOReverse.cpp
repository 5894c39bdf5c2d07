/*
 * Turns a CCO round in place: the cells change order and ends are swapped, but only cell_sense
 * records the turn, the curves themselves are left alone.
 */
#include <algorithm>

#include "kxelib/gcc/gcc.h"

namespace {
void gcc__TurnCell(CCO_CELL& cell) {
    cell.cell_sense = cell.cell_sense == 0 ? 1 : 0;
    std::swap_ranges(cell.start_pnt, cell.start_pnt + 3, cell.end_pnt);
}
}  // namespace

KXX_CODE gcc__CCOReverse(int /*options*/, CCO* cco) {
    const std::int32_t n = cco->num_cells;
    for (std::int32_t i = 0, j = n - 1; i < j; ++i, --j) std::swap(cco->cells[i], cco->cells[j]);
    for (std::int32_t i = 0; i < n; ++i) gcc__TurnCell(cco->cells[i]);
    std::swap_ranges(cco->start_pnt, cco->start_pnt + 3, cco->end_pnt);
    return 0;
}
