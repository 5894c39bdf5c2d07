/*
 * Rebuilds the workspace's facet strips so that quads which are not flat within the coplanar
 * tolerance become pairs of triangles. A strip is a run of edges, pairs of point indices, with
 * facet f between edges f - 1 and f, and strip_ends holds the exclusive end of each run. The new
 * arrays replace the old ones only once they are complete.
 */
#include "kxelib/gdx/gdx_approx_int.h"

// Splits every facet whose four corners leave their plane into two triangles by adding the
// diagonal from the previous row's first corner to the current row's second.
KXX_CODE gdx__ApproxMakeFacetsPlanar(int /*options*/) {
    gdx_approx_data* ws = gdx__ApproxData;
    if (ws->num_of_facet_edges < 2) return 0;
    // A strip of e edges has e - 1 facets and gains at most one diagonal for each: 4 edges can
    // become 7.
    const int capacity = std::max(2 * ws->num_of_facet_edges - 1, ws->facet_edge_capacity);
    GdxApproxArray<std::int32_t> edges;
    GdxApproxArray<std::int32_t> ends;
    if (!edges.resize(2 * static_cast<std::size_t>(capacity), 0) ||
        !ends.resize(static_cast<std::size_t>(capacity) / 2 + 1 + ws->num_of_strips, 0))
        return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    const double tol = gdx_Tol(COPLANAR_TOL);
    int count = 0;
    const auto put = [&](int a, int b) {
        edges[2 * count] = a;
        edges[2 * count + 1] = b;
        ++count;
    };
    for (int s = 0, begin = 0; s < ws->num_of_strips; ++s) {
        const int end = ws->strip_ends[s];
        if (end > begin) put(ws->facet_edges[2 * begin], ws->facet_edges[2 * begin + 1]);
        for (int f = begin + 1; f < end; ++f) {
            const int a = ws->facet_edges[2 * (f - 1)], b = ws->facet_edges[2 * (f - 1) + 1];
            const int c = ws->facet_edges[2 * f], d = ws->facet_edges[2 * f + 1];
            double corners[12];
            for (int k = 0; k < 3; ++k) {
                corners[k] = ws->point(a)[k];
                corners[3 + k] = ws->point(b)[k];
                corners[6 + k] = ws->point(d)[k];
                corners[9 + k] = ws->point(c)[k];
            }
            double normal[3], dist = 0.0;
            // Edges (a, b), (a, d), (c, d) read as triangles a b d and a d c, each a facet with
            // one corner repeated.
            if (mth_PointsInPlane(0, corners, 4, tol, normal, &dist) == 0) put(a, d);
            put(c, d);
        }
        begin = end;
        ends[s] = count;
    }
    ws->strip_ends = std::move(ends);
    ws->facet_edges = std::move(edges);
    ws->facet_edge_capacity = capacity;
    ws->num_of_facet_edges = count;
    return 0;
}
