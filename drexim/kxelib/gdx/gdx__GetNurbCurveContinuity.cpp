/*
 * Finds the continuity level of a NURBS curve by comparing derivatives from both sides of its
 * knots. The level starts at the degree and is passed to gdx__ScanContinuity at each break, so
 * what one knot leaves is the starting point for the next. The work ends once the level falls
 * below 0.
 */
#include <vector>

#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx__GetNurbCurveContinuity(int options, const gdx_nurb_curve* curve, const double* tol,
                                     int* level) {
    *level = curve->degree;
    std::vector<double> A(3 * (curve->degree + 1)), B(A.size());
    const double* U = curve->knots;
    const int nk = curve->num_of_knots;
    const int first = gdx__FindKnot(0, U, nk, curve->order, curve->bounds[0]) + 1;
    const int last = gdx__FindKnot(0, U, nk, curve->order, curve->bounds[1]) + 1;
    for (int k = first; k < last && *level >= 0; ++k) {
        // Equal knots are one break, tested once.
        if (U[k] == U[k - 1]) continue;
        // Derivatives above the current level no longer matter, so they are not computed.
        if (const KXX_CODE rc = gdx__EvalNurbCurveDerivs(0, curve, U[k], *level, A.data()))
            return rc;
        if (const KXX_CODE rc =
                gdx__EvalNurbCurveDerivs(GDX_EVAL_LEFT, curve, U[k], *level, B.data()))
            return rc;
        gdx__ScanContinuity(options, tol, A.data(), B.data(), level);
    }
    // A closed curve has one more break, where its end meets its start.
    if (curve->closed && *level >= 0) {
        if (const KXX_CODE rc =
                gdx__EvalNurbCurveDerivs(0, curve, curve->bounds[1], *level, A.data()))
            return rc;
        if (const KXX_CODE rc =
                gdx__EvalNurbCurveDerivs(GDX_EVAL_LEFT, curve, curve->bounds[0], *level, B.data()))
            return rc;
        gdx__ScanContinuity(options, tol, A.data(), B.data(), level);
    }
    return 0;
}
