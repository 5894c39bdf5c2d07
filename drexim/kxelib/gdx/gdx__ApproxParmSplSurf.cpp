#include "kxelib/gdx/gdx_approx_kinds.h"

// Mesh lines of a parametric spline surface: mesh_u lines of constant u, then mesh_v lines of
// constant v, each through the surface's own iso line routine.
KXX_CODE gdx__ApproxParmSplSurf(int options, const gdx_spline_surf* s) {
    gdx_approx_data* ws = gdx__ApproxData;
    if (ws->settings->facets == 1) return gdx__ApproxParmSplSurfAsFacets(options, s);
    const int first = ws->num_of_pnts;
    ws->run_start = first;
    for (int selector = 0; selector < 2; ++selector) {
        const int count = selector == 0 ? ws->u_mesh_curves : ws->v_mesh_curves;
        for (int k = 0; k < count; ++k) {
            if (const KXX_CODE rc =
                    gdx__ApproxIsoParmSplSurf(1, s, selector, gdx__StepValue(k, count), 0.0, 1.0))
                return rc;
            if (const KXX_CODE rc = gdx__ApproxEndSeg(ws)) return rc;
            ws->run_start = ws->num_of_pnts;
        }
    }
    ws->run_start = first;
    return 0;
}
