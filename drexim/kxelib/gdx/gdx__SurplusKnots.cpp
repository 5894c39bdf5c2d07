/*
 * Marks the excess copies of knots repeated more often than the order, and tells whether an
 * interior knot reaches the order.
 */
#include <cstdlib>

#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx__SurplusKnots(const double* knots, int nk, int order, int lines,
                           std::vector<char>* drop_knot, std::vector<char>* drop_line,
                           bool* broken) {
    *broken = false;
    drop_knot->assign(nk, 0);
    drop_line->assign(lines, 0);
    int groups = 0;
    double* values = nullptr;
    int* mult = nullptr;
    if (const KXX_CODE rc = gdx_GetKnotInfo(0, nk, knots, &groups, &values, &mult)) return rc;
    // start is the index of the group's first knot. With order 4, a knot repeated 6 times from
    // index 0 drops 0 and 1.
    for (int g = 0, start = 0; g < groups; start += mult[g], ++g) {
        // The first e copies go, and the lines at the same positions.
        for (int q = start; q < start + mult[g] - order; ++q) {
            (*drop_knot)[q] = 1;
            if (q < lines) (*drop_line)[q] = 1;
        }
        if (g > 0 && g < groups - 1 && mult[g] >= order) *broken = true;
    }
    std::free(values);
    std::free(mult);
    return 0;
}
