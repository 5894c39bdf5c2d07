#include "kxelib/gdx/gdx_curvegeom_int.h"

int gdx__ConicLengthUtility(int /*options*/, const gdx_conic* conic, double* stack, int top,
                            double accuracy, double* length) {
    double* S = stack + 14 * top;  // ts, Cs, Vs, te, Ce, Ve
    const double *Cs = S + 1, *Vs = S + 4, *Ce = S + 8, *Ve = S + 11;
    const double tm = (S[0] + S[7]) * 0.5;
    double M[6];
    gdx__EvalConicDerivs(0, conic, tm, 1, M);
    const double c = mth_GetDistance(3, Cs, M) + mth_GetDistance(3, M, Ce);
    // Parallelism is a matter of directions: the tolerance compares squared lengths, so
    // derivatives of a small conic would all read as parallel and every span as its chord.
    double Us[3], Ue[3], X[3];
    const bool parallel = mth_UnitizeVector(3, Vs, Us) != 0 || mth_UnitizeVector(3, Ve, Ue) != 0 ||
                          mth_Intersect3DLines(6, gdx_Tol(PARALLEL_LINES_TOL), Cs, Us, Ce, Ue,
                                               nullptr, nullptr, X) != 0;
    if (parallel || c <= gdx_Tol(ZERO_TOL)) {
        *length = c;
        return 1;
    }
    const double T = mth_GetDistance(3, Cs, X) + mth_GetDistance(3, X, Ce);
    const double L = (T + c) * 0.5;
    if (std::fabs(T - c) / L <= accuracy * 0.01) {
        *length = L;
        return 1;
    }
    // Split: the top becomes [ts, tm], the next record [tm, te].
    double* N = S + 14;
    for (int k = 0; k < 7; ++k) N[7 + k] = S[7 + k];
    N[0] = tm;
    for (int k = 0; k < 6; ++k) N[1 + k] = M[k];
    S[7] = tm;
    for (int k = 0; k < 6; ++k) S[8 + k] = M[k];
    return 0;
}
