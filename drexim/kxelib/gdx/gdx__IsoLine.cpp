/*
 * Builds a polyline between two points and delivers it; ends that coincide within ZERO_TOL give a
 * polyline of one point.
 */
#include "kxelib/gdx/gdx_iso_int.h"

KXX_CODE gdx__IsoLine(int options, MDA_PTR orig, int model, const double* P0, const double* P1,
                      GDX_OUT* out) {
    const int n = mth_GetDistance(3, P0, P1) <= gdx_Tol(ZERO_TOL) ? 1 : 2;
    void* e = nullptr;
    if (const KXX_CODE rc = mda_MallocEntity2(0, model, GDX_POLYLINE_TF, &e)) return rc;
    auto* pl = static_cast<gdx_polyline*>(e);
    // The point array is allocated against the polyline, which is freed again if this fails.
    if (const KXX_CODE rc = mda_Malloc(0, pl, sizeof(double) * 3 * n, &pl->points)) {
        mda_FreeEntity(0, pl);
        return rc;
    }
    mda_SetOrigDbptr(0, pl, orig);
    std::copy_n(P0, 3, pl->points);
    if (n == 2) std::copy_n(P1, 3, pl->points + 3);
    pl->num_of_pnts = n;
    pl->planar = pl->closed = 0;
    pl->plane_normal[0] = pl->plane_normal[1] = pl->plane_normal[2] = 0.0;
    // A single point is tested against the coplanar tolerance; two points must each be within
    // ZERO_TOL of z = 0.
    const double ztol = gdx_Tol(ZERO_TOL), ctol = gdx_Tol(COPLANAR_TOL);
    pl->xy_planar = n == 1 ? std::fabs(P0[2]) <= ctol
                           : std::fabs(P0[2]) <= ztol && std::fabs(P1[2]) <= ztol &&
                                 std::fabs(P0[2] - P1[2]) <= ctol;
    return gdx__Deliver(options & GDX_ISO_ENTER, pl, out);
}
