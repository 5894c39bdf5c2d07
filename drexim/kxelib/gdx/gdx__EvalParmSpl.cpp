#include "kxelib/gdx/gdx_kernel_int.h"

void gdx__EvalParmSpl(int options, const gdx_spline_curve* spline, double t, int nder,
                      double* der) {
    const double* B = spline->t;
    const int n = spline->nsegs, p = spline->degree;
    // One period either side of the breakpoints.
    if (t < B[0]) t += B[n] - B[0];
    if (t > B[n]) t -= B[n] - B[0];
    int i;
    if (t <= B[0]) {
        i = 0;
    } else if (t >= B[n]) {
        i = n - 1;
    } else {
        i = gdx__SeqFindKnot(options, n + 1, B, t);
        if (i < 0) i = t <= B[0] ? 0 : n - 1;
    }
    const double u = t - B[i];
    const double* row = spline->xyz_coefs[i];
    double C[3 * GDX_MAX_ORDER];
    for (int j = 0; j <= p; ++j)
        for (int c = 0; c < 3; ++c) C[3 * j + c] = row[c * (p + 1) + j];
    const int nd = nder < p ? nder : p;
    gdx__EvalVVPoly(C, p, u, nd, der);
    for (int k = nd + 1; k <= nder; ++k) der[3 * k] = der[3 * k + 1] = der[3 * k + 2] = 0.0;
}
