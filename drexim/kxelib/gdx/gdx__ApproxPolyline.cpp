/*
 * Copies or resamples a polyline into the workspace, by method: a fixed count over the whole line,
 * a fixed count per side, or the vertices as they are. A closed planar polyline is also recorded
 * as a facet when facets are on.
 */
#include "kxelib/gdx/gdx_approx_int.h"

KXX_CODE gdx__ApproxPolyline(int /*options*/, const gdx_polyline* pl) {
    gdx_approx_data* ws = gdx__ApproxData;
    const int n = pl->num_of_pnts;
    if (n <= 0) return 0;  // nothing to draw
    const double* P = pl->points;
    const int first = ws->num_of_pnts;
    const bool facets = ws->settings->facets == 1 && pl->planar != 0 && pl->closed != 0;
    if (facets)
        if (const KXX_CODE rc = gdx_AllocateApproxFacetEdges()) return rc;
    // Does not check for room: each branch has to reserve its points before calling it.
    const auto put = [&](const double* q, double t, double t1) {
        double* dst = ws->point(ws->num_of_pnts++);
        for (int c = 0; c < 3; ++c) dst[c] = q[c];
        return gdx__PutCurveParm(ws, t, 0.0, t1);
    };
    if (ws->method == GDX_APPROX_NUM_PNTS) {
        const int N = ws->settings->num_of_pnts;
        if (const KXX_CODE rc = gdx__ApproxReserve(ws, N)) return rc;
        if (n == 1) {
            if (const KXX_CODE rc = put(P, 0.0, 0.0)) return rc;
        } else {
            // Every side gets the same share of the parameter, whatever its length.
            const double seg = 1.0 / (n - 1);
            const double du = 1.0 / (N - 1);
            double u = 0.0;
            for (int i = 0; i < N; ++i) {
                if (i == N - 1) u = 1.0;
                // With 4 vertices seg is 1/3, so u = 0.5 gives int(1.5) = 1 and w = 0.5, halfway
                // along the second side. The cap at n - 2 keeps a u just under 1 from rounding on
                // to the last vertex, which has no side after it.
                const int j = u == 0.0 ? 0 : u == 1.0 ? n - 1 : std::min(n - 2, int(u / seg));
                double q[3];
                if (j == n - 1) {
                    for (int c = 0; c < 3; ++c) q[c] = P[3 * j + c];
                } else {
                    const double w = (u - j * seg) / seg;
                    for (int c = 0; c < 3; ++c)
                        q[c] = (1.0 - w) * P[3 * j + c] + w * P[3 * (j + 1) + c];
                }
                if (const KXX_CODE rc = put(q, i, N - 1)) return rc;
                u = std::min(1.0, u + du);
            }
        }
    } else if (ws->method == GDX_APPROX_PER_SEG && ws->tolerance == 0.0) {
        const int S = ws->settings->pnts_per_seg;
        // Sides share their vertices: 3 vertices with 4 points per side need 2 * 3 + 1 = 7.
        if (const KXX_CODE rc = gdx__ApproxReserve(ws, static_cast<long long>(n - 1) * (S - 1) + 1))
            return rc;
        if (const KXX_CODE rc = put(P, 0.0, n - 1)) return rc;
        for (int i = 0; i + 1 < n; ++i)
            for (int j = 1; j < S; ++j) {
                const double w = double(j) / (S - 1);
                double q[3];
                // The end of each side is copied rather than interpolated, so vertices are met
                // without rounding.
                for (int c = 0; c < 3; ++c)
                    q[c] = j == S - 1 ? P[3 * (i + 1) + c]
                                      : P[3 * i + c] + w * (P[3 * (i + 1) + c] - P[3 * i + c]);
                // The point adder and the parameter of gdx__AddApproxPointCurvParm, taken
                // inline: the room for every point is reserved above.
                if (const KXX_CODE rc = gdx__AddPointIfNotColinIn(ws, q, ws->tolerance)) return rc;
                // The parameter counts sides: halfway along the second side it is 1.5, in a range
                // of 0 to n - 1.
                if (const KXX_CODE rc = gdx__PutCurveParm(ws, i + w, 0.0, n - 1)) return rc;
            }
    } else {
        if (const KXX_CODE rc = gdx__ApproxReserve(ws, n)) return rc;
        // The vertex index serves as the parameter; a single vertex gets 0 in an empty range.
        for (int i = 0; i < n; ++i)
            if (const KXX_CODE rc = put(P + 3 * i, n > 1 ? i : 0.0, n > 1 ? n - 1 : 0.0)) return rc;
    }
    if (facets) {
        // A closed planar outline is one polygon: one edge from its first to its last point.
        if (const KXX_CODE rc = gdx__ApproxAddFacetEdge(ws, first, ws->num_of_pnts - 1)) return rc;
        if (const KXX_CODE rc = gdx__ApproxEndStrip(ws)) return rc;
    }
    return 0;
}
