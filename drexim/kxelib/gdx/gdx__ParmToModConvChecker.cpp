#include <cmath>

#include "kxelib/gdx/gdx_parmspace_int.h"

// A point is measured by its distance from the closest point of the fit near its parameter;
// deviation reports the largest distance measured.
KXX_CODE gdx__ParmToModConvChecker(int /*options*/, const gdx_nurb_curve* curve,
                                   const double* points, const double* parameters, int n,
                                   double bound, int** span_marks, double** new_knots,
                                   double* deviation, int* added) {
    const double dist_tol = 4.0 * gdx_Tol(MODEL_SPACE_PNT_TOL);
    const auto measure = [&](int i, double* d2) -> KXX_CODE {
        double t = 0.0, foot[3];
        gdx__ProjectPtCurveNewton(0, curve, points + 3 * i, parameters[i], 8, dist_tol, 0.00004,
                                  &t, foot);
        *d2 = mth_GetSquaredDistance(3, foot, points + 3 * i);
        return 0;
    };
    double max_d2 = 0.0;
    const KXX_CODE rc = gdx__CheckFitSpans(curve, parameters, n, 1, 0.00001, bound, true,
                                           measure, span_marks, new_knots, added, &max_d2);
    *deviation = std::sqrt(max_d2);
    return rc;
}
