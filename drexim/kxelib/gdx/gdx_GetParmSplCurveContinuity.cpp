#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx_GetParmSplCurveContinuity(int options, MDA_PTR curve, const double* tol, int* level) {
    return gdx__WithLock(curve, [&](const GdxLock& lock) {
        return gdx__GetParmSplCurveContinuity(options, lock.as<gdx_spline_curve>(), tol, level);
    });
}
