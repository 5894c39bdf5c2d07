/*
 * Does the reverse mapping: points of the model curve are projected onto the surface, and the
 * resulting u, v onto the parameter curve, to find where the pieces lie on it. Each projection
 * onto the curve starts from the previous result. Where the curve or the surface closes, the
 * middle of each piece decides between the two ends of the range.
 */
#include <cstdlib>
#include <utility>

#include "kxelib/gdx/gdx_cbs_int.h"
#include "kxelib/gdx/gdx_curvegeom.h"

namespace {
constexpr int kParmSplitLimit = 15;

// The parameter-curve parameter of the model curve's point at t.
KXX_CODE gdx__ParmSplitParm(MDA_PTR model_curve, MDA_PTR parm, MDA_PTR surface, double t,
                            double start, double* p) {
    double P[3], S[3], u = 0.0, v = 0.0;
    if (const KXX_CODE rc = gdx_EvalCurveDerivs(0, model_curve, t, 0, P)) return rc;
    if (const KXX_CODE rc = gdx_ProjectPointSurface(GDX_SURF_PROJ_SEARCH, surface, P, 0.0, 0.0,
                                                    kParmSplitLimit, S, &u, &v);
        rc != 0 && rc != GDX_NOCONVERGE)
        return rc;
    const double uv[3] = {u, v, 0.0};
    double foot[3];
    // The parameter curve is measured in parameter units: the point tolerance shrinks with them.
    const double saved = gdx__Tolerances[MODEL_SPACE_PNT_TOL];
    // The tolerance is shared by the whole library, so it is lowered just for this projection and
    // put back before the result is examined; 0.01 becomes 0.000001 meanwhile. The surface
    // projection above still works with the full value.
    gdx__Tolerances[MODEL_SPACE_PNT_TOL] = saved * 1e-4;
    const KXX_CODE rc =
        gdx_ProjectPointCurve(GDX_PROJ_COARSE, parm, uv, start, kParmSplitLimit, foot, p);
    gdx__Tolerances[MODEL_SPACE_PNT_TOL] = saved;
    // Without convergence the parameter found so far is used, as with the surface projection.
    return rc == GDX_NOCONVERGE ? 0 : rc;
}
}  // namespace

KXX_CODE gdx__ECGetParmSplitsFromModel(int /*options*/, MDA_PTR model_curve, MDA_PTR parm,
                                       MDA_PTR surface, int n, const double* parameters,
                                       double** splits) {
    *splits = nullptr;
    // The caller takes over this array of n + 1 values and frees it.
    auto* out = static_cast<double*>(std::malloc(sizeof(double) * (n + 1)));
    if (out == nullptr) return mpm__SetError(0, GDX_NOMEMORY, MPM_FATAL);
    auto fail = [&](KXX_CODE rc) {
        std::free(out);
        return rc;
    };
    int closed = 0, u_closed = 0, v_closed = 0;
    if (const KXX_CODE rc = gdx_GetCurveClosure(0, parm, &closed)) return fail(rc);
    if (const KXX_CODE rc = gdx_GetSurfaceClosure(0, surface, &u_closed, &v_closed))
        return fail(rc);
    // An open parameter curve also needs the check when its surface closes in u or v, because a
    // point on the seam has two parameter positions.
    closed = closed || u_closed || v_closed;
    double range[2] = {0, 0};
    if (closed)
        if (const KXX_CODE rc = gdx_GetCurvePBounds(0, parm, range)) return fail(rc);
    double prev = 0.0;
    for (int i = 0; i <= n; ++i) {
        double t = 0.0;
        if (const KXX_CODE rc =
                gdx__ParmSplitParm(model_curve, parm, surface, parameters[i], prev, &t))
            return fail(rc);
        if (i > 0) {
            double lo = prev, hi = t;
            if (lo > hi) std::swap(lo, hi);
            // Across a seam an end may have landed on the far end of the curve's range.
            if (closed) {
                double m = 0.0;
                if (const KXX_CODE rc =
                        gdx__ParmSplitParm(model_curve, parm, surface,
                                           (parameters[i - 1] + parameters[i]) / 2.0, lo, &m))
                    return fail(rc);
                // With a range of 0 to 4, ends at 0 and 3 and a middle at 3.5, the piece becomes 3
                // to 4. A middle between the ends leaves them as they are.
                if (m > hi)
                    lo = hi, hi = range[1];
                else if (m < lo)
                    hi = lo, lo = range[0];
            }
            out[i - 1] = lo;
            out[i] = hi;
        }
        prev = t;
    }
    *splits = out;
    return 0;
}
