/*
 * Builds a circular arc from a center, depth, radius and angle range and enters it in the model.
 * The range checks run before anything is allocated, so their failures have nothing to undo; once
 * the record exists, a failing matrix copy has to go through gcr__Discard.
 */
#include <cmath>
#include <numbers>

#include "kxelib/gcr/gcr_int.h"

KXX_CODE gcr_Arc(int options, MDA_PTR orig, const double* center, double z_depth, double radius,
                 double start_angle, double end_angle, const double* matrix, int model,
                 MDA_PTR* out) {
    constexpr double kTwoPi = 2.0 * std::numbers::pi;
    *out = 0;
    if (const KXX_CODE rc = gcr__CheckModel(options, model)) return rc;
    if (!(options & GCR_NO_CHECKS)) {
        const double angle_tol = gdx_Tol(ANGLE_TOL);
        // Written so that a NaN (a bulge of "nan" in a drawing, say) fails its check too.
        if (!(radius > gdx_Tol(ZERO_TOL)) || !std::isfinite(radius)) return gcr__Fail(GCR_ARC_RADIUS);
        if (!(start_angle >= 0.0 && start_angle <= kTwoPi + angle_tol))
            return gcr__Fail(GCR_ARC_START_ANGLE);
        // The end angle is not wrapped, so an arc that crosses angle zero runs past 2 pi: start
        // 6.0 with end 7.0 passes as a sweep of 1.0, while start 6.0 with end 0.72 fails.
        if (!(end_angle > start_angle + angle_tol)) return gcr__Fail(GCR_ARC_END_ANGLE);
        if (!((end_angle - start_angle) - kTwoPi <= angle_tol)) return gcr__Fail(GCR_ARC_ANGLE_DIFF);
    }
    gdx_arc* arc = nullptr;
    if (const KXX_CODE rc = gcr__New(model, GDX_ARC_TF, &arc)) return rc;
    arc->center[0] = center != nullptr ? center[0] : 0.0;
    arc->center[1] = center != nullptr ? center[1] : 0.0;
    arc->z_depth = z_depth;
    arc->radius = radius;
    arc->start_angle = start_angle;
    arc->end_angle = end_angle;
    if (const KXX_CODE rc = gcr__CopyMatrix(arc, matrix, &arc->matrix))
        return gcr__Discard(arc, rc, "gcr_Arc", __LINE__);
    return gcr__Enter(0, arc, orig, "gcr_Arc", out);
}
