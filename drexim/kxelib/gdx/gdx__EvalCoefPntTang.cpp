/*
 * Gives a coefficient curve's point and unit tangent by normalising the derivative from
 * gdx__EvalCoefForm in place.
 */
#include "kxelib/gdx/gdx_kernel_int.h"
#include "kxelib/mth/mth.h"

KXX_CODE gdx__EvalCoefPntTang(const double* coeffs, int n, double t, double* point, double* tangent,
                              int kind) {
    if (kind < 0 || kind > 3) return 0;
    gdx__EvalCoefForm(coeffs, n, t, point, tangent, kind);
    mth_UnitizeVector(3, tangent, tangent);
    return 0;
}
