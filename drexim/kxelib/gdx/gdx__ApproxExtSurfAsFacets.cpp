#include "kxelib/gdx/gdx_approx_kinds.h"

// Facets of an extruded surface: the sampled grid over its parameter rectangle.
KXX_CODE gdx__ApproxExtSurfAsFacets(int options, const gdx_ext_surf* s) {
    return gdx__ApproxSampledFacets(options, s);
}
