/*
 * Finds the member curve under a composite's parameter, evaluates it there and corrects the result
 * for members traversed backwards.
 */
#include "kxelib/gdx/gdx_kernel_int.h"

KXX_CODE gdx__EvalCompositeDerivs(int options, const gdx_comp_curve* curve, double t, int nder,
                                  double* der) {
    MDA_PTR member = 0;
    double m = 0.0;
    if (const KXX_CODE rc = gdx__FindCompositeCurveParm(options, curve, t, &member, &m)) return rc;
    bool reversed = false;
    // Without a sense array every member runs forward.
    if (curve->sense != nullptr) {
        int i = 0;
        while (i < curve->num_of_curves && curve->curves[i] != member) ++i;
        reversed = curve->sense[i] == 0;
    }
    if (reversed) {
        if (options & GDX_EVAL_NORMALISED) {
            m = 1.0 - m;
        } else {
            double range[2];
            if (const KXX_CODE rc = gdx_GetCurvePBounds(0, member, range)) return rc;
            // Mirrors the parameter within the member's range: in 2 to 5, m = 3 becomes 5 - (3 -
            // 2) = 4.
            m = range[1] - (m - range[0]);
        }
    }
    if (const KXX_CODE rc = gdx_EvalCurveDerivs(options, member, m, nder, der)) return rc;
    if (reversed) gdx__ReverseDerivs(nder, der);
    return 0;
}
