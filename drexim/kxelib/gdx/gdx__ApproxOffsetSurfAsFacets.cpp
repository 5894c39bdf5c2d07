#include "kxelib/gdx/gdx_approx_kinds.h"

// Facets of an offset surface: the sampled grid over its parameter rectangle.
KXX_CODE gdx__ApproxOffsetSurfAsFacets(int options, const gdx_offset_surf* s) {
    return gdx__ApproxSampledFacets(options, s);
}
