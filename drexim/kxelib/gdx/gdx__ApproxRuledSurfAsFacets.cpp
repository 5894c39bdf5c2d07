/*
 * Fills a grid on a ruled surface, one row per u value and each row a straight blend between the
 * two rails, then passes it with its parameters to gdx__ApproxGridRows. The room is reserved first
 * because the points are written directly beyond the current count.
 */
#include "kxelib/gdx/gdx_approx_kinds.h"

KXX_CODE gdx__RuledRails(const gdx_ruled_surf* s, double u, double* A, double* B);
KXX_CODE gdx__RuledParmList(const gdx_ruled_surf* s, std::vector<double>* list);

// One row per ruling, at the rails' merged parameters (evenly spaced under method 0), each row
// straight from the first rail to the second.
KXX_CODE gdx__ApproxRuledSurfAsFacets(int /*options*/, const gdx_ruled_surf* s) {
    gdx_approx_data* ws = gdx__ApproxData;
    std::vector<double> list;
    int nr = 2;
    if (ws->method == GDX_APPROX_NUM_PNTS) {
        const int m = std::max(2, ws->settings->num_of_pnts);
        for (int k = 0; k < m; ++k) list.push_back(gdx__StepValue(k, m));
        nr = ws->settings->num_of_pnts;
    } else {
        if (const KXX_CODE rc = gdx__RuledParmList(s, &list)) return rc;
        // Two points describe a straight ruling, so more are used here only when a count per
        // segment is asked for with no tolerance.
        if (ws->method == GDX_APPROX_PER_SEG && ws->tolerance == 0.0)
            nr = ws->settings->v_pnts_per_seg;
    }
    nr = std::max(nr, 2);
    const int m = static_cast<int>(list.size());
    if (const KXX_CODE rc = gdx__ApproxReserve(ws, static_cast<long long>(m) * nr)) return rc;
    if (const KXX_CODE rc = gdx__ApproxReserveEdges(ws, static_cast<long long>(m - 1) * nr))
        return rc;
    std::vector<double> across(nr);
    for (int j = 0; j < nr; ++j) across[j] = gdx__StepValue(j, nr);
    const int first = ws->num_of_pnts;
    for (int i = 0; i < m; ++i) {
        double A[3], B[3];
        if (const KXX_CODE rc = gdx__RuledRails(s, list[i], A, B)) return rc;
        for (int j = 0; j < nr; ++j) {
            // Rows lie one after another: with nr = 3, the middle point of row 2 is at first + 7.
            double* P = ws->point(first + i * nr + j);
            for (int c = 0; c < 3; ++c) P[c] = (1.0 - across[j]) * A[c] + across[j] * B[c];
        }
    }
    // Put back after the call, on failure too.
    const int run_start = ws->run_start;
    const KXX_CODE rc = gdx__ApproxGridRows(ws, list.data(), m, across.data(), nr);
    ws->run_start = run_start;
    return rc;
}
