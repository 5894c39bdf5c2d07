/*
 * Passes the same radius for both ends of a circle sweep, which makes the surface a cylinder.
 */
#include "kxelib/gdx/gdx_surface_int.h"
#include "kxelib/gdx/gdx_surfconv.h"

KXX_CODE gdx__CylinderToNurbSurf(int options, int model, const double* ref, double r,
                                 const double* centre, const double* top, GDX_OUT* out) {
    return gdx__CircleSweepToNurbSurf(options, model, 2, ref, r, r, centre, top, out);
}
