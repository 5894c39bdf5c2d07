/*
 * Gives the current workspace its facet-edge arrays once; a repeated call changes nothing. A
 * capacity of 100 asks for 200 edge entries and 51 strip ends, and if either request fails the
 * workspace is given up through gdx__FreeApprox.
 */
#include "kxelib/gdx/gdx_int.h"

KXX_CODE gdx_AllocateApproxFacetEdges() {
    gdx_approx_data* ws = gdx__ApproxData;
    if (ws->facet_edges.present()) return 0;
    const auto n = static_cast<std::size_t>(ws->capacity);
    if (!ws->facet_edges.resize(2 * n, 0) || !ws->strip_ends.resize(n / 2 + 1, 0)) {
        gdx__FreeApprox();
        return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    }
    ws->facet_edge_capacity = ws->capacity;
    return 0;
}
