#include "kxelib/gdx/gdx_approx_int.h"
#include "kxelib/gdx/gdx_surface.h"

// One iso-parameter line of a NURBS surface: direction 0 holds u = t and runs in v from t0 to t1,
// any other holds v = t and runs in u (option 1: all three normalised over the bounds).
KXX_CODE gdx__ApproxIsoParmNurbSurf(int options, const gdx_nurb_surf* s, int direction, double t,
                                    double t0, double t1) {
    if (std::fabs(t1 - t0) < gdx_Tol(ZERO_TOL)) return 0;
    const bool u_fixed = direction == 0;
    const double* fixed = u_fixed ? s->u_bounds : s->v_bounds;
    const double* run = u_fixed ? s->v_bounds : s->u_bounds;
    const bool normalised = (options & 1) != 0;
    const double value = normalised ? gdx__FromNormalised(t, fixed[0], fixed[1]) : t;
    const double r0 = normalised ? gdx__FromNormalised(t0, run[0], run[1]) : t0;
    const double r1 = normalised ? gdx__FromNormalised(t1, run[0], run[1]) : t1;
    GDX_OUT iso{};
    if (const KXX_CODE rc = gdx_ExtractNurbIsoCurve(u_fixed ? GDX_ISO_U_FIXED : 0, s,
                                                    gdx__EntityModel(s), value, &iso))
        return rc;
    auto* curve = static_cast<gdx_nurb_curve*>(iso.entity);
    curve->bounds[0] = std::min(r0, r1);
    curve->bounds[1] = std::max(r0, r1);
    gdx_approx_data* ws = gdx__ApproxData;
    const int first = ws->num_of_pnts;
    const KXX_CODE rc = gdx__ApproxNurbCurve(0, curve);
    mda_FreeEntity(0, curve);
    if (rc != 0) return rc;
    if (ws->point_type == 1 || ws->point_type == 2) {
        // The running curve parameter becomes the surface parameter point.
        const double fixed_n = (value - fixed[0]) / (fixed[1] - fixed[0]);
        const double lo = std::min(r0, r1), hi = std::max(r0, r1);
        for (int i = first; i < ws->num_of_pnts; ++i) {
            double* p = ws->parm(i);
            const double real = lo + p[0] * (hi - lo);
            const double run_n = (real - run[0]) / (run[1] - run[0]);
            p[0] = u_fixed ? fixed_n : run_n;
            p[1] = u_fixed ? run_n : fixed_n;
        }
    }
    // A gap between spans of the iso curve is the surface's: say where it lies.
    if (mpm__LastErrorLevel == MPM_WARNING && mpm__LastError == GDX_DISCONTINUOUS)
        mpm__SetError(0, u_fixed ? GDX_VISODISCONTINUOUS : GDX_UISODISCONTINUOUS, MPM_WARNING, t);
    return 0;
}
