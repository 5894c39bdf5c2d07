/*
 * Reads one pole as a plain point, dividing out the weight when the curve is rational.
 */
#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/mth/mth.h"

void gdx__GetNurbCurveCtrlPoint(const gdx_nurb_curve* curve, int i, double* point) {
    const double* P = curve->ctrl_pts + 4 * i;
    const int d = curve->xy_planar ? 2 : 3;
    // A planar curve writes only x and y below.
    point[2] = 0.0;
    if (curve->rational)
        mth_DivideVector(d, P, P[3], point);
    else
        for (int c = 0; c < d; ++c) point[c] = P[c];
}
