#include "kxelib/gdx/gdx_cbs_int.h"
#include "kxelib/gdx/gdx_surface.h"

namespace {
// A normalised parameter past a seam taken back once into [0, 1].
double gdx__WrapOnce(double t) {
    if (t < 0.0) return t + 1.0;
    if (t > 1.0) return t - 1.0;
    return t;
}

// The epsilon of one direction: steps from lo are halved while they still move the point, then
// doubled while they do not, up to hi. along_u tells which parameter steps; fixed is the other.
KXX_CODE gdx__DirectionEps(MDA_PTR surf, bool along_u, double lo, double hi, double fixed,
                           double* eps) {
    const double ptol = gdx_Tol(PARM_SPACE_PNT_TOL), mtol = gdx_Tol(MODEL_SPACE_PNT_TOL);
    const auto point = [&](double t, double* p) {
        return along_u ? gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, surf, gdx__WrapOnce(t), fixed, p)
                       : gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, surf, fixed, gdx__WrapOnce(t), p);
    };
    const double width = hi - lo;
    double e = width >= 1.0 ? ptol / width : ptol * width;
    double P0[3], P1[3];
    if (const KXX_CODE rc = point(lo, P0)) return rc;
    do {
        e *= 0.5;
        if (const KXX_CODE rc = point(lo + e, P1)) {
            *eps = e;
            return rc;
        }
    } while (e > ptol && mth_GetDistance(3, P1, P0) >= mtol);
    // A step that has come out as zero never grows: the box is too narrow or too wide to step.
    double t1 = lo;
    do {
        e *= 2.0;
        t1 = gdx__WrapOnce(lo + e);
        if (const KXX_CODE rc = point(t1, P1)) {
            *eps = e;
            return rc;
        }
    } while (e > 0.0 && t1 < hi && mth_GetDistance(3, P1, P0) < mtol);
    if (e >= 1.0) e *= ptol;
    // The last step that stayed below the tolerance; the whole range when none reached it.
    *eps = t1 < hi ? e * 0.5 : width;
    return 0;
}
}  // namespace

KXX_CODE gdx__FindCBSParmEps(int /*options*/, MDA_PTR surf, const double* min, const double* max,
                             double* u_eps, double* v_eps) {
    if (const KXX_CODE rc = gdx__DirectionEps(surf, true, min[0], max[0],
                                              gdx__WrapOnce((min[1] + max[1]) / 2), u_eps))
        return rc;
    return gdx__DirectionEps(surf, false, min[1], max[1], gdx__WrapOnce((min[0] + max[0]) / 2),
                             v_eps);
}
