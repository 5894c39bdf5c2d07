#include "kxelib/gcr/gcr_int.h"

// A decreasing range is refused like an empty one, and so is an end that is no number: the
// curve's parameter range must increase.
KXX_CODE gcr_ParabolicConic(int options, MDA_PTR orig, const double* vertex, double z_depth,
                            double p, double t0, double t1, const double* matrix, int model,
                            MDA_PTR* out) {
    *out = 0;
    if (const KXX_CODE rc = gcr__CheckModel(options, model)) return rc;
    if (!(options & GCR_NO_CHECKS) && !(t1 > t0)) return gcr__Fail(GCR_PARA_T1);
    const double coeffs[5] = {vertex != nullptr ? vertex[0] : 0.0,
                              vertex != nullptr ? vertex[1] : 0.0, 2.0 * p, 4.0 * p, z_depth};
    return gcr__Conic(options, orig, GDX_PARABOLA, coeffs, t0, t1, 0.0, matrix, model,
                      "gcr_ParabolicConic", out);
}
