#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx_EvalPolylineDerivs(int options, const gdx_polyline* polyline, double t, int nder,
                                double* der) {
    return gdx__EvalPolylineDerivs(options, polyline, t, nder, der);
}
