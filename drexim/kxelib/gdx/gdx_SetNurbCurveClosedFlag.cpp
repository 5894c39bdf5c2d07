/*
 * Decides whether a NURBS curve meets itself at its bounds and, with GDX_CLOSE_EXACT, moves the
 * two end control points to their midpoint so that they coincide. A curve that is periodic or
 * bounded inside its knot range is first cut to its bounds, and the cut's data then replaces its
 * own.
 */
#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/mth/mth.h"

KXX_CODE gdx_SetNurbCurveClosedFlag(int options, gdx_nurb_curve* curve, double tol) {
    if (curve->num_of_ctrl_pts <= 2) {
        curve->closed = 0;
        return 0;
    }
    const double* U = curve->knots;
    // Only when the bounds are the outer knots of a non-periodic curve are the end control points
    // taken as its ends; otherwise the ends are evaluated.
    const bool simple = !curve->periodic && curve->bounds[0] == U[0] &&
                        curve->bounds[1] == U[curve->num_of_knots - 1];
    double A[3], B[3];
    if (simple) {
        gdx__GetNurbCurveCtrlPoint(curve, 0, A);
        gdx__GetNurbCurveCtrlPoint(curve, curve->num_of_ctrl_pts - 1, B);
    } else {
        if (const KXX_CODE rc = gdx__EvalNurbCurveDerivs(0, curve, curve->bounds[0], 0, A))
            return rc;
        if (const KXX_CODE rc = gdx__EvalNurbCurveDerivs(0, curve, curve->bounds[1], 0, B))
            return rc;
    }
    const double D = mth_GetSquaredDistance(3, A, B);
    curve->closed = D <= tol * tol ? 1 : 0;
    // A gap of exactly zero needs no closing.
    if (!curve->closed || !(options & GDX_CLOSE_EXACT) || D <= 0.0) return 0;

    gdx_nurb_curve* work = curve;
    if (!simple) {
        GDX_OUT cut{};
        if (const KXX_CODE rc = gdx_ExtractSubCurve(0, mda_PtrModel(curve->hdr.db_ptr), curve,
                                                    curve->bounds[0], curve->bounds[1], tol, &cut))
            return rc;
        work = static_cast<gdx_nurb_curve*>(cut.entity);
    }
    const int last = work->num_of_ctrl_pts - 1;
    gdx__GetNurbCurveCtrlPoint(work, 0, A);
    gdx__GetNurbCurveCtrlPoint(work, last, B);
    for (int i : {0, last}) {
        double* P = work->ctrl_pts + 4 * i;
        // Control points are stored multiplied by their weight, so the midpoint is scaled by each
        // point's own weight. Ends at x = 0 and 0.002 meet at 0.001, stored as 0.002 where the
        // weight is 2.
        for (int c = 0; c < 3; ++c) P[c] = 0.5 * (A[c] + B[c]) * P[3];
    }
    // Without a cut the edit was made directly in the caller's curve.
    if (work == curve) return 0;
    KXX_CODE rc = gdx__SetNurbArrays(curve, work->num_of_knots, work->knots, work->num_of_ctrl_pts,
                                     work->ctrl_pts);
    if (rc == 0) {
        curve->bounds[0] = work->bounds[0], curve->bounds[1] = work->bounds[1];
        curve->periodic = work->periodic;
        curve->planar = work->planar, curve->xy_planar = work->xy_planar;
        for (int c = 0; c < 3; ++c) curve->plane_normal[c] = work->plane_normal[c];
    }
    // The cut is a temporary and goes whether or not the copy succeeded.
    gdx__Discard(work);
    return rc;
}
