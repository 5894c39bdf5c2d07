#include "kxelib/gdx/gdx_approx_axial.h"

// Rows of constant tube angle, each a circle about the axis counted at the outer radius, as many
// rows as the tube circle needs; the last row on the first.
KXX_CODE gdx__ApproxTorusAsFacets(int /*options*/, const gdx_torus* s) {
    int nu = 0, nv = 0;
    if (const KXX_CODE rc = gdx__AxialCounts(s->min_radius,
                                             std::fabs(s->maj_radius) + std::fabs(s->min_radius),
                                             &nu, &nv))
        return rc;
    return gdx__ApproxAxialFacets(std::max(nu, 4), std::max(nv, 3),
                                  [s](double u, double v, double* P) {
                                      gdx_EvalTorusPnt(0, s, kGdxTwoPi * u, kGdxTwoPi * v, P);
                                  });
}
