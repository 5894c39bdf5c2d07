#include <cmath>

#include "kxelib/gdx/gdx_approx_int.h"
#include "kxelib/gdx/gdx_curvegeom_int.h"
#include "kxelib/gdx/gdx_surface.h"

// One iso-parameter line of a NURBS surface: direction 1 holds v = t and runs in u from t0 to t1,
// any other holds u = t and runs in v (option 1: all three normalised over the bounds).
KXX_CODE gdx__ApproxIsoParmNurbSurf(int options, const gdx_nurb_surf* s, int direction, double t,
                                    double t0, double t1) {
    const bool u_fixed = direction != 1;
    const double* fixed = u_fixed ? s->u_bounds : s->v_bounds;
    const double* run = u_fixed ? s->v_bounds : s->u_bounds;
    const bool normalised = (options & 1) != 0;
    const double value = normalised ? gdx__FromNormalised(t, fixed[0], fixed[1]) : t;
    double r0 = normalised ? gdx__FromNormalised(t0, run[0], run[1]) : t0;
    double r1 = normalised ? gdx__FromNormalised(t1, run[0], run[1]) : t1;
    // A value or range end that is no number has no line: by a number of points it was drawn
    // as points that are no numbers.
    if (std::isnan(value) || std::isnan(r0) || std::isnan(r1))
        return mpm__SetError(0, GDX_PARMOUTOFRANGE, MPM_ERROR);
    if (r0 > r1) std::swap(r0, r1), std::swap(t0, t1);
    // Too short in the surface's own parameters.
    if (r1 - r0 < gdx_Tol(ZERO_TOL)) return 0;
    GDX_OUT iso{};
    if (const KXX_CODE rc = gdx_ExtractNurbIsoCurve(u_fixed ? GDX_ISO_U_FIXED : 0, s,
                                                    gdx__EntityModel(s), value, &iso))
        return rc;
    auto* curve = static_cast<gdx_nurb_curve*>(iso.entity);
    curve->bounds[0] = r0;
    curve->bounds[1] = r1;
    gdx_approx_data* ws = gdx__ApproxData;
    const int first = ws->num_of_pnts;
    const KXX_CODE rc = gdx__ApproxNurbCurve(0, curve);
    mda_FreeEntity(0, curve);
    if (rc != 0) return rc;
    if (ws->point_type == 1 || ws->point_type == 2) {
        // The running curve parameter becomes the surface parameter point, normalised over the
        // bounds; normalised values as given stay as they are.
        const double scale = (r1 - r0) / (run[1] - run[0]);
        const double from = normalised ? gdx__ToNormalised(t0, 0.0, 1.0)
                                       : gdx__ToNormalised(r0, run[0], run[1]);
        const double held = normalised ? gdx__ToNormalised(t, 0.0, 1.0)
                                       : gdx__ToNormalised(value, fixed[0], fixed[1]);
        const bool whole = scale == 1.0 && from == 0.0;
        for (int i = first; i < ws->num_of_pnts; ++i) {
            double* p = ws->parm(i);
            const double running = whole ? p[0] : from + scale * p[0];
            p[0] = u_fixed ? held : running;
            p[1] = u_fixed ? running : held;
        }
    }
    // A gap between spans of the iso curve is the surface's: say where it lies.
    if (mpm__LastErrorLevel == MPM_WARNING && mpm__LastError == GDX_DISCONTINUOUS)
        mpm__SetError(0, u_fixed ? GDX_VISODISCONTINUOUS : GDX_UISODISCONTINUOUS, MPM_WARNING, t);
    return 0;
}
