/*
 * Registers nu rows of nv surface points and joins successive rows with facet edges; it advances
 * the counts and stores parameters but writes no coordinates.
 */
#include "kxelib/gdx/gdx_approx_int.h"

KXX_CODE gdx__ApproxGridRows(gdx_approx_data* ws, const double* ul, int nu, const double* vl,
                             int nv) {
    if (!ws->facet_edges.present())
        if (const KXX_CODE rc = gdx_AllocateApproxFacetEdges()) return rc;
    // Three rows of four points need 2 * 4 = 8 more edges; growth repeats until they fit.
    while (ws->facet_edge_capacity < ws->num_of_facet_edges + static_cast<long long>(nu - 1) * nv)
        if (const KXX_CODE rc = gdx__ResizeApproxPolyEdge()) return rc;
    const int f = ws->num_of_pnts;
    for (int i = 0; i < nu; ++i) {
        for (int j = 0; j < nv; ++j) {
            ++ws->num_of_pnts;
            if (const KXX_CODE rc = gdx_AddApproxSurfaceParmPoint(ul[i], vl[j], 0.0, 0.0, 1.0, 1.0))
                return rc;
            // With f = 10 and nv = 4, row 1, j = 2 joins point 12 to point 16.
            if (i >= 1)
                if (const KXX_CODE rc =
                        gdx__ApproxAddFacetEdge(ws, f + (i - 1) * nv + j, f + i * nv + j))
                    return rc;
        }
        if (const KXX_CODE rc = gdx__ApproxEndSeg(ws)) return rc;
        if (i >= 1)
            if (const KXX_CODE rc = gdx__ApproxEndStrip(ws)) return rc;
    }
    return 0;
}
