#include "kxelib/gdx/gdx_approx_axial.h"

// Rows along the generators, one per step round the axis; the last row on the first.
KXX_CODE gdx__ApproxConeAsFacets(int /*options*/, const gdx_cone* s) {
    int nu = 0, nv = 0;
    if (const KXX_CODE rc = gdx__AxialSurfCounts(gdx__ConeWidestRadius(s), &nu, &nv)) return rc;
    return gdx__ApproxAxialFacets(nu, nv, [s](double u, double v, double* P) {
        gdx_EvalConePnt(0, s, kGdxTwoPi * u, s->top_parm * v, P);
    });
}
