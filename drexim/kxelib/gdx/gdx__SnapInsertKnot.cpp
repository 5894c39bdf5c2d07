/*
 * Snaps a knot value to a neighbour within KNOT_TOL, sets its span in *k and returns how often the
 * knot already occurs there.
 */
#include "kxelib/gdx/gdx_kernel_int.h"

int gdx__SnapInsertKnot(const double* U, int num_of_knots, int order, double* u, int* k) {
    const int m = num_of_knots - 1;
    *k = gdx__FindKnot(0, U, num_of_knots, order, *u);
    const double ktol = gdx_Tol(KNOT_TOL);
    if (*u != U[*k] && *u != U[*k + 1]) {
        // After snapping up, *k must move to the last equal knot, because the multiplicity is
        // counted downwards from it.
        if (std::fabs(*u - U[*k + 1]) <= ktol) {
            *u = U[*k + 1];
            while (*k + 1 < m && U[*k + 1] == *u) ++*k;
        } else if (std::fabs(*u - U[*k]) <= ktol) {
            *u = U[*k];
        }
    }
    int s = 0;
    if (*u == U[*k])
        for (int i = *k; i > 0 && U[i] == *u; --i) ++s;
    return s;
}
