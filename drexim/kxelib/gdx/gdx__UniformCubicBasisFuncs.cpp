/*
 * Evaluates the four cubic B-spline basis functions on a uniform knot span.
 */
#include "kxelib/gdx/gdx_kernel.h"

KXX_CODE gdx__UniformCubicBasisFuncs(const double* U, double h, int i, double t, double* N) {
    // h must not be 0. At t = U[i], u is 0 and N is 1/6, 4/6, 1/6, 0.
    const double u = (t - U[i]) / h, u2 = u * u, u3 = u2 * u;
    N[0] = (1.0 - 3.0 * (u - u2) - u3) / 6.0;
    N[1] = (4.0 - 6.0 * u2 + 3.0 * u3) / 6.0;
    N[2] = (1.0 + 3.0 * (u + u2 - u3)) / 6.0;
    N[3] = u3 / 6.0;
    return 0;
}
