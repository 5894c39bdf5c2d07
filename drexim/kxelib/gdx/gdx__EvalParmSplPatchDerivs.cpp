#include "kxelib/gdx/gdx_surface_int.h"

void gdx__EvalParmSplPatchDerivs(double*** patch, int p, int q, int du, int dv, double s, double t,
                                 double* d) {
    // E[k] holds, for each power of t, the k-th s-derivative of its row: a polynomial in t.
    double row[3 * GDX_MAX_ORDER], out[3 * GDX_MAX_ORDER];
    double E[GDX_MAX_ORDER][3 * GDX_MAX_ORDER];
    for (int j = 0; j <= q; ++j) {
        for (int i = 0; i <= p; ++i)
            for (int c = 0; c < 3; ++c) row[3 * i + c] = patch[j][i][c];
        gdx__EvalVVPoly(row, p, s, du, out);
        for (int k = 0; k <= du; ++k)
            for (int c = 0; c < 3; ++c) E[k][3 * j + c] = out[3 * k + c];
    }
    for (int k = 0; k <= du; ++k) {
        gdx__EvalVVPoly(E[k], q, t, dv, out);
        for (int l = 0; l <= dv; ++l)
            for (int c = 0; c < 3; ++c) gdx_SurfDeriv(d, k, l)[c] = out[3 * l + c];
    }
}
