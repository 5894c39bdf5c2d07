#include <cmath>
#include <numbers>

#include "kxelib/gcr/gcr_int.h"

KXX_CODE gcr_EllipticalConic(int options, MDA_PTR orig, const double* center, double z_depth,
                             double radius_1, double radius_2, double t0, double t1, double angle,
                             const double* matrix, int model, MDA_PTR* out) {
    constexpr double kTwoPi = 2.0 * std::numbers::pi;
    *out = 0;
    if (const KXX_CODE rc = gcr__CheckModel(options, model)) return rc;
    if (!(options & GCR_NO_CHECKS)) {
        // Written so that a radius that is no number, or infinite, fails its check too.
        const double tol = gdx_Tol(ZERO_TOL);
        if (!(radius_1 > tol) || !std::isfinite(radius_1)) return gcr__Fail(GCR_ELLIPSE_RADIUS_1);
        if (!(radius_2 > tol) || !std::isfinite(radius_2)) return gcr__Fail(GCR_ELLIPSE_RADIUS_2);
    }
    // The range is normalised whatever the options: t0 into [0, 2pi), t1 into (t0, t0 + 2pi].
    const bool full = std::fabs(t1 - t0) >= kTwoPi;
    mth_NormalizeParameterToRange(2, 0.0, kTwoPi, &t0);
    if (full)
        t1 = t0 + kTwoPi;
    else
        mth_NormalizeParameterToRange(1, t0, kTwoPi, &t1);
    const double coeffs[5] = {radius_1, radius_2, center != nullptr ? center[0] : 0.0,
                              center != nullptr ? center[1] : 0.0, z_depth};
    return gcr__Conic(options, orig, GDX_ELLIPSE, coeffs, t0, t1, angle, matrix, model,
                      "gcr_EllipticalConic", out);
}
