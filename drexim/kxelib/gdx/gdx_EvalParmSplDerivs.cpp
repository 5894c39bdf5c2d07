#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx_EvalParmSplDerivs(int options, const gdx_spline_curve* spline, double t, int nder,
                               double* der) {
    return gdx__EvalParmSplDerivs(options, spline, t, nder, der);
}
