#include "kxelib/gdx/gdx_approx_kinds.h"

// Both lines of a plane are straight: the settings' count under method 0, else their ends. The
// rectangle (u0, u1, v0, v1) normalises the parameter points.
KXX_CODE gdx__ApproxIsoParmTrimPlane(int options, const gdx_plane* s, const double* rect,
                                     int selector, double value, double start, double end) {
    const gdx_approx_data* ws = gdx__ApproxData;
    const int n = ws->method == GDX_APPROX_NUM_PNTS ? ws->settings->num_of_pnts : 2;
    const double r[4] = {rect[0], rect[2], rect[1], rect[3]};
    return gdx__ApproxIsoAnalytic(n, selector, value, start, end, r,
                                  [&](double u, double v, double* P) {
                                      return gdx_EvalPlanePnt(options, s, u, v, P);
                                  });
}
