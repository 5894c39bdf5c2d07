#include <numbers>

#include "kxelib/gdx/gdx_approx_kinds.h"

KXX_CODE gdx__SphereCounts(const gdx_sphere* s, int* nlat, int* nlon);

// A longitude by latitude grid: one row per meridian, pole to pole, the last meridian on the
// first one's points.
KXX_CODE gdx__ApproxSphereAsFacets(int /*options*/, const gdx_sphere* s) {
    gdx_approx_data* ws = gdx__ApproxData;
    int nlat = 0, nlon = 0;
    if (const KXX_CODE rc = gdx__SphereCounts(s, &nlat, &nlon)) return rc;
    if (const KXX_CODE rc = gdx__ApproxReserve(ws, static_cast<long long>(nlon) * nlat)) return rc;
    if (const KXX_CODE rc = gdx__ApproxReserveEdges(ws, static_cast<long long>(nlon - 1) * nlat))
        return rc;
    std::vector<double> ul(nlon), vl(nlat);
    for (int i = 0; i < nlon; ++i) ul[i] = gdx__StepValue(i, nlon);
    for (int j = 0; j < nlat; ++j) vl[j] = gdx__StepValue(j, nlat);
    constexpr double pi = std::numbers::pi;
    const int first = ws->num_of_pnts;
    for (int i = 0; i < nlon; ++i)
        for (int j = 0; j < nlat; ++j)
            gdx_EvalSpherePnt(0, s, 2.0 * pi * ul[i], -0.5 * pi + pi * vl[j],
                              ws->point(first + i * nlat + j));
    if (const KXX_CODE rc = gdx__ApproxGridRows(ws, ul.data(), nlon, vl.data(), nlat)) return rc;
    ws->run_start = ws->num_of_pnts - nlat;
    return 0;
}
