#include "kxelib/gdx/gdx_approx_kinds.h"

// Facets of an extruded surface: the sampled grid over its parameter rectangle, whatever the workspace's
// facet setting says.
KXX_CODE gdx__ApproxExtSurfAsFacets(int options, const gdx_ext_surf* s) {
    gdx_approx_settings& settings = *gdx__ApproxData->settings;
    const int facets = settings.facets;
    settings.facets = 1;
    const KXX_CODE rc = gdx__ApproxSampledSurf(options, s);
    if (gdx__ApproxData != nullptr) gdx__ApproxData->settings->facets = facets;
    return rc;
}
