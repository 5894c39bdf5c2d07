#include "kxelib/gdx/gdx_loopcurve_int.h"

namespace {
double gdx__WrapUnit(double x) {
    if (x < 0.0) return x + 1.0;
    if (x > 1.0) return x - 1.0;
    return x;
}

// The step along one direction from the centre whose surface point stays within tol of P0:
// halved until it does, then doubled while it still does, the last step that did kept. A step
// that reaches the end of the range stands for the whole range.
double gdx__CentreStep(MDA_PTR surf, int d, double e, double tol, const double* P0) {
    const double ptol = gdx_Tol(PARM_SPACE_PNT_TOL);
    double P[3], x = 0.5;
    const auto at = [&](double step) {
        x = gdx__WrapUnit(0.5 + step);
        gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, surf, d == 0 ? x : 0.5, d == 0 ? 0.5 : x, P);
        return mth_GetDistance(3, P, P0);
    };
    do {
        e *= 0.5;
    } while (at(e) >= tol && e > ptol);
    do {
        e *= 2.0;
    } while (at(e) < tol && x < 1.0 && e < 0.5);
    if (e >= 1.0) e = ptol;
    return x < 1.0 ? e * 0.5 : 1.0;
}
}  // namespace

KXX_CODE gdx__FindSurfaceApproxParmEps(int options, MDA_PTR surf, double tol, double* eps) {
    double P0[3];
    if (const KXX_CODE rc = gdx_EvalSurfacePnt(GDX_EVAL_NORMALISED, surf, 0.5, 0.5, P0)) return rc;
    double box[4] = {0.0, 1.0, 0.0, 1.0};
    const bool own_units = (options & 1) != 0;
    if (own_units) gdx_GetSurfPBounds(0, surf, box);
    const double e_u = gdx__CentreStep(surf, 0, *eps, tol, P0);
    *eps = own_units ? e_u * (box[1] - box[0]) : e_u;
    const double e_v = gdx__CentreStep(surf, 1, e_u, tol, P0);
    const double in_v = own_units ? e_v * (box[3] - box[2]) : e_v;
    if (in_v < *eps) *eps = in_v;
    return 0;
}
