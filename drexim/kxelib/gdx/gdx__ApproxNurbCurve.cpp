#include "kxelib/gdx/gdx_int.h"

// One piece per non-empty knot span inside the curve's bounds.
KXX_CODE gdx__ApproxNurbCurve(int /*options*/, const gdx_nurb_curve* curve) {
    if (gdx__ApproxData == nullptr) return mpm__SetError(0, GDX_NOAPPROXDATA, MPM_ERROR);
    const double a = curve->bounds[0];
    const double b = curve->bounds[1];
    std::vector<double> breaks{a};
    for (int k = 0; k < curve->num_of_knots; ++k) {
        const double u = curve->knots[k];
        if (u > breaks.back() && u < b) breaks.push_back(u);
    }
    breaks.push_back(b);
    return gdx__ApproxSegments(gdx__ApproxData, breaks, [curve](double t, double* p) {
        double der[3];
        const KXX_CODE rc = gdx__EvalNurbCurveDerivs(0, curve, t, 0, der);
        for (int c = 0; c < 3; ++c) p[c] = der[c];
        return rc;
    });
}
