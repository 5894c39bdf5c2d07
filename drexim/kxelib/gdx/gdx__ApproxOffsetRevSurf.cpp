#include "kxelib/gdx/gdx_offsurf_int.h"

// An offset revolved surface as u_mesh lines of constant curve parameter, then v_mesh of
// constant angle: an even grid under method 0, else the arcs and sections of the line routine.
KXX_CODE gdx__ApproxOffsetRevSurf(int /*options*/, const gdx_rev_surf* s, double distance) {
    gdx_approx_data* ws = gdx__ApproxData;
    double r[2];
    if (const KXX_CODE rc = gdx_GetCurvePBounds(0, s->gen_curve, r)) return rc;
    const double a0 = s->start_angle, a1 = s->end_angle;
    const int run_start = ws->run_start;
    ws->run_start = ws->num_of_pnts;
    const int n = std::max(1, ws->settings->num_of_pnts);
    // The section is offset once for all the lines of constant angle.
    std::vector<double> list;
    if (ws->method != GDX_APPROX_NUM_PNTS && ws->v_mesh_curves > 0)
        if (const KXX_CODE rc = gdx__OffRevSectionParms(s, distance, &list)) return rc;
    for (int direction = 0; direction < 2; ++direction) {
        const int count = direction == 0 ? ws->u_mesh_curves : ws->v_mesh_curves;
        const KXX_CODE rc = gdx__OffMeshLines(count, [&](double f) -> KXX_CODE {
            if (ws->method != GDX_APPROX_NUM_PNTS)
                return direction == 0
                           ? gdx__ApproxIsoParmOffRevSurf(1, s, distance, 0, f, 0.0, 1.0)
                           : gdx__OffSectionLine(s, distance, list, f, 0.0, 1.0);
            return gdx__OffEvenLine(n, 0.0, 1.0, [&](double g) {
                const double u = r[0] + (direction == 0 ? f : g) * (r[1] - r[0]);
                const double v = a0 + (direction == 0 ? g : f) * (a1 - a0);
                if (const KXX_CODE rc = gdx__EvalOffsetRevSurfPnt(0, s, distance, u, v,
                                                                  ws->point(ws->num_of_pnts)))
                    return rc;
                ++ws->num_of_pnts;
                return gdx_AddApproxSurfaceParmPoint(u, v, r[0], a0, r[1], a1);
            });
        });
        if (rc != 0) return rc;
    }
    ws->run_start = run_start;
    return 0;
}
