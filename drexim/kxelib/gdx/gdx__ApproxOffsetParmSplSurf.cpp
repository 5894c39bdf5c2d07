#include "kxelib/gdx/gdx_offsurf_int.h"

// The offset of a parametric spline surface as u_mesh lines of constant u, then v_mesh of
// constant v, every one through the line routine; a surface without patches gives nothing.
KXX_CODE gdx__ApproxOffsetParmSplSurf(int /*options*/, const gdx_spline_surf* s, double distance) {
    if (s->nusegs < 1 || s->nvsegs < 1) return 0;
    gdx_approx_data* ws = gdx__ApproxData;
    const int first = ws->num_of_pnts;
    ws->run_start = first;
    for (int direction = 0; direction < 2; ++direction)
        if (const KXX_CODE rc = gdx__OffMeshLines(
                direction == 0 ? ws->u_mesh_curves : ws->v_mesh_curves, [&](double f) {
                    return gdx__ApproxIsoParmOffSplSurf(1, s, distance, direction, f, 0.0, 1.0);
                }))
            return rc;
    ws->run_start = first;
    return 0;
}
