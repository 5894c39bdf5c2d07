#include <cmath>

#include "kxelib/gdx/gdx_approx_axial.h"

// Generator lines, then circles, of a bounded cylinder.
KXX_CODE gdx__ApproxCylinder(int /*options*/, const gdx_cylinder* s) {
    // A height that is no finite number bounds the surface no more than a negative one.
    if (!(s->top_parm >= 0.0 && std::isfinite(s->top_parm)))
        return mpm__SetError(0, GDX_UNBOUNDEDCYLINDER, MPM_ERROR);
    if (gdx__ApproxData->settings->facets == 1) return gdx__ApproxCylinderAsFacets(0, s);
    int nu = 0, nv = 0;
    if (const KXX_CODE rc = gdx__AxialSurfCounts(s->radius, &nu, &nv)) return rc;
    return gdx__ApproxAxialMesh(nu, nv, [s](double u, double v, double* P) {
        gdx_EvalCylinderPnt(0, s, kGdxTwoPi * u, s->top_parm * v, P);
    });
}
