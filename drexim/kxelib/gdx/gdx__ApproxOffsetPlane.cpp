#include "kxelib/gdx/gdx_offsurf_int.h"

// An offset plane as u_mesh lines of constant u, then v_mesh of constant v, evenly spaced.
KXX_CODE gdx__ApproxOffsetPlane(int /*options*/, const gdx_plane* s, double distance) {
    gdx_approx_data* ws = gdx__ApproxData;
    const int n = gdx__OffStraightCount(ws, false);
    if (const KXX_CODE rc = gdx__ApproxReserve(
            ws, static_cast<long long>(n) * (ws->u_mesh_curves + ws->v_mesh_curves)))
        return rc;
    for (int direction = 0; direction < 2; ++direction)
        if (const KXX_CODE rc = gdx__OffMeshLines(
                direction == 0 ? ws->u_mesh_curves : ws->v_mesh_curves, [&](double f) {
                    return gdx__ApproxIsoParmOffsetPlane(1, s, distance, direction, f, 0.0, 1.0);
                }))
            return rc;
    return 0;
}
