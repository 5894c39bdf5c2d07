/*
 * Tells whether a stretch of parameter points truly departs from a seam. The point farthest from
 * the seam in parameter is evaluated and projected onto the seam's iso curve, and both the
 * parameter and the space distance must reach their tolerances.
 */
#include <cmath>

#include "kxelib/gdx/gdx_curvegeom.h"
#include "kxelib/gdx/gdx_parmspace_int.h"

KXX_CODE gdx__MTPSeamCrossingIsValid(int options, int model, MDA_PTR surface, MDA_PTR /*curve*/,
                                     MDA_PTR* iso, int first, int last, const double* uv,
                                     double lo, double hi, double iso_lo, double iso_hi,
                                     double dev_tol, double dist_tol, double iso_tol, int count,
                                     int* valid) {
    const bool u_seam = (options & 32) != 0;
    const double c = uv[first] < 0.5 * (lo + hi) ? lo : hi;
    double dmax = 0.0;
    int pmax = first;
    // uv holds interleaved pairs, so first must index a u for a u seam and a v otherwise.
    for (int p = first; p <= last; p += 2)
        if (std::fabs(uv[p] - c) > dmax) dmax = std::fabs(uv[p] - c), pmax = p;
    // Built only when the caller has none, and handed back for reuse.
    if (*iso == 0) {
        int uinf = 0, vinf = 0;
        gdx_SurfaceIsInfinite(0, surface, &uinf, &vinf);
        if (gdx__SeamIsoCurve(model, surface, u_seam, c, iso_lo, iso_hi, u_seam ? vinf : uinf,
                              iso_tol, iso) != 0)
            return 0;
    }
    const double u = u_seam ? uv[pmax] : uv[pmax - 1], v = u_seam ? uv[pmax + 1] : uv[pmax];
    double P[3], Q[3], t = 0.0;
    if (gdx_EvalSurfacePnt(0, surface, u, v, P) != 0) return 0;
    const KXX_CODE rc = gdx_ProjectPointCurve(GDX_PROJ_COARSE, *iso, P, -1.0, count, Q, &t);
    // A failure returns 0 with *valid untouched, so the caller must set it beforehand.
    if (rc != 0) return 0;
    *valid = dmax >= dev_tol && mth_GetDistance(3, P, Q) >= dist_tol;
    return 0;
}
