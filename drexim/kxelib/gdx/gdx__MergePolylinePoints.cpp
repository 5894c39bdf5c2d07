/*
 * Copies a polyline to 3D points, dropping inner points collinear with their neighbours, and
 * returns the number kept.
 */
#include "kxelib/gdx/gdx_curvegeom_int.h"

int gdx__MergePolylinePoints(const double* in, int n, int stride, int d, double* out) {
    const double tol = gdx_Tol(COLLINEAR_TOL);
    int k = 0;
    for (int i = 0; i < n; ++i) {
        double q[3] = {in[stride * i], in[stride * i + 1], d == 3 ? in[stride * i + 2] : 0.0};
        // Stepping back lets q overwrite the middle point.
        if (k >= 2 && mth_CheckDirColin(d, tol, out + 3 * (k - 2), out + 3 * (k - 1), q))
            --k;
        for (int c = 0; c < 3; ++c) out[3 * k + c] = q[c];
        ++k;
    }
    // Two coincident points count as one.
    if (k == 2 && mth_GetDistance(d, out, out + 3) <= gdx_Tol(ZERO_TOL)) k = 1;
    return k;
}
