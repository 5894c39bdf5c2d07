#include <numbers>

#include "kxelib/gdx/gdx_approx_kinds.h"

// A line of a sphere: both lines are arcs, counted by the method at its radius (a parallel as a great circle). The rectangle (u0, u1, v0, v1) normalises the parameter
// points.
KXX_CODE gdx__ApproxIsoParmTrimSphere(int options, const gdx_sphere* s, const double* rect,
                                      int selector, double value, double start, double end) {
    const double span = (end - start) * (options & 1 ? selector == 0 ? std::numbers::pi : 2.0 * std::numbers::pi : 1.0);
    int n = 0;
    if (const KXX_CODE rc = gdx__IsoArcCount(span, s->radius, &n)) return rc;
    const double r[4] = {rect[0], rect[2], rect[1], rect[3]};
    return gdx__ApproxIsoAnalytic(n, selector, value, start, end, r,
                                  [&](double u, double v, double* P) {
                                      return gdx_EvalSpherePnt(options, s, u, v, P);
                                  });
}
