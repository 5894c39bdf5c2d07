#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx__EvalTrimCurveDerivs(int options, const gdx_trim_curve* trim, double t, int nder,
                                  double* der) {
    int closed = 0;
    double range[2];
    if (const KXX_CODE rc = gdx_GetCurveClosure(0, trim->curve, &closed)) return rc;
    if (const KXX_CODE rc = gdx_GetCurvePBounds(0, trim->curve, range)) return rc;
    const double ends[2] = {trim->t0, trim->t1};
    if (options & GDX_EVAL_NORMALISED) {
        double tau1 = 0.0;
        gdx__ConvertParmToTrimParm(0, trim->t1, closed, trim->sense, ends, range, &tau1);
        t = gdx__FromNormalised(t, 0.0, tau1);
    }
    double base_t = 0.0;
    gdx__ConvertTrimParmToParm(0, t, closed, trim->sense, ends, range, &base_t);
    if (const KXX_CODE rc =
            gdx_EvalCurveDerivs(options & ~GDX_EVAL_NORMALISED, trim->curve, base_t, nder, der))
        return rc;
    if (trim->sense == 0) gdx__ReverseDerivs(nder, der);
    return 0;
}
