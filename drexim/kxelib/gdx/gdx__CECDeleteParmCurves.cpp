/*
 * Applies gdx__ECDeleteParmCurves to each edge curve of the loop and stops at the first failure.
 */
#include "kxelib/gdx/gdx_cbs_int.h"

KXX_CODE gdx__CECDeleteParmCurves(int options, MDA_PTR surf, MDA_PTR cec) {
    std::vector<gdx_surf_curve_use> uses;
    if (const KXX_CODE rc = gdx__ReadCECUses(cec, &uses)) return rc;
    for (const gdx_surf_curve_use& use : uses)
        if (const KXX_CODE rc = gdx__ECDeleteParmCurves(options, surf, use.edge_curve)) return rc;
    return 0;
}
