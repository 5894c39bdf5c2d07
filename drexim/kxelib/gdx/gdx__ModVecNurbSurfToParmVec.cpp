/*
 * Converts a model-space vector at (u, v) on a NURBS surface into a parameter-plane direction by
 * handing both first partial derivatives to gdx__ParmVecFromDerivs.
 */
#include <array>

#include "kxelib/gdx/gdx_parmspace_int.h"

KXX_CODE gdx__ModVecNurbSurfToParmVec(int /*options*/, const gdx_nurb_surf* surface, double u,
                                      double v, const double* w, double* out) {
    std::array<double, kGdxOrder1Doubles> d{};
    if (const KXX_CODE rc = gdx_EvalNurbSurfDerivs(0, surface, 1, 1, u, v, d.data())) return rc;
    return gdx__ParmVecFromDerivs(gdx_SurfDeriv(d.data(), 1, 0), gdx_SurfDeriv(d.data(), 0, 1), w,
                                  out);
}
