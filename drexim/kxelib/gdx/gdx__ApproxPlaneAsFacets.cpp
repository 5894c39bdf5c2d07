/*
 * Writes a bounded plane's facets into the workspace, either as a single outline polygon or as a
 * regular grid handed to gdx__ApproxGridRows. Both paths reserve room for points and edges before
 * writing, and leave run_start at the start of the last polyline: the outline itself or the grid's
 * last row.
 */
#include "kxelib/gdx/gdx_approx_kinds.h"

// A plane's facets: under methods 0 to 2 one polygon around its rectangle, closed on a copy of
// its first point; under method 3 a grid of pnts_per_seg rows by as many columns.
KXX_CODE gdx__ApproxPlaneAsFacets(int /*options*/, const gdx_plane* s) {
    gdx_approx_data* ws = gdx__ApproxData;
    const int method = ws->method;
    const int n = std::max(2, method == GDX_APPROX_NUM_PNTS  ? ws->settings->num_of_pnts
                              : method == GDX_APPROX_PER_SEG ? ws->settings->pnts_per_seg
                                                             : 2);
    if (method != GDX_APPROX_PER_SEG) {
        // The first side gives n points and the other three n - 1 each, as their first corner is
        // already stored: n = 3 makes 3 + 2 + 2 + 2 = 9.
        if (const KXX_CODE rc = gdx__ApproxReserve(ws, 4LL * n - 3)) return rc;
        if (const KXX_CODE rc = gdx__ApproxReserveEdges(ws, 1)) return rc;
        while (ws->num_of_strips + 1 > ws->facet_edge_capacity / 2)
            if (const KXX_CODE rc = gdx__ResizeApproxPolyEdge()) return rc;
        const int first = ws->num_of_pnts;
        double w[3];
        gdx__PlaneSecondAxis(s, w);
        // The four sides in turn, each from the corner the last one ended on.
        static constexpr double kCorner[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
        for (int side = 0; side < 4; ++side) {
            const double* a = kCorner[side];
            const double* b = kCorner[side + 1];
            for (int j = side == 0 ? 0 : 1; j < n; ++j) {
                const double f = gdx__StepValue(j, n);
                const double u = a[0] + f * (b[0] - a[0]), v = a[1] + f * (b[1] - a[1]);
                double P[3];
                gdx__PlanePoint(s, w, u, v, P);
                if (const KXX_CODE rc = gdx__ApproxPutSurfPoint(ws, P, u, v, 0.0, 0.0, 1.0, 1.0))
                    return rc;
            }
        }
        if (const KXX_CODE rc = gdx__ApproxEndSeg(ws)) return rc;
        // The whole outline counts as one facet edge, spanning its first to its last point, and
        // forms a strip of its own.
        if (const KXX_CODE rc = gdx__ApproxAddFacetEdge(ws, first, ws->num_of_pnts - 1)) return rc;
        if (const KXX_CODE rc = gdx__ApproxEndStrip(ws)) return rc;
        ws->run_start = first;
        return 0;
    }
    if (const KXX_CODE rc = gdx__ApproxReserve(ws, static_cast<long long>(n) * n)) return rc;
    // n - 1 edges for each of n rows: n = 3 needs room for 6.
    if (const KXX_CODE rc = gdx__ApproxReserveEdges(ws, static_cast<long long>(n - 1) * n))
        return rc;
    std::vector<double> list(n);
    for (int k = 0; k < n; ++k) list[k] = gdx__StepValue(k, n);
    const int first = ws->num_of_pnts;
    double w[3];
    gdx__PlaneSecondAxis(s, w);
    // Row i holds constant u, with v running along it. These writes go past the current point
    // count, so they rely on the room reserved above.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) gdx__PlanePoint(s, w, list[i], list[j], ws->point(first + i * n + j));
    if (const KXX_CODE rc = gdx__ApproxGridRows(ws, list.data(), n, list.data(), n)) return rc;
    ws->run_start = ws->num_of_pnts - n;
    return 0;
}
