/*
 * Transforms a spline curve's polynomial coefficients in place, then works out afresh whether it
 * lies in z = 0.
 */
#include <cmath>

#include "kxelib/gdx/gdx_int.h"

KXX_CODE gdx__TransformParmSplCurve(int /*options*/, gdx_spline_curve* curve,
                                    const double* matrix) {
    const int order = curve->order;
    char xy_planar = 1;
    for (int s = 0; s < curve->nsegs; ++s) {
        double* row = curve->xyz_coefs[s];
        for (int j = 0; j < order; ++j) {
            // A row holds all x coefficients, then y, then z: with order 4, coefficient 1 is at 1,
            // 5 and 9.
            double xyz[3] = {row[j], row[order + j], row[2 * order + j]};
            // Only the constant term is a position; a translation must not reach the others.
            gdx__TransformCoefficient(matrix, j == 0, xyz);
            row[j] = xyz[0];
            row[order + j] = xyz[1];
            row[2 * order + j] = xyz[2];
        }
    }
    for (int s = 0; s < curve->nsegs && xy_planar; ++s)
        for (int j = 0; j < order && xy_planar; ++j)
            if (std::fabs(curve->xyz_coefs[s][2 * order + j]) > gdx_Tol(ZERO_TOL)) xy_planar = 0;
    curve->xy_planar = xy_planar;
    return 0;
}
