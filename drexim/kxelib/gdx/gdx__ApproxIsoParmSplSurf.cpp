#include "kxelib/gdx/gdx_approx_kinds.h"
#include "kxelib/gdx/gdx_surface_int.h"

// A line of a parametric spline surface patch by patch along the row of patches that holds the
// value; where two patches of the row do not meet, the next one's first point is added and a
// warning posted.
KXX_CODE gdx__ApproxIsoParmSplSurf(int options, const gdx_spline_surf* s, int selector,
                                   double value, double start, double end) {
    gdx_approx_data* ws = gdx__ApproxData;
    const int run_start = ws->run_start;
    const double limit = gdx_Tol(MODEL_SPACE_PNT_TOL) * gdx_Tol(MODEL_SPACE_PNT_TOL);
    const bool v_held = selector == 1;
    const double* hb = v_held ? s->vbrkpt : s->ubrkpt;  // held direction's breakpoints
    const double* rb = v_held ? s->ubrkpt : s->vbrkpt;  // running direction's
    const int nh = v_held ? s->nvsegs : s->nusegs, nr = v_held ? s->nusegs : s->nvsegs;
    // Degrees beyond what a patch evaluation holds would read past its rows.
    if (nh < 1 || nr < 1 || !gdx__ParmSplDegreesFit(s)) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    if (options & 1) {
        value = gdx__FromNormalised(value, hb[0], hb[nh]);
        start = gdx__FromNormalised(start, rb[0], rb[nr]);
        end = gdx__FromNormalised(end, rb[0], rb[nr]);
    }
    const double u_range[2] = {s->ubrkpt[0], s->ubrkpt[s->nusegs]};
    const double v_range[2] = {s->vbrkpt[0], s->vbrkpt[s->nvsegs]};
    for (int j = 0; j < nh; ++j) {
        if (!(hb[j] <= value && value <= hb[j + 1])) continue;
        const double h = value - hb[j];
        bool first = true;
        for (int i = 0; i < nr; ++i) {
            if (!(end > rb[i] && start <= rb[i + 1])) continue;
            const double a = start > rb[i] ? start - rb[i] : 0.0;
            const double b = std::min(end, rb[i + 1]) - rb[i];
            const int iu = v_held ? i : j, iv = v_held ? j : i;
            double*** patch = s->poly_surf[iu][iv].patches;
            double Q[3];
            gdx__EvalParmSplPatchDerivs(patch, s->u_degree, s->v_degree, 0, 0, v_held ? a : h,
                                        v_held ? h : a, Q);
            const double pu = s->ubrkpt[iu] + (v_held ? a : h), pv = s->vbrkpt[iv] + (v_held ? h : a);
            if (first) {
                if (const KXX_CODE rc = gdx__ApproxReserve(ws, 1)) return rc;
                if (const KXX_CODE rc = gdx__ApproxPutSurfPoint(ws, Q, pu, pv, u_range[0], v_range[0],
                                                                u_range[1], v_range[1]))
                    return rc;
                first = false;
            } else if (gdx__Dist2(Q, ws->point(ws->num_of_pnts - 1)) > limit) {
                if (const KXX_CODE rc = gdx__AddApproxPointSurfParm(
                        Q, ws->tolerance, pu, pv, u_range[0], v_range[0], u_range[1], v_range[1]))
                    return rc;
                mpm__SetError(0, v_held ? GDX_UDISCONTINUOUS : GDX_VDISCONTINUOUS, MPM_WARNING, j, i,
                              i + 1);
            }
            if (const KXX_CODE rc = gdx__ApproxIsoParmSplSurfPat(
                    0, v_held ? 1 : 0, patch, s->u_degree, s->v_degree, h, a, b, s->ubrkpt[iu],
                    s->vbrkpt[iv], u_range, v_range))
                return rc;
            if (end <= rb[i + 1]) {
                ws->run_start = run_start;
                return 0;
            }
        }
    }
    return mpm__SetError(0, GDX_PARMOUTOFRANGE, MPM_ERROR);
}
