// A NURBS curve as a SPLINE: the piece in use when its bounds lie inside its knots, control
// points unweighted with their weights beside them.
#include <vector>

#include "dxf/dgdx.h"
#include "dxf/dxcr.h"
#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/mth/mth.h"

KXX_CODE dgdx__GDXNurbCurveToSpline(int /*options*/, MDA_PTR ptr, int model, MDA_PTR* out) {
    *out = 0;
    GdxLock lock;
    if (const KXX_CODE rc = lock.lock(0, ptr)) return rc;
    const auto* whole = lock.as<gdx_nurb_curve>();
    const double ptol = gdx_Tol(PARM_SPACE_PNT_TOL);
    const gdx_nurb_curve* curve = whole;
    GDX_OUT piece{};
    if (whole->bounds[0] - whole->knots[0] > ptol ||
        whole->knots[whole->num_of_knots - 1] - whole->bounds[1] > ptol) {
        if (const KXX_CODE rc = gdx_ExtractSubCurve(0, mda_PtrModel(ptr), whole, whole->bounds[0],
                                                    whole->bounds[1], gdx_Tol(MODEL_SPACE_PNT_TOL),
                                                    &piece))
            return lock.close(rc);
        curve = static_cast<const gdx_nurb_curve*>(piece.entity);
    }
    const int flag = (whole->closed ? 1 : 0) + (whole->periodic ? 2 : 0) +
                     (whole->rational ? 4 : 0) + (whole->planar || whole->xy_planar ? 8 : 0);
    const int n = curve->num_of_ctrl_pts;
    std::vector<double> points(3 * static_cast<std::size_t>(n), 0.0), weights(n);
    for (int i = 0; i < n; ++i) {
        const double* p = curve->ctrl_pts + 4 * i;
        weights[i] = p[3];
        mth_DivideVector(3, p, p[3], &points[3 * i]);  // a zero weight leaves (0, 0, 0)
    }
    KXX_CODE rc = dxcr_Spline(0, whole->hdr.orig_db_ptr, curve->degree, flag, curve->num_of_knots,
                              n, curve->knots, points.data(), weights.data(), model, out);
    if (rc == 0 && (flag & 3)) {
        // Closed only when the ends meet: the last point is made the first exactly.
        GdxLock made;
        rc = made.lock(MDA_LOCK_WRITE, *out);
        if (rc == 0) {
            auto* spline = made.as<dxf_spline>();
            double* first = spline->cntrlpnt[0];
            double* last = spline->cntrlpnt[n - 1];
            if (mth_CheckCoinPointsTol(0, gdx_Tol(MODEL_SPACE_PNT_TOL), 3, first, last))
                for (int k = 0; k < 3; ++k) last[k] = first[k];
            else
                spline->flag &= ~3;
            rc = made.release(MDA_UNLOCK_MODIFIED);
        }
    }
    if (piece.entity != nullptr && mda_FreeEntity(0, piece.entity) != 0 && rc == 0)
        rc = gdx__CleanupError("dgdx__GDXNurbCurveToSpline", __LINE__);
    return lock.close(rc);
}
