#include "kxelib/gdx/gdx_approx_axial.h"

// Circles round the axis (constant u), then circles of the tube (constant v).
KXX_CODE gdx__ApproxTorus(int /*options*/, const gdx_torus* s) {
    if (gdx__ApproxData->settings->facets == 1) return gdx__ApproxTorusAsFacets(0, s);
    int nu = 0, nv = 0;
    if (const KXX_CODE rc = gdx__AxialCounts(s->min_radius,
                                             std::fabs(s->maj_radius) + std::fabs(s->min_radius),
                                             &nu, &nv))
        return rc;
    return gdx__ApproxAxialMesh(std::max(nu, 4), std::max(nv, 4),
                                [s](double u, double v, double* P) {
                                    gdx_EvalTorusPnt(0, s, kGdxTwoPi * u, kGdxTwoPi * v, P);
                                });
}
