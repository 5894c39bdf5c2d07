#include <numbers>

#include "kxelib/gdx/gdx_approx_kinds.h"

// Both lines of a torus are circles, counted by the method at their radius: u runs about the
// tube, so a line of constant v is a tube circle and one of constant u a circle about the axis.
// The rectangle (u0, u1, v0, v1) normalises the parameter points.
KXX_CODE gdx__ApproxIsoParmTrimTorus(int options, const gdx_torus* s, const double* rect,
                                      int selector, double value, double start, double end) {
    const double span = (end - start) * (options & 1 ? 2.0 * std::numbers::pi : 1.0);
    const double held = options & 1 ? value * 2.0 * std::numbers::pi : value;
    const double radius =
        selector == 0 ? std::fabs(s->maj_radius + s->min_radius * std::cos(held)) : s->min_radius;
    int n = 0;
    if (const KXX_CODE rc = gdx__IsoArcCount(span, radius, &n)) return rc;
    const double r[4] = {rect[0], rect[2], rect[1], rect[3]};
    return gdx__ApproxIsoAnalytic(n, selector, value, start, end, r,
                                  [&](double u, double v, double* P) {
                                      return gdx_EvalTorusPnt(options, s, u, v, P);
                                  });
}
