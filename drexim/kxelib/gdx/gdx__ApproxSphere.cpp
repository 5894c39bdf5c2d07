#include <numbers>

#include "kxelib/gdx/gdx_approx_axial.h"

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
    if (gdx__ApproxData->settings->facets == 1) return gdx__ApproxSphereAsFacets(0, s);
    int nlat = 0, nlon = 0;
    if (const KXX_CODE rc = gdx__SphereCounts(s, &nlat, &nlon)) return rc;
    return gdx__ApproxAxialMesh(nlon, nlat, [s](double u, double v, double* P) {
        constexpr double pi = std::numbers::pi;
        gdx_EvalSpherePnt(0, s, 2.0 * pi * u, -0.5 * pi + pi * v, P);
    });
}
