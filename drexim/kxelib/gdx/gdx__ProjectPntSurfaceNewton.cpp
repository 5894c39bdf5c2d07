/*
 * Forwards to gdx__ProjectPtSurfaceNewton with the arguments in the same order and a fixed 0
 * between perp_tol and u, and returns that result unchanged.
 */
#include "kxelib/gdx/gdx_surface_int.h"

int gdx__ProjectPntSurfaceNewton(int options, const void* surface, int u_closed, int v_closed,
                                 const double* bounds, const double* P, double u_start,
                                 double v_start, int limit, double step_tol, double perp_tol,
                                 double* u, double* v, double* point) {
    return gdx__ProjectPtSurfaceNewton(options, surface, u_closed, v_closed, bounds, P, u_start,
                                       v_start, limit, step_tol, perp_tol, 0, u, v, point);
}
