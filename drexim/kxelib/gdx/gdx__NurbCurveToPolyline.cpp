/*
 * Turns a NURBS curve made of straight pieces into a polyline whose vertices are its merged
 * control points. The curve stays locked while it is read, and each failure after the polyline is
 * allocated frees it again before returning.
 */
#include "kxelib/gdx/gdx_curvegeom_int.h"

KXX_CODE gdx__NurbCurveToPolyline(int options, int model, MDA_PTR curve, GDX_OUT* result) {
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, curve)) return rc;
    const auto* c = lock.as<gdx_nurb_curve>();
    if (c->rational || (c->degree > 1 && !gdx__CheckNurbCurveLine(c)))
        return lock.close(mpm__SetError(0, GDX_NURBNOTPOLYLINE, MPM_ERROR));
    void* e = nullptr;
    if (const KXX_CODE rc = mda_MallocEntity2(0, model, GDX_POLYLINE_TF, &e)) return lock.close(rc);
    auto* pl = static_cast<gdx_polyline*>(e);
    mda_SetOrigDbptr(0, pl, c->hdr.orig_db_ptr);
    const int n = c->num_of_ctrl_pts;
    if (const KXX_CODE rc = mda_Malloc(0, pl, sizeof(double) * 3 * n, &pl->points)) {
        mda_FreeEntity(0, pl);
        return lock.close(rc);
    }
    // Control points lie four doubles apart, polyline points three. Only k of the n allocated
    // points are in use, so the block is cut down below when k is smaller.
    const int k = gdx__MergePolylinePoints(c->ctrl_pts, n, 4, c->xy_planar ? 2 : 3, pl->points);
    pl->num_of_pnts = k;
    // Two points or fewer span no plane and close no loop, whatever the curve's flags say.
    pl->planar = k > 2 ? c->planar : 0;
    pl->xy_planar = c->xy_planar;
    pl->closed = k > 2 ? c->closed : 0;
    for (int i = 0; i < 3; ++i) pl->plane_normal[i] = pl->planar ? c->plane_normal[i] : 0.0;
    if (k < n)
        if (const KXX_CODE rc = mda_Realloc(0, pl, pl->points, sizeof(double) * 3 * k, &pl->points)) {
            mda_FreeEntity(0, pl);
            return lock.close(rc);
        }
    if (const KXX_CODE rc = lock.release()) {
        mda_FreeEntity(0, pl);
        return rc;
    }
    return gdx__Deliver(options, pl, result);
}
