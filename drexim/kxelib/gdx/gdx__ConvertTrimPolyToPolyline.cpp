/*
 * Cuts a polyline to the range of a trim. The piece is extracted in the base's direction, as a
 * tail with the head appended when the trim runs over the seam. Its planar and closed flags are
 * then brought up to date while the base is still locked, and sense 0 is left to
 * gdx__DeliverOfBaseKind.
 */
#include "kxelib/gdx/gdx_curvegeom_int.h"
#include "kxelib/gdx/gdx_curvetools_int.h"
#include "kxelib/mth/mth.h"

// A trimmed polyline as a polyline; over the seam of a closed one the tail and the head are
// joined.
KXX_CODE gdx__ConvertTrimPolyToPolyline(int options, MDA_PTR base, double t0, double t1, int sense,
                                        int model, GDX_OUT* out) {
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, base)) return rc;
    const auto* poly = lock.as<gdx_polyline>();
    const double tol = gdx_Tol(MODEL_SPACE_PNT_TOL);
    const int n = poly->num_of_pnts;
    GDX_OUT piece{};
    KXX_CODE rc = 0;
    const bool forward_over = sense != 0 && t0 >= t1;
    if (poly->closed && (forward_over || (sense == 0 && t0 <= t1))) {
        const double a = forward_over ? t0 : t1, b = forward_over ? t1 : t0;
        GDX_OUT head{};
        // Parameters count points, so n points span 0 to n - 1. With n = 5 and a forward trim from
        // 3 to 1, the tail is [3, 4] and the head [0, 1].
        rc = gdx__ExtractPolylineSubCurve(0, poly, model, a, n - 1, tol, &piece);
        if (rc == 0) rc = gdx__ExtractPolylineSubCurve(0, poly, model, 0.0, b, tol, &head);
        if (rc == 0) {
            auto* E = static_cast<gdx_polyline*>(piece.entity);
            const auto* F = static_cast<gdx_polyline*>(head.entity);
            // The tail's last point and the head's first are the same seam point and count once: 2
            // + 2 - 1 = 3.
            const int total = E->num_of_pnts + F->num_of_pnts - 1;
            rc = mda_Realloc(0, E, E->points, sizeof(double) * 3 * total, &E->points);
            if (rc == 0) {
                // Starts at 1 to leave out the shared seam point. The offset uses the tail's old
                // point count, so num_of_pnts may change only after the loop.
                for (int i = 1; i < F->num_of_pnts; ++i)
                    for (int c = 0; c < 3; ++c)
                        E->points[3 * (E->num_of_pnts + i - 1) + c] = F->points[3 * i + c];
                E->num_of_pnts = total;
            }
        }
        gdx__Discard(head.entity);
    } else {
        if (t0 > t1) {
            std::swap(t0, t1);
            sense = 0;
        }
        rc = gdx__ExtractPolylineSubCurve(0, poly, model, t0, t1, tol, &piece);
    }
    auto* E = static_cast<gdx_polyline*>(piece.entity);
    if (rc == 0) {
        // A piece of a polyline that lies in no plane may still lie in one, as three points do, so
        // the test is repeated for it.
        if (!poly->planar && !poly->xy_planar) {
            double d = 0.0;
            const int plane = mth_PointsInPlane(0, E->points, E->num_of_pnts, gdx_Tol(ZERO_TOL),
                                                E->plane_normal, &d);
            // Size 2 of either sign sets xy_planar, while planar needs a positive result; -2
            // therefore sets xy_planar alone.
            E->xy_planar = std::abs(plane) == 2 ? 1 : 0;
            E->planar = plane > 0 ? 1 : 0;
        }
        // A piece counts as closed only if its own first and last points meet within tolerance,
        // whatever the base was.
        E->closed =
            mth_GetDistance(3, E->points, E->points + 3 * (E->num_of_pnts - 1)) <= tol ? 1 : 0;
    }
    if ((rc = lock.close(rc, 0, 126)) != 0) {
        gdx__Discard(E);
        return rc;
    }
    return gdx__DeliverOfBaseKind(options, E, sense == 0, out, 0);
}
