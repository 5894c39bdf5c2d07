#include "kxelib/gdx/gdx_approx_axial.h"

// Rows along the generators, one per step round the axis; the last row on the first.
KXX_CODE gdx__ApproxCylinderAsFacets(int /*options*/, const gdx_cylinder* s) {
    int nu = 0, nv = 0;
    if (const KXX_CODE rc = gdx__AxialSurfCounts(s->radius, &nu, &nv)) return rc;
    return gdx__ApproxAxialFacets(nu, nv, [s](double u, double v, double* P) {
        gdx_EvalCylinderPnt(0, s, kGdxTwoPi * u, s->top_parm * v, P);
    });
}
