#include "kxelib/gdx/gdx_kernel_int.h"

// Exact forms only: a copy, raised to the requested degree when that is higher.
KXX_CODE gdx__ApproxNurbCurveWithNurb(int options, int model, const gdx_nurb_curve* curve,
                                      double /*tol*/, int /*iterations*/, int degree,
                                      GDX_OUT* out) {
    gdx_nurb_curve* c = nullptr;
    if (const KXX_CODE rc = gdx__CopyNurbCurve(0, model, curve, &c)) return rc;
    const bool clamped =
        curve->knots[0] == curve->knots[curve->degree] &&
        curve->knots[curve->num_of_knots - 1] == curve->knots[curve->num_of_knots - curve->order];
    while (clamped && c->degree < degree && degree <= GDX_MAX_DEG) {
        if (const KXX_CODE rc = gdx_ElevateCurveDegree(0, c)) {
            gdx__Discard(c);
            return rc;
        }
    }
    return gdx__Deliver(options, c, out);
}
