#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx__GetPolylineContinuity(int options, const gdx_polyline* curve, const double* tol,
                                    int* level) {
    *level = 1;
    double A[6], B[6];
    const int n = curve->num_of_pnts;
    for (int i = 1; i <= n - 2 && *level >= 0; ++i) {
        if (const KXX_CODE rc = gdx_EvalPolylineDerivs(0, curve, i, 1, A)) return rc;
        if (const KXX_CODE rc = gdx_EvalPolylineDerivs(GDX_EVAL_LEFT, curve, i, 1, B)) return rc;
        gdx__ScanContinuity(options, tol, A, B, level);
    }
    if (curve->closed && *level >= 0) {
        if (const KXX_CODE rc = gdx_EvalPolylineDerivs(0, curve, n - 1.0, 1, A)) return rc;
        if (const KXX_CODE rc = gdx_EvalPolylineDerivs(GDX_EVAL_LEFT, curve, 0.0, 1, B)) return rc;
        gdx__ScanContinuity(options, tol, A, B, level);
    }
    return 0;
}
