#include "kxelib/gdx/gdx_approx_kinds.h"
#include "kxelib/gdx/gdx_surface_int.h"

// One iso-parameter line of an extruded surface over its parameter rectangle (option 1: the
// values are fractions of it).
KXX_CODE gdx__ApproxIsoParmExtSurf(int options, const gdx_ext_surf* s, int selector, double value,
                                   double start, double end) {
    double b[4];
    if (const KXX_CODE rc = gdx__GetSurfPBounds(0, s, b)) return rc;
    if (options & 1) {
        const double* held = selector == 0 ? b : b + 2;
        const double* run = selector == 0 ? b + 2 : b;
        for (const double x : {held[0], held[1], run[0], run[1]})
            if (!(std::fabs(x) < kGdxUnbounded)) return mpm__SetError(0, GDX_ENTITYNOTSUPPORTED, MPM_ERROR);
        value = gdx__FromNormalised(value, held[0], held[1]);
        start = gdx__FromNormalised(start, run[0], run[1]);
        end = gdx__FromNormalised(end, run[0], run[1]);
    }
    // Under points per segment with no tolerance a straight line has the count set along v.
    const gdx_approx_data* ws = gdx__ApproxData;
    if (selector == 0 && ws->method == GDX_APPROX_PER_SEG && ws->tolerance == 0.0) {
        const double rect[4] = {b[0], b[2], b[1], b[3]};
        return gdx__ApproxIsoAnalytic(ws->settings->v_pnts_per_seg, 0, value, start, end, rect,
                                      [s](double u, double v, double* P) {
                                          return gdx_EvalExtSurfPnt(0, s, u, v, P);
                                      });
    }
    return gdx__ApproxIsoParmTrimExtSurf(0, s, b, selector, value, start, end);
}
