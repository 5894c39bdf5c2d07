/*
 * Converts a polyline by handing its points to the point, line or polyline worker, depending on
 * how many there are, and then copies the polyline's original database pointer onto the result.
 */
#include <vector>

#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx__ConvertPolylineToNurbCurve(int options, const gdx_polyline* polyline, int model,
                                         GDX_OUT* out) {
    const int n = polyline->num_of_pnts;
    const double* P = polyline->points;
    // A plane normal whose z is exactly 1 or -1 means a plane parallel to xy, so z is constant and
    // P[2] can stand for all points.
    const bool in_xy =
        polyline->xy_planar || (polyline->planar && std::fabs(polyline->plane_normal[2]) == 1.0);
    const double tol = gdx_Tol(MODEL_SPACE_PNT_TOL);
    KXX_CODE rc = 0;
    if (n == 2) {
        rc = gdx__LineToNurbCurve(options, model, P, P + 3, out);
    } else if (n < 2) {
        rc = gdx__PointToNurbCurve(options & ~GDX_CONVERT_POINT_IN_PLACE, model, P, out);
    } else if (in_xy) {
        std::vector<double> pairs(2 * n);
        for (int i = 0; i < n; ++i) pairs[2 * i] = P[3 * i], pairs[2 * i + 1] = P[3 * i + 1];
        rc = gdx__PolylineToNurbCurve(options, model, 1, P[2], n, pairs.data(), tol, out);
    } else {
        rc = gdx__PolylineToNurbCurve(options, model, 0, P[2], n, P, tol, out);
    }
    if (rc != 0) return rc;
    const MDA_PTR orig = polyline->hdr.orig_db_ptr;
    if (options & GDX_CONVERT_ENTER) {
        // An entered result is reached through its db_ptr and has to be locked for the change; one
        // in memory is changed directly.
        void* e = nullptr;
        if (mda_LockEntity(0, out->db_ptr, &e) == 0) {
            mda_SetOrigDbptr(0, e, orig);
            mda_UnlockEntity(MDA_UNLOCK_MODIFIED, out->db_ptr);
        }
    } else {
        mda_SetOrigDbptr(0, out->entity, orig);
    }
    return 0;
}
