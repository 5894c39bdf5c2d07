#include "kxelib/gdx/gdx_offsurf_int.h"

// An offset extruded surface as u_mesh straight lines along the extrusion, then v_mesh copies
// of the offset section.
KXX_CODE gdx__ApproxOffsetExtSurf(int /*options*/, const gdx_ext_surf* s, double distance) {
    gdx_approx_data* ws = gdx__ApproxData;
    if (const KXX_CODE rc = gdx__OffMeshLines(ws->u_mesh_curves, [&](double f) {
            return gdx__ApproxIsoParmOffExtSurf(1, s, distance, 0, f, 0.0, 1.0);
        }))
        return rc;
    // The section is offset once for all its copies.
    std::vector<double> list;
    if (ws->v_mesh_curves > 0)
        if (const KXX_CODE rc = gdx__OffExtSectionParms(s, distance, &list)) return rc;
    return gdx__OffMeshLines(ws->v_mesh_curves, [&](double f) {
        return gdx__OffSectionLine(s, distance, list, f, 0.0, 1.0);
    });
}
