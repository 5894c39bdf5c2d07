#include "kxelib/gdx/gdx_surface_int.h"

// Window rows are the v-weighted sums per u control column of the span; when the span moves on,
// the rows still wanted slide down and only the new columns are summed.
KXX_CODE gdx__NurbSurfGridNormalsUtility(int /*unused*/, double* const* ctrl_pts, int u_order,
                                         int v_order, int prev_span, int span, int v_span,
                                         const double* nv, double* A, double* B) {
    constexpr int R = GDX_MAX_ORDER;
    const int p = u_order - 1, q = v_order - 1;
    int shift = span - prev_span;
    if (shift == 0) return 0;
    if (shift > u_order || shift < 0) shift = u_order;
    for (int c = 0; c < 4; ++c)
        for (int r = shift; r <= p; ++r) {
            A[c * R + r - shift] = A[c * R + r];
            B[c * R + r - shift] = B[c * R + r];
        }
    const double* dnv = nv + v_order;
    for (int r = u_order - shift; r <= p; ++r) {
        double a[4] = {}, b[4] = {};
        const int col = 4 * (span - p + r);
        for (int l = 0; l <= q; ++l) {
            const double* c = ctrl_pts[v_span - q + l] + col;
            for (int k = 0; k < 4; ++k) a[k] += nv[l] * c[k], b[k] += dnv[l] * c[k];
        }
        for (int k = 0; k < 4; ++k) A[k * R + r] = a[k], B[k * R + r] = b[k];
    }
    return 0;
}
