/*
 * Adds up the legs of the control polygon and calls the curve degenerate when the total stays
 * within the model point tolerance; the curve itself is not evaluated.
 */
#include "kxelib/gdx/gdx_curvegeom_int.h"

int gdx__CheckNurbCurveDegenerate(const gdx_nurb_curve* curve) {
    const int d = curve->xy_planar ? 2 : 3;
    const double tol = gdx_Tol(MODEL_SPACE_PNT_TOL);
    double prev[3], length = 0.0;
    gdx__GetNurbCurveCtrlPoint(curve, 0, prev);
    for (int i = 1; i < curve->num_of_ctrl_pts; ++i) {
        double q[3];
        gdx__GetNurbCurveCtrlPoint(curve, i, q);
        length += mth_GetDistance(d, prev, q);
        // The sum cannot shrink, so the first excess settles the answer.
        if (length > tol) return 0;
        prev[0] = q[0], prev[1] = q[1], prev[2] = q[2];
    }
    return 1;
}
