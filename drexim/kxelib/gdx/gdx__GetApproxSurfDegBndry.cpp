#include "kxelib/gdx/gdx_surfproj_int.h"

namespace {
// 1 while the polyline of n points (stride apart from first) stays within the tolerance.
int gdx__Collapsed(const double* points, int first, int n, int stride, double tol) {
    double length = 0.0;
    for (int i = 1; i < n; ++i) {
        length += mth_GetDistance(3, points + 3 * (first + (i - 1) * stride),
                                  points + 3 * (first + i * stride));
        if (length > tol) return 0;
    }
    return 1;
}
}  // namespace

KXX_CODE gdx__GetApproxSurfDegBndry(int /*options*/, int u_closed, int v_closed, int N, int nu,
                                    int nv, const double* points, int* first_row, int* last_row,
                                    int* first_col, int* last_col) {
    const double tol = gdx_Tol(MODEL_SPACE_PNT_TOL);
    *first_row = gdx__Collapsed(points, 0, nv, 1, tol);
    *last_row = gdx__Collapsed(points, N - nv, nv, 1, tol);
    *first_col = gdx__Collapsed(points, 0, nu, nv, tol);
    *last_col = gdx__Collapsed(points, nv - 1, nu, nv, tol);
    if (u_closed) *last_row = *first_row;
    if (v_closed) *last_col = *first_col;
    return 0;
}
