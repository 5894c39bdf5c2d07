#include "kxelib/gdx/gdx_offsurf_int.h"

// The offset of a NURBS surface as u_mesh lines of constant u, then v_mesh of constant v: an
// even grid under method 0 (and method 1 where the running direction is curved), else lines
// refined span by span.
KXX_CODE gdx__ApproxOffsetNurbSurf(int /*options*/, const gdx_nurb_surf* s, double distance) {
    gdx_approx_data* ws = gdx__ApproxData;
    const int first = ws->num_of_pnts;
    ws->run_start = first;
    const double* ub = s->u_bounds;
    const double* vb = s->v_bounds;
    for (int pass = 0; pass < 2; ++pass) {
        const int count = pass == 0 ? ws->u_mesh_curves : ws->v_mesh_curves;
        const int run_degree = pass == 0 ? s->v_degree : s->u_degree;
        const bool grid = ws->method == GDX_APPROX_NUM_PNTS ||
                          (ws->method == GDX_APPROX_NUM_OR_LINEAR && run_degree > 1);
        const int n = std::max(1, ws->settings->num_of_pnts);
        if (grid)
            if (const KXX_CODE rc = gdx__ApproxReserve(ws, static_cast<long long>(count) * n))
                return rc;
        const KXX_CODE rc = gdx__OffMeshLines(count, [&](double f) -> KXX_CODE {
            if (!grid) return gdx__ApproxIsoParmOffNurbSurf(1, s, distance, pass, f, 0.0, 1.0);
            return gdx__OffEvenLine(n, 0.0, 1.0, [&](double g) {
                const double u = gdx__FromNormalised(pass == 0 ? f : g, ub[0], ub[1]);
                const double v = gdx__FromNormalised(pass == 0 ? g : f, vb[0], vb[1]);
                gdx__EvalOffNurbSurfPnt(0, s, distance, u, v, ws->point(ws->num_of_pnts));
                ++ws->num_of_pnts;
                return gdx_AddApproxSurfaceParmPoint(u, v, ub[0], vb[0], ub[1], vb[1]);
            });
        });
        if (rc != 0) return rc;
    }
    ws->run_start = first;
    return 0;
}
