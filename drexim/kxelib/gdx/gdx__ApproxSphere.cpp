#include <numbers>

#include "kxelib/gdx/gdx_approx_kinds.h"

// Points per meridian (latitudes) and per parallel (longitudes) by the method; shared with the
// sphere's facets.
KXX_CODE gdx__SphereCounts(const gdx_sphere* s, int* nlat, int* nlon) {
    const gdx_approx_data* ws = gdx__ApproxData;
    constexpr double pi = std::numbers::pi;
    switch (ws->method) {
        case GDX_APPROX_CHORD: {
            double inc = 0.0;
            if (const KXX_CODE rc = gdx__GetArcAngleInc(0.0, pi, s->radius, &inc, nlat)) return rc;
            if (const KXX_CODE rc = gdx__GetArcAngleInc(0.0, 2.0 * pi, s->radius, &inc, nlon))
                return rc;
            break;
        }
        case GDX_APPROX_PER_SEG:
            *nlat = *nlon = ws->settings->pnts_per_seg;
            break;
        default:
            *nlat = *nlon = ws->settings->num_of_pnts;
    }
    *nlat = std::max(*nlat, 2);
    *nlon = std::max(*nlon, 4);
    return 0;
}

// Meridians from pole to pole at mesh_u longitudes, then parallels at mesh_v latitudes.
KXX_CODE gdx__ApproxSphere(int /*options*/, const gdx_sphere* s) {
    gdx_approx_data* ws = gdx__ApproxData;
    if (ws->settings->facets == 1) return gdx__ApproxSphereAsFacets(0, s);
    int nlat = 0, nlon = 0;
    if (const KXX_CODE rc = gdx__SphereCounts(s, &nlat, &nlon)) return rc;
    const int mu = ws->u_mesh_curves, mv = ws->v_mesh_curves;
    if (const KXX_CODE rc =
            gdx__ApproxReserve(ws, static_cast<long long>(mu) * nlat + static_cast<long long>(mv) * nlon))
        return rc;
    constexpr double pi = std::numbers::pi;
    for (int family = 0; family < 2; ++family) {
        const int count = family == 0 ? mu : mv, n = family == 0 ? nlat : nlon;
        for (int k = 0; k < count; ++k) {
            const double a = gdx__StepValue(k, count);
            for (int j = 0; j < n; ++j) {
                const double b = gdx__StepValue(j, n);
                const double un = family == 0 ? a : b, vn = family == 0 ? b : a;
                const double u = 2.0 * pi * un, v = -0.5 * pi + pi * vn;
                double P[3];
                gdx_EvalSpherePnt(0, s, u, v, P);
                if (const KXX_CODE rc =
                        gdx__ApproxPutSurfPoint(ws, P, u, v, 0.0, -0.5 * pi, 2.0 * pi, 0.5 * pi))
                    return rc;
            }
            if (const KXX_CODE rc = gdx__ApproxEndSeg(ws)) return rc;
        }
    }
    return 0;
}
