/*
 * Starts level at the curve's degree and, at each interior breakpoint, hands the derivatives from
 * both sides to gdx__ScanContinuity, which updates level; a negative level ends the scan.
 */
#include <vector>

#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx__GetParmSplCurveContinuity(int options, const gdx_spline_curve* curve,
                                        const double* tol, int* level) {
    *level = curve->degree;
    // Sized for the starting level, three coordinates per derivative.
    std::vector<double> A(3 * (curve->degree + 1)), B(A.size());
    for (int i = 1; i < curve->nsegs && *level >= 0; ++i) {
        if (const KXX_CODE rc = gdx_EvalParmSplDerivs(0, curve, curve->t[i], *level, A.data()))
            return rc;
        if (const KXX_CODE rc =
                gdx_EvalParmSplDerivs(GDX_EVAL_LEFT, curve, curve->t[i], *level, B.data()))
            return rc;
        gdx__ScanContinuity(options, tol, A.data(), B.data(), level);
    }
    return 0;
}
