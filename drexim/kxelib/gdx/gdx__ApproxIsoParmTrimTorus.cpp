#include <numbers>

#include "kxelib/gdx/gdx_approx_kinds.h"

// A line of a torus: both lines are circles, counted by the method at the tube radius (constant u) or the major radius (constant v). The rectangle (u0, u1, v0, v1) normalises the parameter
// points.
KXX_CODE gdx__ApproxIsoParmTrimTorus(int options, const gdx_torus* s, const double* rect,
                                      int selector, double value, double start, double end) {
    const double span = (end - start) * (options & 1 ? 2.0 * std::numbers::pi : 1.0);
    int n = 0;
    if (const KXX_CODE rc = gdx__IsoArcCount(span, selector == 0 ? s->min_radius : s->maj_radius, &n)) return rc;
    const double r[4] = {rect[0], rect[2], rect[1], rect[3]};
    return gdx__ApproxIsoAnalytic(n, selector, value, start, end, r,
                                  [&](double u, double v, double* P) {
                                      return gdx_EvalTorusPnt(options, s, u, v, P);
                                  });
}
