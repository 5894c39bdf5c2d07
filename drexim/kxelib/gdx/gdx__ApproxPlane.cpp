#include "kxelib/gdx/gdx_approx_kinds.h"

// Mesh lines of a bounded plane: the lines of constant u, then those of constant v, each a
// straight polyline of the settings' count under method 0, else of its two ends.
KXX_CODE gdx__ApproxPlane(int /*options*/, const gdx_plane* s) {
    if (s->u_parm < 0.0) return mpm__SetError(0, GDX_UNBOUNDEDPLANE, MPM_ERROR);
    gdx_approx_data* ws = gdx__ApproxData;
    if (ws->settings->facets == 1) return gdx__ApproxPlaneAsFacets(0, s);
    const int n = std::max(2, ws->method == GDX_APPROX_NUM_PNTS ? ws->settings->num_of_pnts : 2);
    const int mu = ws->u_mesh_curves, mv = ws->v_mesh_curves;
    if (const KXX_CODE rc = gdx__ApproxReserve(ws, static_cast<long long>(mu + mv) * n)) return rc;
    double w[3];
    gdx__PlaneSecondAxis(s, w);
    for (int family = 0; family < 2; ++family) {
        const int count = family == 0 ? mu : mv;
        for (int k = 0; k < count; ++k) {
            const double a = gdx__StepValue(k, count);
            for (int j = 0; j < n; ++j) {
                const double b = gdx__StepValue(j, n);
                const double u = family == 0 ? a : b, v = family == 0 ? b : a;
                double P[3];
                gdx__PlanePoint(s, w, u, v, P);
                if (const KXX_CODE rc = gdx__ApproxPutSurfPoint(ws, P, u, v, 0.0, 0.0, 1.0, 1.0))
                    return rc;
            }
            if (const KXX_CODE rc = gdx__ApproxEndSeg(ws)) return rc;
        }
    }
    return 0;
}
