/*
 * Builds a polyline entity from packed 2D or 3D points, merging them first and then classifying
 * what is left as planar, in the xy plane or closed. The buffer is allocated for the full input
 * count and cut down once the merged count is known.
 */
#include "kxelib/gdx/gdx_curvegeom_int.h"

KXX_CODE gdx__CreatePolyline(int options, MDA_PTR orig, int n, int xy, const double* points,
                             int model, double closure_tol, GDX_OUT* result) {
    void* e = nullptr;
    if (const KXX_CODE rc = mda_MallocEntity2(0, model, GDX_POLYLINE_TF, &e)) return rc;
    auto* pl = static_cast<gdx_polyline*>(e);
    if (const KXX_CODE rc = mda_Malloc(0, pl, sizeof(double) * 3 * n, &pl->points)) {
        mda_FreeEntity(0, pl);
        return rc;
    }
    const int d = xy ? 2 : 3;
    const int k = gdx__MergePolylinePoints(points, n, d, d, pl->points);
    double* P = pl->points;
    pl->num_of_pnts = k;
    pl->xy_planar = xy ? 1 : 0;
    if (k > 2) {
        double offset = 0.0;
        const int r = mth_PointsInPlane(1, P, k, gdx_Tol(COPLANAR_TOL), pl->plane_normal, &offset);
        pl->planar = r > 0;
        if (r == 2 || r == -2) pl->xy_planar = 1;
        if (xy || (pl->planar && r == 2))
            pl->plane_normal[0] = pl->plane_normal[1] = 0.0, pl->plane_normal[2] = 1.0;
        // Stored points lie three doubles apart even for 2D input, where d = 2 limits the distance
        // to x and y.
        pl->closed = mth_GetDistance(d, P, P + 3 * (k - 1)) <= closure_tol;
    } else {
        const double ctol = gdx_Tol(COPLANAR_TOL);
        pl->planar = pl->closed = 0;
        pl->plane_normal[0] = pl->plane_normal[1] = pl->plane_normal[2] = 0.0;
        // One or two points define no plane, so the z values decide. P[5] is read only when a
        // second point exists.
        pl->xy_planar = std::fabs(P[2]) <= ctol && (k < 2 || std::fabs(P[5] - P[2]) <= ctol);
    }
    if (k < n)
        if (const KXX_CODE rc = mda_Realloc(0, pl, pl->points, sizeof(double) * 3 * k, &pl->points)) {
            mda_FreeEntity(0, pl);
            return rc;
        }
    if (orig != 0) mda_SetOrigDbptr(0, pl, orig);
    return gdx__Deliver(options, pl, result);
}
