#include <numbers>

#include "kxelib/gdx/gdx_approx_axial.h"

KXX_CODE gdx__SphereCounts(const gdx_sphere* s, int* nlat, int* nlon);

// A longitude by latitude grid: one row per meridian, pole to pole, the last meridian on the
// first one's points.
KXX_CODE gdx__ApproxSphereAsFacets(int /*options*/, const gdx_sphere* s) {
    int nlat = 0, nlon = 0;
    if (const KXX_CODE rc = gdx__SphereCounts(s, &nlat, &nlon)) return rc;
    return gdx__ApproxAxialFacets(nlon, nlat, [s](double u, double v, double* P) {
        constexpr double pi = std::numbers::pi;
        gdx_EvalSpherePnt(0, s, 2.0 * pi * u, -0.5 * pi + pi * v, P);
    });
}
