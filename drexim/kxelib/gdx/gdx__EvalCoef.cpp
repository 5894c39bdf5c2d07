/*
 * Gives the point of a bare-coefficient curve through gdx__EvalCoefForm, whose tangent is dropped.
 */
#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx__EvalCoef(const double* coeffs, int n, double t, double* point, int kind) {
    double tangent[3];
    if (kind < 0 || kind > 3) return 0;
    gdx__EvalCoefForm(coeffs, n, t, point, tangent, kind);
    return 0;
}
