#include <cmath>

#include "kxelib/gdx/gdx_approx_axial.h"

// The chord count round the axis is that of the cone's wider end.
double gdx__ConeWidestRadius(const gdx_cone* s) {
    double axis[3], widest = 0.0;
    mth_UnitizeVector(3, s->axis_vec, axis);
    for (const double v : {0.0, s->top_parm}) {
        double P[3], foot[3], r = 0.0;
        gdx_EvalConePnt(0, s, 0.0, v, P);
        mth_GetVectorRadPoint(s->center, axis, P, &r, foot);
        widest = std::max(widest, r);
    }
    return widest;
}

// Generator lines, then circles, of a bounded cone.
KXX_CODE gdx__ApproxCone(int /*options*/, const gdx_cone* s) {
    // A height that is no finite number bounds the surface no more than a negative one.
    if (!(s->top_parm >= 0.0 && std::isfinite(s->top_parm)))
        return mpm__SetError(0, GDX_UNBOUNDEDCONE, MPM_ERROR);
    if (gdx__ApproxData->settings->facets == 1) return gdx__ApproxConeAsFacets(0, s);
    int nu = 0, nv = 0;
    if (const KXX_CODE rc = gdx__AxialSurfCounts(gdx__ConeWidestRadius(s), &nu, &nv)) return rc;
    return gdx__ApproxAxialMesh(nu, nv, [s](double u, double v, double* P) {
        gdx_EvalConePnt(0, s, kGdxTwoPi * u, s->top_parm * v, P);
    });
}
