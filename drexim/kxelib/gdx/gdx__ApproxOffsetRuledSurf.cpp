#include "kxelib/gdx/gdx_offsurf_int.h"

// An offset ruled surface as u_mesh rulings, then v_mesh lines through the rails' merged
// parameters.
KXX_CODE gdx__ApproxOffsetRuledSurf(int /*options*/, const gdx_ruled_surf* s, double distance) {
    gdx_approx_data* ws = gdx__ApproxData;
    const int run_start = ws->run_start;
    // The rails are tessellated once for all the lines along them.
    std::vector<double> list;
    if (const KXX_CODE rc = gdx__CurveBreakpoints(s->first_curve, false, s->second_curve,
                                                  s->end_flag != 0, &list))
        return rc;
    const std::vector<double> samples = gdx__OffClipSamples(list, 0.0, 1.0);
    if (const KXX_CODE rc = gdx__OffMeshLines(ws->u_mesh_curves, [&](double f) {
            return gdx__ApproxIsoParmOffRuledSurf(1, s, distance, 0, f, 0.0, 1.0);
        }))
        return rc;
    if (const KXX_CODE rc = gdx__OffMeshLines(ws->v_mesh_curves, [&](double f) {
            return gdx__OffRuledLine(s, distance, 1, f, samples);
        }))
        return rc;
    ws->run_start = run_start;
    return 0;
}
