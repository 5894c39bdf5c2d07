#include "kxelib/gdx/gdx_approx_kinds.h"

// The NURBS curve's point at t moved by d along N x T, T its unit tangent.
KXX_CODE gdx__EvalOffNurbCurvePnt(int options, const gdx_nurb_curve* curve, const double* N,
                                  double d, double t, double* P) {
    double der[6];
    if (const KXX_CODE rc = gdx__EvalNurbCurveDerivs(options, curve, t, 1, der)) return rc;
    double T[3], D[3];
    mth_UnitizeVector(3, der + 3, T);
    mth_CrossVector(N, T, D);
    for (int c = 0; c < 3; ++c) P[c] = der[c] + d * D[c];
    return 0;
}
