/*
 * Moves a piece on a seam to the opposite bound when its neighbouring directions call for it.
 */
#include "kxelib/gdx/gdx_parmspace_int.h"

KXX_CODE gdx__SeamSideOfPiece(double* a, double* c, const double* din, const double* dout,
                              int code_u, int code_v, const double* b, double p) {
    const auto side = [&](int code, int i, double lo, double hi) {
        // With bounds 0 to 1, a piece at 0 reached with din above p came from just below the seam,
        // so it moves to 1.
        if (code == 1 && (din[i] > p || dout[i] < -p)) a[i] = c[i] = hi;
        if (code == 2 && (din[i] < -p || dout[i] > p)) a[i] = c[i] = lo;
    };
    side(code_u, 0, b[0], b[1]);
    side(code_v, 1, b[2], b[3]);
    return 0;
}
