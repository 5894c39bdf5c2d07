/*
 * Allocates a quadratic NURBS curve of n Bezier segments, n from 1 to 4, with knots set and
 * control points left to the caller.
 */
#include "kxelib/gdx/gdx_curvegeom_int.h"

KXX_CODE gdx__NewBezierChain(int model, int n, gdx_nurb_curve** curve) {
    gdx_nurb_curve* c = nullptr;
    if (const KXX_CODE rc = gdx__NewNurbCurve(model, 2, 2 * n + 1, &c)) return rc;
    double* U = c->knots;
    U[0] = U[1] = U[2] = 0.0;
    static const double kInterior[5][3] = {
        {0, 0, 0}, {0, 0, 0}, {0.5, 0, 0}, {1.0 / 3.0, 2.0 / 3.0, 0}, {0.25, 0.5, 0.75}};
    // Double interior knots part the segments: n = 3 gives 0 0 0 1/3 1/3 2/3 2/3 1 1 1.
    for (int j = 1; j < n; ++j) U[2 * j + 1] = U[2 * j + 2] = kInterior[n][j - 1];
    U[2 * n + 1] = U[2 * n + 2] = U[2 * n + 3] = 1.0;
    c->bounds[0] = 0.0, c->bounds[1] = 1.0;
    c->planar = 1;
    c->periodic = 0;
    c->plane_normal[0] = c->plane_normal[1] = 0.0, c->plane_normal[2] = 1.0;
    *curve = c;
    return 0;
}
