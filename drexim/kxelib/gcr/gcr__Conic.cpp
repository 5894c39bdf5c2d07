/*
 * Fills a conic entity from five coefficients, a parameter range, an angle and an optional matrix,
 * then enters it. It checks neither model nor range, so callers must do that first.
 */
#include "kxelib/gcr/gcr_int.h"

KXX_CODE gcr__Conic(int /*options*/, MDA_PTR orig, char crvtyp, const double* coeffs, double t0,
                    double t1, double angle, const double* matrix, int model, const char* routine,
                    MDA_PTR* out) {
    gdx_conic* conic = nullptr;
    if (const KXX_CODE rc = gcr__New(model, GDX_CONIC_TF, &conic)) return rc;
    conic->crvtyp = crvtyp;
    for (int k = 0; k < 5; ++k) conic->coeffs[k] = coeffs[k];
    conic->t0 = t0;
    conic->t1 = t1;
    conic->angle = angle;
    if (const KXX_CODE rc = gcr__CopyMatrix(conic, matrix, &conic->matrix))
        return gcr__Discard(conic, rc, routine, __LINE__);
    return gcr__Enter(0, conic, orig, routine, out);
}
