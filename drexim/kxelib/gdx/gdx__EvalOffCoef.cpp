#include "kxelib/gdx/gdx_approx_kinds.h"

// The coefficient piece's point at t moved by d along N x T, T its unit tangent; where N lies
// along T, the z axis (or the x axis) stands in for N.
KXX_CODE gdx__EvalOffCoef(const double* coefs, int degree, const double* N, double d, double t,
                          double* P, int kind) {
    double T[3];
    if (const KXX_CODE rc = gdx__EvalCoefPntTang(coefs, degree, t, P, T, kind)) return rc;
    mth_UnitizeVector(3, T, T);
    static constexpr double Z[3] = {0.0, 0.0, 1.0}, X[3] = {1.0, 0.0, 0.0};
    double D[3];
    if (1.0 - std::fabs(mth_DotVector(3, N, T)) > kGdxEpsilon)
        mth_CrossVector(N, T, D);
    else if (1.0 - std::fabs(mth_DotVector(3, N, Z)) > kGdxEpsilon)
        mth_CrossVector(Z, T, D);
    else
        mth_CrossVector(X, T, D);
    mth_UnitizeVector(3, D, D);
    for (int c = 0; c < 3; ++c) P[c] += d * D[c];
    return 0;
}
