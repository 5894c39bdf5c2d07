/*
 * Doubles the shared facet-edge store, two entries per edge, or allocates it on first use. If
 * growing fails, gdx__FreeApprox is called and the stored edges must not be used again.
 */
#include "kxelib/gdx/gdx_int.h"

KXX_CODE gdx__ResizeApproxPolyEdge() {
    gdx_approx_data* ws = gdx__ApproxData;
    if (!ws->facet_edges.present()) return gdx_AllocateApproxFacetEdges();
    const std::size_t grown = 2 * static_cast<std::size_t>(ws->facet_edge_capacity);
    const std::size_t ends = std::max<std::size_t>(grown / 2 + 1, ws->strip_ends.size());
    if (grown > 0x7fffffff ||
        !ws->facet_edges.resize(2 * grown, 2 * static_cast<std::size_t>(ws->num_of_facet_edges)) ||
        !ws->strip_ends.resize(ends, static_cast<std::size_t>(ws->num_of_strips))) {
        gdx__FreeApprox();
        return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    }
    ws->facet_edge_capacity = static_cast<std::int32_t>(grown);
    return 0;
}
