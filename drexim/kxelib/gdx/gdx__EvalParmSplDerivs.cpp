#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx__EvalParmSplDerivs(int options, const gdx_spline_curve* spline, double t, int nder,
                                double* der) {
    if (spline->degree > GDX_MAX_DEG) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    if (const KXX_CODE rc = gdx__CheckAndMap(options, &t, spline->t[0], spline->t[spline->nsegs]))
        return rc;
    gdx__EvalParmSpl(options, spline, t, nder, der);
    return 0;
}
