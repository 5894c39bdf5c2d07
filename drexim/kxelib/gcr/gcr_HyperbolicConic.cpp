/*
 * Checks the semi-axes and the parameter range of a hyperbola, packs its shape into five
 * coefficients and leaves building and entering it to gcr__Conic.
 */
#include <cmath>
#include <numbers>

#include "kxelib/gcr/gcr_int.h"

KXX_CODE gcr_HyperbolicConic(int options, MDA_PTR orig, const double* center, double z_depth,
                             double semi_axis, double semi_imag_axis, double t0, double t1,
                             const double* matrix, int model, MDA_PTR* out) {
    constexpr double kHalfPi = 0.5 * std::numbers::pi;
    *out = 0;
    if (const KXX_CODE rc = gcr__CheckModel(options, model)) return rc;
    if (!(options & GCR_NO_CHECKS)) {
        // Written so that a value that is no number, or an infinite axis, fails its check too.
        const double tol = gdx_Tol(ZERO_TOL);
        if (!(semi_axis > tol) || !std::isfinite(semi_axis)) return gcr__Fail(GCR_HYPER_SEMI_AXIS);
        if (!(semi_imag_axis > tol) || !std::isfinite(semi_imag_axis))
            return gcr__Fail(GCR_HYPER_SEMI_IMAG_AXIS);
        if (!(t0 >= -kHalfPi && t0 <= kHalfPi)) return gcr__Fail(GCR_HYPER_T0);
        // Only equality with t0 is refused, not reversed order: t0 = 0.5 with t1 = -0.5 passes.
        if (!(t1 >= -kHalfPi && t1 <= kHalfPi) || t1 == t0) return gcr__Fail(GCR_HYPER_T1);
    }
    // The layout must match what gcr__Conic reads: both axes, center x and y, then depth, as for
    // the ellipse. A null center means the origin.
    const double coeffs[5] = {semi_axis, semi_imag_axis, center != nullptr ? center[0] : 0.0,
                              center != nullptr ? center[1] : 0.0, z_depth};
    return gcr__Conic(options, orig, GDX_HYPERBOLA, coeffs, t0, t1, 0.0, matrix, model,
                      "gcr_HyperbolicConic", out);
}
