#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx__EvalPolylineDerivs(int options, const gdx_polyline* polyline, double t, int nder,
                                 double* der) {
    const int n = polyline->num_of_pnts;
    const double* P = polyline->points;
    if (const KXX_CODE rc = gdx__CheckParmRange(options, &t, 0.0, n - 1.0)) return rc;
    int i = 0, j = 0;
    double u = 0.0;
    if (n >= 2) {
        if (options & GDX_EVAL_NORMALISED) {
            const double h = 1.0 / (n - 1);
            i = static_cast<int>(t / h);
            u = (t - h * i) / h;
        } else {
            i = static_cast<int>(t);
            u = t - i;
        }
        if (i >= n - 1) {
            i = n - 2, j = n - 1, u = 1.0;
        } else {
            j = i + 1;
            if ((options & GDX_EVAL_LEFT) && i > 0 && u == 0.0) --i, --j, u = 1.0;
        }
    } else if (!(options & GDX_EVAL_NORMALISED)) {
        u = t;
    }
    // The point and the chord's direction, component by component as a loop would give them.
    const double* a = P + 3 * i;
    const double* b = P + 3 * j;
    const double ax = a[0], ay = a[1], az = a[2], bx = b[0], by = b[1], bz = b[2];
    const double v = 1.0 - u;
    der[0] = v * ax + u * bx, der[1] = v * ay + u * by, der[2] = v * az + u * bz;
    if (nder >= 1) der[3] = bx - ax, der[4] = by - ay, der[5] = bz - az;
    for (int k = 2; k <= nder; ++k) der[3 * k] = der[3 * k + 1] = der[3 * k + 2] = 0.0;
    return 0;
}
