#include <cstring>

#include "kxelib/gcc/gcc.h"

// A gap cell: no curve and no edge curve until the gap is filled.
KXX_CODE gcc__CCOCreateStartEnd(int /*options*/, const double* start, const double* end, CCO* cco) {
    CCO_CELL cell{};
    std::memcpy(cell.start_pnt, start, sizeof cell.start_pnt);
    std::memcpy(cell.end_pnt, end, sizeof cell.end_pnt);
    cell.cell_sense = 1;
    cell.ec_sense = 1;
    return gcc__CCOCreate(0, 0, 1, &cell, cco);
}
