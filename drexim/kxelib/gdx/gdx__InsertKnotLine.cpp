/*
 * Inserts u r times into one row of weighted points: the head is copied, the middle computed, the
 * tail shifted by r. With degree 3, k = 5, r = 1, old point 5 lands at 6.
 */
#include "kxelib/gdx/gdx_kernel_int.h"

void gdx__InsertKnotLine(const gdx_nurb_curve* line, double u, int k, int r, double* out) {
    const int p = line->degree, n = line->num_of_ctrl_pts - 1;
    const double* P = line->ctrl_pts;
    for (int i = 0; i <= 4 * (k - p) + 3; ++i) out[i] = P[i];
    gdx__NewPointsKnotInsert(0, line, u, k, r, out + 4 * (k - p + 1));
    for (int i = k; i <= n; ++i)
        for (int c = 0; c < 4; ++c) out[4 * (i + r) + c] = P[4 * i + c];
}
