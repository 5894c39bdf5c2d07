#include <numbers>

#include "kxelib/gdx/gdx_approx_kinds.h"

// A torus as a grid of its own circles: one row per tube circle (u running about the tube), the
// rows at as many angles about the axis as the outer circle needs, each row as many points as the
// tube circle needs; the last row on the first one's points.
KXX_CODE gdx__ApproxTorusAsFacets(int /*options*/, const gdx_torus* s) {
    gdx_approx_data* ws = gdx__ApproxData;
    constexpr double two_pi = 2.0 * std::numbers::pi;
    int nu = 0, nv = 0;
    if (const KXX_CODE rc = gdx__IsoArcCount(two_pi, s->min_radius, &nu)) return rc;
    if (const KXX_CODE rc =
            gdx__IsoArcCount(two_pi, std::fabs(s->maj_radius) + std::fabs(s->min_radius), &nv))
        return rc;
    nu = std::max(nu, 4), nv = std::max(nv, 4);
    if (const KXX_CODE rc = gdx__ApproxReserve(ws, static_cast<long long>(nu) * nv)) return rc;
    if (const KXX_CODE rc = gdx__ApproxReserveEdges(ws, static_cast<long long>(nv - 1) * nu))
        return rc;
    std::vector<double> vl(nv), ul(nu);
    for (int i = 0; i < nv; ++i) vl[i] = gdx__StepValue(i, nv);
    for (int j = 0; j < nu; ++j) ul[j] = gdx__StepValue(j, nu);
    // Rows of constant v, points by u: the grid's rows run over the v list.
    const int first = ws->num_of_pnts;
    for (int i = 0; i < nv; ++i)
        for (int j = 0; j < nu; ++j)
            if (const KXX_CODE rc = gdx_EvalTorusPnt(GDX_EVAL_NORMALISED, s, ul[j], vl[i],
                                                     ws->point(first + i * nu + j)))
                return rc;
    for (int i = 0; i < nv; ++i) {
        for (int j = 0; j < nu; ++j) {
            ++ws->num_of_pnts;
            if (const KXX_CODE rc = gdx_AddApproxSurfaceParmPoint(ul[j], vl[i], 0.0, 0.0, 1.0, 1.0))
                return rc;
        }
        if (const KXX_CODE rc = gdx__ApproxEndSeg(ws)) return rc;
        if (i > 0)
            if (const KXX_CODE rc = gdx__ApproxJoinRow(ws, first + (i - 1) * nu, first + i * nu))
                return rc;
    }
    ws->run_start = ws->num_of_pnts - nu;
    return 0;
}
