#include <numbers>

#include "kxelib/gdx/gdx_approx_kinds.h"

// A line of constant u is a straight ruling (the settings' count under method 0, else its
// ends); a line of constant v a circle, counted by the method at its radius. The rectangle
// (u0, u1, v0, v1) normalises the parameter points.
KXX_CODE gdx__ApproxIsoParmTrimCylinder(int options, const gdx_cylinder* s, const double* rect,
                                        int selector, double value, double start, double end) {
    const gdx_approx_data* ws = gdx__ApproxData;
    int n = 2;
    if (ws->method == GDX_APPROX_NUM_PNTS) {
        n = ws->settings->num_of_pnts;
    } else if (selector != 0) {
    const double radius = s->radius;
        const double span = (end - start) * (options & 1 ? 2.0 * std::numbers::pi : 1.0);
        if (const KXX_CODE rc = gdx__IsoArcCount(span, radius, &n)) return rc;
    }
    const double r[4] = {rect[0], rect[2], rect[1], rect[3]};
    return gdx__ApproxIsoAnalytic(n, selector, value, start, end, r,
                                  [&](double u, double v, double* P) {
                                      return gdx_EvalCylinderPnt(options, s, u, v, P);
                                  });
}
