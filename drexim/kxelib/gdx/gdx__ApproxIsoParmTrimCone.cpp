#include <numbers>

#include "kxelib/gdx/gdx_approx_kinds.h"

// A line of constant u is a straight ruling (the settings' count under method 0, else its
// ends); a line of constant v a circle, counted by the method at the distance of its point at u = 0 from the axis. The rectangle
// (u0, u1, v0, v1) normalises the parameter points.
KXX_CODE gdx__ApproxIsoParmTrimCone(int options, const gdx_cone* s, const double* rect,
                                        int selector, double value, double start, double end) {
    const gdx_approx_data* ws = gdx__ApproxData;
    int n = 2;
    if (ws->method == GDX_APPROX_NUM_PNTS) {
        n = ws->settings->num_of_pnts;
    } else if (selector != 0) {
        double radius = 0.0;
        if (ws->method == GDX_APPROX_CHORD) {
            double A[3], F[3];
            if (const KXX_CODE rc = gdx_EvalConePnt(options, s, 0.0, value, A)) return rc;
            mth_GetVectorRadPoint(s->center, s->axis_vec, A, &radius, F);
        }
        const double span = (end - start) * (options & 1 ? 2.0 * std::numbers::pi : 1.0);
        if (const KXX_CODE rc = gdx__IsoArcCount(span, radius, &n)) return rc;
    }
    const double r[4] = {rect[0], rect[2], rect[1], rect[3]};
    return gdx__ApproxIsoAnalytic(n, selector, value, start, end, r,
                                  [&](double u, double v, double* P) {
                                      return gdx_EvalConePnt(options, s, u, v, P);
                                  });
}
