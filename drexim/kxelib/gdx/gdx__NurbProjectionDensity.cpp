#include "kxelib/gdx/gdx_parmspace_int.h"
#include "kxelib/gdx/gdx_surfconv.h"

// The surface's own points per span, more of them along a direction that is long against the
// other, and half as many again across a collapsed edge, whose neighbourhood crowds its rows.
void gdx__NurbProjectionDensity(const gdx_nurb_surf* surface, int pole_mask, int* nu, int* nv,
                                int* aspect) {
    int us = 1, vs = 1, up = 2, vp = 2;
    gdx__SetNurbSurfaceApproxParams(0, surface, &us, &vs, &up, &vp);
    double su = 0, sv = 0;
    gdx__RoughSizeNurbSurf(0, surface, &su, &sv);
    const double r = su / sv;
    int code = 0;
    if (r >= 120) up *= 3, code = 1;
    else if (r >= 12) up *= 2, code = 1;
    if (r <= 0.012) vp *= 3, code = 2;
    else if (r <= 0.12) vp *= 2, code = 2;
    if (pole_mask & (1 | 4)) up = up * 3 / 2;
    if (pole_mask & (2 | 8)) vp = vp * 3 / 2;
    *nu = up, *nv = vp, *aspect = code;
}
