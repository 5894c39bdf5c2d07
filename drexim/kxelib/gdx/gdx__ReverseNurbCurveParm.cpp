/*
 * Reverses a curve in place over the same knot range, mirroring knots and bounds on c and turning
 * points and extra values round.
 */
#include <algorithm>

#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx__ReverseNurbCurveParm(double* knots, int num_of_knots, int degree, double* points,
                                   int num_points, int coords, double* extra, int num_extra,
                                   double* bounds) {
    if (degree < 1) return 0;
    const int m = num_of_knots - 1;
    const double c = knots[0] + knots[m];
    // A middle knot is mirrored onto its own place: 0 0 1 4 4 becomes 0 0 3 4 4.
    for (int i = 0, j = m; i <= j; ++i, --j) {
        const double ki = knots[i], kj = knots[j];
        knots[i] = c - kj;
        knots[j] = c - ki;
    }
    const double b0 = bounds[0];
    bounds[0] = c - bounds[1];
    bounds[1] = c - b0;
    for (int i = 0, j = num_points - 1; i < j; ++i, --j)
        std::swap_ranges(points + coords * i, points + coords * (i + 1), points + coords * j);
    if (extra != nullptr) std::reverse(extra, extra + num_extra);
    return 0;
}
