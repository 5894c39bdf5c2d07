/*
 * Builds a polyline entity around the caller's point block and derives its planar, xy-planar and
 * closed flags from the points. The block is used up either way: it becomes the entity's, or is
 * freed when a step fails.
 */
#include <cmath>

#include "kxelib/gcr/gcr_int.h"

namespace {
void gcr__PolylineFlags(gdx_polyline* pl) {
    const int n = pl->num_of_pnts;
    const double* P = pl->points;
    if (n > 2) {
        double d = 0.0;
        const int answer = mth_PointsInPlane(0, P, n, gdx_Tol(COPLANAR_TOL), pl->plane_normal, &d);
        pl->planar = answer > 0 ? 1 : 0;
        pl->xy_planar = answer == 2 ? 1 : 0;
        if (pl->xy_planar) {
            // The normal becomes exactly +z, whatever sign or rounding the plane fit left in it.
            pl->plane_normal[0] = pl->plane_normal[1] = 0.0;
            pl->plane_normal[2] = 1.0;
        }
        pl->closed = mth_GetDistance(3, P, P + 3 * (n - 1)) < gdx_Tol(MODEL_SPACE_PNT_TOL) ? 1 : 0;
        return;
    }
    // One or two points fix no single plane, so planar stays 0 and the normal zero even when
    // xy_planar becomes 1.
    pl->planar = 0;
    pl->closed = 0;
    pl->plane_normal[0] = pl->plane_normal[1] = pl->plane_normal[2] = 0.0;
    const double tol = gdx_Tol(COPLANAR_TOL);
    bool xy = std::fabs(P[2]) < tol;
    if (n == 2) xy = xy && std::fabs(P[5] - P[2]) < tol;
    pl->xy_planar = xy ? 1 : 0;
}
}  // namespace

KXX_CODE gcr_Polyline(int options, MDA_PTR orig, int n, double* points, int model, MDA_PTR* out) {
    static constexpr const char* kName = "gcr_Polyline";
    *out = 0;
    KXX_CODE rc = gcr__CheckModel(options, model);
    if (rc == 0 && !(options & GCR_NO_CHECKS) && n <= 0) rc = gcr__Fail(GCR_POLY_NUM_OF_PNTS);
    gdx_polyline* pl = nullptr;
    if (rc == 0) rc = gcr__New(model, GDX_POLYLINE_TF, &pl);
    if (rc == 0 && points != nullptr) rc = mda_AddMemory(0, pl, points, &pl->points);
    if (rc != 0) {
        // Attaching is the last step that can fail above, so on failure the block is still
        // free-standing.
        gcr__FreeBlock(points);
        return pl != nullptr ? gcr__Discard(pl, rc, kName, __LINE__) : rc;
    }
    pl->num_of_pnts = n;
    if (n > 0) gcr__PolylineFlags(pl);
    return gcr__Enter(0, pl, orig, kName, out);
}
