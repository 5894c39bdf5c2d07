/*
 * Tessellates a NURBS surface into the workspace, as facets or as a mesh of lines of constant u
 * and then of constant v. Each line is closed as its own segment and run_start moves to the point
 * after it; once both families are done the entry sets run_start back to the first point of the
 * mesh. The degree along the line can decide whether its points are evaluated directly or left to
 * the iso-line routine.
 */
#include "kxelib/gdx/gdx_approx_int.h"
#include "kxelib/gdx/gdx_surface.h"
#include "kxelib/gdx/gdx_surface_int.h"

namespace {
// One family of mesh curves: count lines of constant u (direction 0) or constant v, either as
// rows of N evaluated points or as tessellated iso lines.
KXX_CODE gdx__NurbSurfFamily(const gdx_nurb_surf* s, int direction, int count, bool grid) {
    gdx_approx_data* ws = gdx__ApproxData;
    if (grid) {
        const int N = ws->settings->num_of_pnts;
        // The product is widened before multiplying, so many lines of many points do not overflow
        // an int.
        if (const KXX_CODE rc = gdx__ApproxReserve(ws, static_cast<long long>(count) * N))
            return rc;
        const double* fixed = direction == 0 ? s->u_bounds : s->v_bounds;
        const double* run = direction == 0 ? s->v_bounds : s->u_bounds;
        // Both counts must be at least 2, as the steps divide by one less. Five lines over 0 to 1
        // lie at 0, 0.25, 0.5, 0.75 and 1.
        const double df = (fixed[1] - fixed[0]) / (count - 1);
        const double dr = (run[1] - run[0]) / (N - 1);
        double f = fixed[0];
        for (int line = 0; line < count; ++line) {
            f = line == count - 1 ? fixed[1] : std::min(f, fixed[1]);
            double r = run[0];
            for (int i = 0; i < N; ++i) {
                r = i == N - 1 ? run[1] : std::min(r, run[1]);
                const double u = direction == 0 ? f : r, v = direction == 0 ? r : f;
                if (const KXX_CODE rc = gdx__EvalNurbSurfPnt(0, s, u, v, ws->point(ws->num_of_pnts)))
                    return rc;
                ++ws->num_of_pnts;
                if (const KXX_CODE rc = gdx_AddApproxSurfaceParmPoint(
                        u, v, s->u_bounds[0], s->v_bounds[0], s->u_bounds[1], s->v_bounds[1]))
                    return rc;
                r += dr;
            }
            if (const KXX_CODE rc = gdx__ApproxEndSeg(ws)) return rc;
            ws->run_start = ws->num_of_pnts;
            f += df;
        }
        return 0;
    }
    // Here t is a fraction from 0 to 1, whereas the grid branch steps through the surface's own
    // bounds.
    const double step = 1.0 / (count - 1);
    double t = 0.0;
    for (int line = 0; line < count; ++line) {
        t = line == count - 1 ? 1.0 : std::min(t, 1.0);
        if (const KXX_CODE rc = gdx__ApproxIsoParmNurbSurf(1, s, direction, t, 0.0, 1.0)) return rc;
        if (const KXX_CODE rc = gdx__ApproxEndSeg(ws)) return rc;
        ws->run_start = ws->num_of_pnts;
        t += step;
    }
    return 0;
}
}  // namespace

// A curve mesh: the constant-u lines in increasing u, then the constant-v lines; or facets.
KXX_CODE gdx__ApproxNurbSurf(int options, const gdx_nurb_surf* s) {
    gdx_approx_data* ws = gdx__ApproxData;
    // Meshes and facets alike evaluate the net by the counts.
    if (!gdx__NurbSurfCountsAgree(s)) return mpm__SetError(0, GDX_BADDATA, MPM_ERROR);
    if (ws->settings->facets == 1) return gdx__ApproxNurbSurfAsFacets(options, s);
    const int P0 = ws->num_of_pnts;
    ws->run_start = P0;
    const int method = ws->method;
    // A line of constant u runs along v, so it is the v degree that tells whether it may be
    // straight; for the other family it is the u degree.
    const bool grid_u = method == GDX_APPROX_NUM_PNTS || (method == GDX_APPROX_NUM_OR_LINEAR && s->v_degree > 1);
    if (const KXX_CODE rc = gdx__NurbSurfFamily(s, 0, ws->u_mesh_curves, grid_u)) return rc;
    const bool grid_v = method == GDX_APPROX_NUM_PNTS || (method == GDX_APPROX_NUM_OR_LINEAR && s->u_degree > 1);
    if (const KXX_CODE rc = gdx__NurbSurfFamily(s, 1, ws->v_mesh_curves, grid_v)) return rc;
    ws->run_start = P0;
    return 0;
}
