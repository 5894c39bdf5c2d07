#include <numbers>

#include "kxelib/gdx/gdx_approx_kinds.h"

// A torus as a grid of its own circles: one row per circle about the axis (v running), the rows
// at as many angles about the tube as the tube circle needs, each row as many points as the outer
// circle needs; the last row on the first one's points.
KXX_CODE gdx__ApproxTorusAsFacets(int /*options*/, const gdx_torus* s) {
    gdx_approx_data* ws = gdx__ApproxData;
    constexpr double two_pi = 2.0 * std::numbers::pi;
    int nu = 0, nv = 0;
    if (const KXX_CODE rc = gdx__IsoArcCount(two_pi, s->min_radius, &nu)) return rc;
    if (const KXX_CODE rc =
            gdx__IsoArcCount(two_pi, std::fabs(s->maj_radius) + std::fabs(s->min_radius), &nv))
        return rc;
    nu = std::max(nu, 4), nv = std::max(nv, 3);
    if (const KXX_CODE rc = gdx__ApproxReserve(ws, static_cast<long long>(nu) * nv)) return rc;
    if (const KXX_CODE rc = gdx__ApproxReserveEdges(ws, static_cast<long long>(nu - 1) * nv))
        return rc;
    std::vector<double> ul(nu), vl(nv);
    for (int i = 0; i < nu; ++i) ul[i] = gdx__StepValue(i, nu);
    for (int j = 0; j < nv; ++j) vl[j] = gdx__StepValue(j, nv);
    // Rows of constant u, points by v.
    const int first = ws->num_of_pnts;
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j)
            if (const KXX_CODE rc = gdx_EvalTorusPnt(GDX_EVAL_NORMALISED, s, ul[i], vl[j],
                                                     ws->point(first + i * nv + j)))
                return rc;
    for (int i = 0; i < nu; ++i) {
        for (int j = 0; j < nv; ++j) {
            ++ws->num_of_pnts;
            if (const KXX_CODE rc = gdx_AddApproxSurfaceParmPoint(ul[i], vl[j], 0.0, 0.0, 1.0, 1.0))
                return rc;
        }
        if (const KXX_CODE rc = gdx__ApproxEndSeg(ws)) return rc;
        if (i > 0)
            if (const KXX_CODE rc = gdx__ApproxJoinRow(ws, first + (i - 1) * nv, first + i * nv))
                return rc;
    }
    ws->run_start = ws->num_of_pnts - nv;
    return 0;
}
